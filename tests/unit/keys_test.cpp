#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "board/keys.h"
#include "board/make_unmake.h"
#include "fixtures.h"

namespace {

// The tests change the key table; each puts back the table that the set-up drew.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_position(start_fen);
        std::memcpy(saved, zobrist_key, sizeof saved);
    }
    void TearDown() override { std::memcpy(zobrist_key, saved, sizeof saved); }
    std::uint64_t saved[2][7][64];
};

constexpr std::uint64_t all_castling =
    zobrist_castling_K ^ zobrist_castling_Q ^ zobrist_castling_k ^ zobrist_castling_q;

// The fill draws from the runtime's random sequence and goes on with it: the
// same sequence gives the same table, the next fill a table of new keys, and
// entries without a piece stay 0.
TEST_F(Keys, EachFillContinuesTheRandomSequence) {
    std::uint64_t first[2][7][64], second[2][7][64];
    std::srand(2024);
    init_zobrist_keys();
    std::memcpy(first, zobrist_key, sizeof first);
    init_zobrist_keys();
    std::memcpy(second, zobrist_key, sizeof second);
    std::srand(2024);
    init_zobrist_keys();
    EXPECT_EQ(std::memcmp(first, zobrist_key, sizeof first), 0);

    std::set<std::uint64_t> keys;
    for (int colour = 0; colour < 2; ++colour)
        for (int sq = 0; sq < 64; ++sq) {
            EXPECT_EQ(first[colour][0][sq], 0u);
            EXPECT_EQ(second[colour][0][sq], 0u);
            for (int piece = 1; piece <= 6; ++piece) keys.insert({first[colour][piece][sq], second[colour][piece][sq]});
        }
    EXPECT_EQ(keys.size(), 2u * 2 * 6 * 64) << "a key repeats within a fill or across the two";
}

// Each key takes five successive values, black's keys before white's, pieces and
// squares in order: a fill that starts five values later gives each key one place on.
TEST_F(Keys, FiveValuesPerKeyInFillOrder) {
    std::uint64_t from_start[2][7][64];
    std::srand(7);
    init_zobrist_keys();
    std::memcpy(from_start, zobrist_key, sizeof from_start);
    std::srand(7);
    for (int skip = 0; skip < 5; ++skip) std::rand();
    init_zobrist_keys();
    std::uint64_t previous = 0;
    for (int colour : {colour_black, colour_white})
        for (int piece = 1; piece <= 6; ++piece)
            for (int sq = 0; sq < 64; ++sq) {
                if (colour != colour_black || piece != 1 || sq != 0) {
                    ASSERT_EQ(previous, from_start[colour][piece][sq]) << colour << " " << piece << " " << sq;
                }
                previous = zobrist_key[colour][piece][sq];
            }
}

// The table takes the entry index from the low 32 bits of a key and the check word
// from the high 32. Every bit is set in about half the keys but bits 30 and 46, which
// the 15-bit values of the Windows runtimes leave 0, and no two keys share a check word.
TEST_F(Keys, KeysSpreadOverEveryBitAndTellTheirCheckWordsApart) {
    std::srand(2024);
    init_zobrist_keys();
    int set_in[64] = {};
    std::set<std::uint32_t> check_words;
    for (int colour = 0; colour < 2; ++colour)
        for (int piece = 1; piece <= 6; ++piece)
            for (int sq = 0; sq < 64; ++sq) {
                const std::uint64_t key = zobrist_key[colour][piece][sq];
                for (int bit = 0; bit < 64; ++bit) set_in[bit] += static_cast<int>((key >> bit) & 1);
                check_words.insert(static_cast<std::uint32_t>(key >> 32));
            }
    for (int bit = 0; bit < 64; ++bit) {
        if (bit == 30 || bit == 46) continue;
        EXPECT_GT(set_in[bit], 768 / 3) << "bit " << bit;
        EXPECT_LT(set_in[bit], 768 * 2 / 3) << "bit " << bit;
    }
    EXPECT_EQ(check_words.size(), 768u);
}

TEST_F(Keys, StartPositionWithoutPieceKeys) {
    std::memset(zobrist_key, 0, sizeof zobrist_key);
    bitboard.hash_key = 77;
    EXPECT_EQ(compute_hash_key(), zobrist_colour_move ^ all_castling);
    EXPECT_EQ(bitboard.hash_key, 77u);  // computing the key writes nothing
}

TEST_F(Keys, KeyFromScratch) {
    std::uint64_t pieces = 0;
    for (int sq = 0; sq < 64; ++sq) {
        pieces ^= zobrist_key[colour_white][bitboard.white_name_from_coord[sq]][sq];
        pieces ^= zobrist_key[colour_black][bitboard.black_name_from_coord[sq]][sq];
    }
    EXPECT_EQ(compute_hash_key(), pieces ^ zobrist_colour_move ^ all_castling);

    bitboard.colour_move = colour_black;
    bitboard.castling_Q = 0;
    EXPECT_EQ(compute_hash_key(), pieces ^ all_castling ^ zobrist_castling_Q);

    // The en passant term holds file XOR rank only.
    bitboard.taking_passage_yes = 1;
    bitboard.taking_passage_x = 4;
    bitboard.taking_passage_y = 2;
    const std::uint64_t e3 = compute_hash_key();
    EXPECT_EQ(e3, pieces ^ all_castling ^ zobrist_castling_Q ^ zobrist_taking_passage ^ 6);
    bitboard.taking_passage_x = 6;
    bitboard.taking_passage_y = 0;
    EXPECT_EQ(compute_hash_key(), e3);  // g1: 6 XOR 0 is 4 XOR 2
    bitboard.taking_passage_x = 3;
    EXPECT_NE(compute_hash_key(), e3);
    bitboard.taking_passage_yes = 0;  // without the flag the square does not count
    EXPECT_EQ(compute_hash_key(), pieces ^ all_castling ^ zobrist_castling_Q);
}

struct Move_case {
    const char* fen;
    const char* from;
    const char* to;
    Move_kind kind;
};

// The word of a move as the generators write it, taking mover and victim from the board.
Move_word word_for(const Move_case& c) {
    const bool white = bitboard.colour_move == colour_white;
    const int from = square_of(c.from), to = square_of(c.to);
    const std::uint8_t* own = white ? bitboard.white_name_from_coord : bitboard.black_name_from_coord;
    const std::uint8_t* enemy = white ? bitboard.black_name_from_coord : bitboard.white_name_from_coord;
    const Piece_code victim = c.kind == move_taking_passage ? piece_pawn : enemy[to];
    return make_move_word(victim, c.kind, from, to, own[from]);
}

TEST_F(Keys, UpdateAfterMakeEqualsTheKeyFromScratch) {
    const char* const both_sides = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    const char* const both_sides_black = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
    const char* const after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    const Move_case cases[] = {
        {start_fen, "g1", "f3", move_quiet},
        {start_fen, "e2", "e4", move_quiet},  // the en passant term comes in
        {after_e4, "g8", "f6", move_quiet},   // and goes with the next move
        {after_e4, "d7", "d5", move_quiet},   // or is replaced
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4", "d5", move_capture},
        {"4k3/8/8/3p4/4P3/8/8/4K3 b - -", "d5", "e4", move_capture},
        {both_sides, "e1", "c1", move_long_castling},
        {both_sides, "e1", "g1", move_short_castling},
        {both_sides_black, "e8", "c8", move_long_castling},
        {both_sides_black, "e8", "g8", move_short_castling},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", move_taking_passage},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4", "e3", move_taking_passage},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", move_promotion_knight},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", move_promotion_bishop},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", move_promotion_rook},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", move_promotion_queen},
        {"4k3/8/8/8/8/8/p7/4K3 b - -", "a2", "a1", move_promotion_knight},
        {"4k3/8/8/8/8/8/p7/4K3 b - -", "a2", "a1", move_promotion_queen},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7", "b8", move_capture_promotion_knight},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7", "b8", move_capture_promotion_bishop},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7", "b8", move_capture_promotion_rook},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7", "b8", move_capture_promotion_queen},
        {"4k3/8/8/8/8/8/p7/1N2K3 b - -", "a2", "b1", move_capture_promotion_bishop},
        {"4k3/8/8/8/8/8/p7/1N2K3 b - -", "a2", "b1", move_capture_promotion_rook},
        // Moves that take castling rights away.
        {both_sides, "e1", "f1", move_quiet},
        {both_sides, "a1", "b1", move_quiet},
        {both_sides, "h1", "h5", move_quiet},
        {both_sides, "a1", "a8", move_capture},
        {both_sides_black, "e8", "d8", move_quiet},
        {both_sides_black, "h8", "h1", move_capture},
        {both_sides_black, "a8", "a4", move_quiet},
        {"r3k2r/1P6/8/8/8/8/8/4K3 w kq -", "b7", "a8", move_capture_promotion_queen},
        {"4k3/8/8/8/8/8/6p1/4K2R b K -", "g2", "h1", move_capture_promotion_knight},
    };
    for (const Move_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.from + c.to + " kind " + std::to_string(c.kind));
        set_up_position(c.fen);
        const std::uint64_t key_before = compute_hash_key();
        bitboard.hash_key = key_before;
        Move_list list{};
        list.move[5] = word_for(c);
        list.end_moves = 6;
        const std::uint8_t ply = 3;
        const bool white = bitboard.colour_move == colour_white;
        if (white)
            make_move_white(5, ply, list);
        else
            make_move_black(5, ply, list);
        const Undo_state before = undo_state[ply];
        update_hash_key(5, list, before);
        EXPECT_EQ(bitboard.hash_key, compute_hash_key());
        EXPECT_NE(bitboard.hash_key, key_before);
    }
}

}  // namespace
