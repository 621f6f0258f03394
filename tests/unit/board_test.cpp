/*
 * Checks the packed move word and the global board record. The move test unpacks and rebuilds
 * words from one table, so accessors and encoder must agree on the same field layout. The board
 * tests load a position into the shared global bitboard, put junk in some of its fields, then call
 * count_material or clear_board and compare what is left.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/keys.h"
#include "fixtures.h"

namespace {

TEST(MoveWord, EncodingsAndFields) {
    // The word holds captured in bits 0 to 5, kind in 6 to 11, from in 12 to 17, to in 18 to 23
    // and mover in 24 to 26. For e2-e4, 1 << 6 is 0x40, 12 << 12 is 0xc000, 28 << 18 is 0x700000
    // and 1 << 24 is 0x1000000, which add up to 0x170c040.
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

TEST(BoardRecord, CountMaterialAddsThePieceValuesOfEachSide) {
    const struct {
        const char* fen;
        std::uint16_t white, black;
    } cases[] = {
        {start_fen, 5060, 5060},
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0, 0},  // kings never count
        {"4k3/8/8/8/8/8/8/P3K3 w - -", 100, 0},
        {"4k3/8/8/8/8/8/8/N3K3 w - -", 423, 0},
        {"4k3/8/8/8/8/8/8/B3K3 w - -", 423, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 650, 0},
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", 1268, 0},
        {"pnbrqk2/8/8/8/8/8/8/4K3 w - -", 0, 100 + 423 + 423 + 650 + 1268},
        // 52 queens are 65936, kept modulo 65536.
        {"QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQkq2/8 w - -", 400, 1268},
    };
    for (const auto& c : cases) {
        set_up_position(c.fen);
        // Stale totals show that count_material overwrites both sides instead of adding to them:
        // with bare kings, 99 has to become 0.
        bitboard.value_white_material = bitboard.value_black_material = 99;
        count_material();
        EXPECT_EQ(bitboard.value_white_material, c.white) << c.fen;
        EXPECT_EQ(bitboard.value_black_material, c.black) << c.fen;
    }
}

// Boards cleared from two positions that differ in every field that either
// uses are the same board: empty, black to move, no rights, nothing counted.
TEST(BoardRecord, ClearBoardForgetsThePosition) {
    set_up_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    // A key with every bit set cannot be mistaken for the 0 expected of a cleared board.
    bitboard.hash_key = ~0ULL;
    clear_board();
    // A copy is needed because the next position is loaded into the same global record.
    const Chess_board cleared = bitboard;
    set_up_position("8/8/8/8/8/8/8/K6k w - -");
    clear_board();
    EXPECT_TRUE(boards_equal(bitboard, cleared));
    EXPECT_EQ(bitboard.all_piece, 0u);
    EXPECT_EQ(bitboard.colour_move, colour_black);
    EXPECT_EQ(compute_hash_key(), 0u) << "no piece, no right, no en passant square, black to move";
    EXPECT_EQ(bitboard.hash_key, 0u);
    EXPECT_EQ(bitboard.value_white_material, 0);
    EXPECT_EQ(bitboard.value_black_material, 0);
    // With no pieces on the board the generator has to leave the list empty.
    EXPECT_EQ(generate_all_moves().end_moves, 0);
}

}  // namespace
