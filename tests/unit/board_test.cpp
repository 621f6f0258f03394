#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"

namespace {

TEST(MoveWord, EncodingsAndFields) {
    struct Case {
        Move_word word;
        unsigned captured, kind, from, to, mover;
    };
    const Case cases[] = {
        {0x170c040, 0, move_quiet, 12, 28, piece_pawn},             // e2-e4
        {0x60800c0 + (4 << 12), 0, move_long_castling, 4, 2, piece_king},
        {0x6180100 + (4 << 12), 0, move_short_castling, 4, 6, piece_king},
        {0x6e800c0 + (60 << 12), 0, move_long_castling, 60, 58, piece_king},
        {0x6f80100 + (60 << 12), 0, move_short_castling, 60, 62, piece_king},
        {make_move_word(1, move_taking_passage, 36, 43, 1), 1, move_taking_passage, 36, 43, 1},
        {make_move_word(4, move_capture_promotion_queen, 49, 56, 1), 4, 25, 49, 56, 1},
        {make_move_word(63, 63, 63, 63, 7), 63, 63, 63, 63, 7},     // every field at its widest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(captured_piece(c.word), c.captured) << std::hex << c.word;
        EXPECT_EQ(move_kind(c.word), c.kind) << std::hex << c.word;
        EXPECT_EQ(from_square(c.word), c.from) << std::hex << c.word;
        EXPECT_EQ(to_square(c.word), c.to) << std::hex << c.word;
        EXPECT_EQ(moving_piece(c.word), c.mover) << std::hex << c.word;
        EXPECT_EQ(make_move_word(c.captured, c.kind, c.from, c.to, c.mover), c.word);
        EXPECT_GE(c.word, 0);  // bits 27 to 31 stay clear
    }
    EXPECT_EQ(make_move_word(0, move_quiet, 12, 28, piece_pawn), 0x170c040);
}

TEST(BoardRecord, CountMaterial) {
    init_attack_tables();
    parse_fen("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ");
    count_material();
    EXPECT_EQ(bitboard.value_white_material, 5060);
    EXPECT_EQ(bitboard.value_black_material, 5060);

    parse_fen("position fen 4k3/8/8/8/8/8/8/4K3 w - -");
    bitboard.value_white_material = bitboard.value_black_material = 99;
    count_material();
    EXPECT_EQ(bitboard.value_white_material, 0);
    EXPECT_EQ(bitboard.value_black_material, 0);

    // 52 queens are 65936, kept modulo 65536; kings never count.
    parse_fen("position fen QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQkq2/8 w - -");
    count_material();
    EXPECT_EQ(bitboard.value_white_material, 400);
    EXPECT_EQ(bitboard.value_black_material, 1268);

    const std::uint16_t values[8] = {0, 100, 423, 423, 650, 1268, 0, 0};
    EXPECT_EQ(std::memcmp(piece_value, values, sizeof values), 0);
}

TEST(BoardRecord, ClearBoardGivesAFreshRecord) {
    static const Chess_board fresh{};
    init_attack_tables();
    parse_fen("position fen r3k2r/pppppppp/8/8/4Pp2/8/PPPP1PPP/R3K2R b KQkq e3");
    bitboard.hash_key = ~0ULL;
    count_material();
    clear_board();
    EXPECT_EQ(std::memcmp(&bitboard, &fresh, sizeof fresh), 0);
    EXPECT_EQ(bitboard.colour_move, colour_black);
}

}  // namespace
