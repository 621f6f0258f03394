/*
 * Checks that copy_test_bitboard takes a faithful copy of the global board record and that
 * test_bitboard prints a line for each field or array element that has changed since. The fixture
 * loads one fixed position into the global bitboard. test_after then copies it, applies a change
 * to the global and returns what the comparison prints. Changes stay in the global, so the
 * position must be loaded again before each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "board/attacks.h"
#include "board/self_test.h"
#include "captured_output.h"
#include "fixtures.h"

namespace {

class SelfTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_position("r3k2r/pppppppp/8/8/4Pp2/8/PPPP1PPP/R3K2R b KQkq e3");
        // Written after the position is loaded, so that the key is a known constant which
        // CopyHoldsEveryField can compare with.
        bitboard.hash_key = 0x123456789abcdefULL;
    }
};

// The copy must be taken before change() runs: test_bitboard compares this older state with the
// altered global, and a copy taken afterwards would never differ.
std::string test_after(const std::function<void()>& change) {
    Board_test_copy copy;
    copy_test_bitboard(copy);
    change();
    return captured_output([&] { test_bitboard(copy); });
}

TEST_F(SelfTest, CopyHoldsEveryField) {
    Board_test_copy copy;
    // The 0xab fill gives a field that the copy leaves unwritten a wrong value, where an
    // uninitialised one could match by chance.
    std::memset(&copy, 0xab, sizeof copy);
    copy_test_bitboard(copy);
    static_assert(sizeof(Board_test_copy) == sizeof(Chess_board), "the copy mirrors the record");
    EXPECT_EQ(copy.test_all_piece, bitboard.all_piece);
    EXPECT_EQ(copy.test_black_piece[6], bitboard.black_piece[6]);
    // Squares count from a1 = 0, so 7 is h1 with its white rook.
    EXPECT_EQ(copy.test_white_name_from_coord[7], piece_rook);
    EXPECT_EQ(copy.test_taking_passage_yes, 1);
    // Files count from a = 0, so the en passant square e3 gives 4.
    EXPECT_EQ(copy.test_taking_passage_x, 4);
    EXPECT_EQ(copy.test_castling_k, 1);
    EXPECT_EQ(copy.test_hash_key, 0x123456789abcdefULL);
    EXPECT_EQ(copy.test_value_black_material, bitboard.value_black_material);
    EXPECT_EQ(captured_output([&] { test_bitboard(copy); }), "");
}

TEST_F(SelfTest, LinesForTheFieldsThatDiffer) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* lines;
    };
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"castling_K", [] { bitboard.castling_K = 0; }, "white test_castling_K != bitboard->castling_K\n"},
        {"hash_key", [] { bitboard.hash_key ^= 1; }, "white test_hash_key !=  bitboard->hash_key\n"},
        {"a piece set and a square",
         [] {
             // The index is printed straight after the text, so set 4 ends its line in "]4" and
             // square 12 in "]12".
             bitboard.white_piece[4] ^= 1;
             bitboard.black_name_from_coord[12] = 3;
         },
         "white test_white_piece[n] = bitboard->white_piece[n]4\n"
         "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]12\n"},
        {"the white pawn of d2 missing",
         [] {
             // Square 11 is d2. The pawn leaves its own set, both occupancy sets and the square
             // array, which makes four lines; the material value is untouched and adds none.
             bitboard.white_piece[1] &= ~square_bit[11];
             bitboard.all_white_piece &= ~square_bit[11];
             bitboard.all_piece &= ~square_bit[11];
             bitboard.white_name_from_coord[11] = 0;
         },
         "white test_all_piece != bitboard->all_piece\n"
         "white test_all_white_piece != bitboard->all_white_piece\n"
         "white test_white_piece[n] = bitboard->white_piece[n]1\n"
         "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]11\n"},
        {"everything",
         [] {
             Chess_board& b = bitboard;
             b.all_piece ^= 1;
             b.all_white_piece ^= 1;
             b.all_black_piece ^= 1;
             b.colour_move ^= 1;
             b.taking_passage_yes ^= 1;
             b.taking_passage_x ^= 1;
             b.taking_passage_y ^= 1;
             b.castling_Q ^= 1;
             b.castling_K ^= 1;
             b.castling_q ^= 1;
             b.castling_k ^= 1;
             // The top bit here and the lowest bit in the "hash_key" case show that the comparison
             // covers all 64 bits.
             b.hash_key ^= 1ULL << 63;
             b.value_white_material ^= 0x8000;
             b.value_black_material ^= 1;
             // Indexes 0 and 6 and squares 0 and 63 make the loops report near both ends. For one
             // index the white line comes before the black one, and the piece sets come before the
             // squares.
             b.white_piece[0] = 1;
             b.black_piece[0] = 1;
             b.black_piece[6] = 0;
             b.white_name_from_coord[0] = 0;
             b.black_name_from_coord[0] = 6;
             b.white_name_from_coord[63] = 5;
         },
         "white test_all_piece != bitboard->all_piece\n"
         "white test_all_white_piece != bitboard->all_white_piece\n"
         "white test_all_black_piece != bitboard->all_black_piece\n"
         "white test_colour_move != bitboard->colour_move\n"
         "white test_taking_passage_yes != bitboard->taking_passage_yes\n"
         "white test_taking_passage_x != bitboard->taking_passage_x\n"
         "white test_taking_passage_y != bitboard->taking_passage_y\n"
         "white test_castling_Q != bitboard->castling_Q\n"
         "white test_castling_K != bitboard->castling_K\n"
         "white test_castling_q != bitboard->castling_q\n"
         "white test_castling_k != bitboard->castling_k\n"
         "white test_hash_key !=  bitboard->hash_key\n"
         "white test_value_white_material != bitboard->value_white_material\n"
         "white test_value_black_material != bitboard->value_black_material\n"
         "white test_white_piece[n] = bitboard->white_piece[n]0\n"
         "white test_black_piece[n] = bitboard->black_piece[n]0\n"
         "white test_black_piece[n] = bitboard->black_piece[n]6\n"
         "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]0\n"
         "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]0\n"
         "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]63\n"},
    };
    for (const Case& c : cases) {
        // Reloads the position, since the previous case left its changes in the global board.
        SetUp();
        EXPECT_EQ(test_after(c.change), c.lines) << c.what;
    }
}

}  // namespace
