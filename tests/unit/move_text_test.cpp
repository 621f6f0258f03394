/*
 * Checks both directions between moves and their text: make_move_from_string must find the named
 * move among the generated ones and play it on the global bitboard, or print a warning and change
 * nothing, and the two print functions must write a move word as coordinates with a kind letter.
 * For an accepted text the expected board comes from playing the known move word directly, through
 * board_after. Since that also uses the global board, the position is set up again before the text
 * is played. Printed text is caught by captured_output and compared whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "board/make_unmake.h"
#include "board/move_text.h"
#include "captured_output.h"
#include "fixtures.h"
#include "perft.h"

namespace {

// Compared with the entire output, newline included, so a second message or a missing line end
// fails as well.
const char* const warning = "WARNING ! moves error\n";

// The move text buffer as the position command hands it over: a blank, then the text.
std::string buffer_for(const std::string& text) {
    // The move text starts at index 1, after the blank.
    std::string buffer = " " + text;
    // Six bytes hold the blank and up to five characters. With "e2e4" the place of the promotion
    // letter, index 5, becomes a zero byte, while "e7e8q" fills the buffer exactly.
    buffer.resize(6, '\0');
    return buffer;
}

// The board after playing the given move word through the generators and make.
Chess_board board_after(const char* fen, Move_word expected) {
    // Replaces the global board, so callers must set up their own position again afterwards.
    set_up_position(fen);
    const Move_list list = generate_all_moves();
    // The whole word has to match, captured piece and kind included, so a wrong expectation in the
    // table is reported even if its squares are right.
    for (unsigned i = 0; i < list.end_moves; ++i)
        if (list.move[i] == expected) {
            make_move_of_side_to_move(static_cast<Move_index>(i), list);
            return bitboard;
        }
    ADD_FAILURE() << "move " << std::hex << expected << " is not generated in " << fen;
    return bitboard;
}

// A text to be played in a position, with the move word it must select. Zero can mark a rejection
// because a word of 0 would go from a1 to a1, which is no move.
struct Text_case {
    const char* fen;
    const char* text;
    Move_word expected;  // 0: rejected with the warning
};

TEST(MakeMoveFromString, PlaysTheNamedMoveOrWarns) {
    const char* const promotion = "3r3k/4P3/8/8/8/8/8/K7 w - - 0 1";
    const char* const castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // Squares count from a1 = 0 with eight to a rank, so e2 is 8 + 4 = 12 and e4 is 28. A
    // promotion without a letter means a queen, and a q after an ordinary move is accepted, while
    // r, b or n there is refused.
    const Text_case cases[] = {
        {start_fen, "e2e4", make_move_word(0, move_quiet, 12, 28, piece_pawn)},
        {start_fen, "e2e4q", make_move_word(0, move_quiet, 12, 28, piece_pawn)},  // offset 0
        {start_fen, "g1f3", make_move_word(0, move_quiet, 6, 21, piece_knight)},
        {start_fen, "e2e5", 0},
        {start_fen, "e9e4", 0},
        {start_fen, "i2e4", 0},
        {start_fen, "i3h4", 0},
        {start_fen, "e7e5", 0},  // not the side to move
        {start_fen, "e2e4r", 0},  // a promotion letter after a move that is no promotion
        {start_fen, "e2e4b", 0},
        {start_fen, "e2e4n", 0},
        {start_fen, "a2a3n", 0},  // three places on stands b2-b4
        {start_fen, "h2h4r", 0},  // the last entry: one place on lies beyond the list
        {start_fen, "e2e4Q", 0},
        {start_fen, "e2e4k", 0},
        {start_fen, "E2E4", 0},
        {promotion, "e7e8", make_move_word(0, move_promotion_queen, 52, 60, piece_pawn)},
        {promotion, "e7e8q", make_move_word(0, move_promotion_queen, 52, 60, piece_pawn)},
        {promotion, "e7e8r", make_move_word(0, move_promotion_rook, 52, 60, piece_pawn)},
        {promotion, "e7e8b", make_move_word(0, move_promotion_bishop, 52, 60, piece_pawn)},
        {promotion, "e7e8n", make_move_word(0, move_promotion_knight, 52, 60, piece_pawn)},
        {promotion, "e7e8Q", 0},
        {promotion, "e7e8k", 0},
        {promotion, "e7d8", make_move_word(piece_rook, move_capture_promotion_queen, 52, 59, piece_pawn)},
        {promotion, "e7d8n", make_move_word(piece_rook, move_capture_promotion_knight, 52, 59, piece_pawn)},
        {promotion, "e7d8r", make_move_word(piece_rook, move_capture_promotion_rook, 52, 59, piece_pawn)},
        {"4k3/8/8/8/8/8/3p4/7K b - - 0 1", "d2d1n", make_move_word(0, move_promotion_knight, 11, 3, piece_pawn)},
        {"4k3/8/8/8/8/8/3p4/7K b - - 0 1", "d2d1", make_move_word(0, move_promotion_queen, 11, 3, piece_pawn)},
        {castling, "e1g1", make_move_word(0, move_short_castling, 4, 6, piece_king)},
        {castling, "e1c1", make_move_word(0, move_long_castling, 4, 2, piece_king)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", make_move_word(0, move_long_castling, 60, 58, piece_king)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", make_move_word(piece_pawn, move_taking_passage, 36, 43, piece_pawn)},
        // No legality test: a king step into check and a pinned knight's move are played.
        {"4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1e2", make_move_word(0, move_quiet, 4, 12, piece_king)},
        {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", make_move_word(0, move_quiet, 12, 18, piece_knight)},
        // No moves at all: every text is rejected.
        {"k7/8/8/8/8/8/8/8 w - - 0 1", "a1a1", 0},
        {"k7/8/8/8/8/8/8/8 w - - 0 1", "a8b8", 0},
    };
    for (const Text_case& c : cases) {
        // Worked out before the set-up below because board_after overwrites bitboard. For a
        // rejected text the empty board is just a filler and is not compared.
        const Chess_board expected = c.expected != 0 ? board_after(c.fen, c.expected) : Chess_board{};
        set_up_position(c.fen);
        const Chess_board before = bitboard;
        // The temporary string lives until the call has returned, so the pointer from c_str stays
        // valid while the text is read.
        const std::string output = captured_output([&] { make_move_from_string(buffer_for(c.text).c_str()); });
        if (c.expected == 0) {
            EXPECT_EQ(output, warning) << c.fen << " / " << c.text;
            // A rejection must leave no trace on the board, not even a swapped side.
            EXPECT_TRUE(boards_equal(bitboard, before)) << c.fen << " / " << c.text;
        } else {
            EXPECT_EQ(output, "") << c.fen << " / " << c.text;
            EXPECT_TRUE(boards_equal(bitboard, expected)) << c.fen << " / " << c.text;
        }
    }
}

TEST(MakeMoveFromString, PlaysAtPlyZeroAndLeavesTheKeyAlone) {
    set_up_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    bitboard.hash_key = 0x1234;
    // Fills the undo records with a value no flag has, so that a record that was written can be
    // told from one that was not.
    std::memset(undo_state, 0x55, sizeof undo_state);
    make_move_from_string(buffer_for("e1g1").c_str());
    EXPECT_EQ(bitboard.hash_key, 0x1234u);
    // The record holds the rights from before the castling, those of Black included, while the
    // board itself has already lost the white one.
    EXPECT_EQ(undo_state[0].castling_K, 1);
    EXPECT_EQ(undo_state[0].castling_q, 1);
    EXPECT_EQ(undo_state[0].taking_passage_yes, 0);
    // Still the filler, so the move was recorded at ply 0 and not at ply 1.
    EXPECT_EQ(undo_state[1].castling_K, 0x55);
    EXPECT_EQ(bitboard.castling_K, 0);
    EXPECT_EQ(bitboard.colour_move, colour_black);
}

TEST(PrintMove, WritesCoordinateTextWithTheKindLetter) {
    struct Case {
        Move_word move;
        const char* main_form;
        const char* root_info_form;
    };
    // The two forms differ in a trailing blank, which the root form adds to quiet moves, plain
    // captures and castlings but not to promotions. Entries written in hex pin down the bit layout
    // of a move word; those built by make_move_word follow whatever layout that function uses.
    const Case cases[] = {
        {0x170c040, "e2e4", "e2e4 "},
        {0x6184100, "e1g1", "e1g1 "},
        {make_move_word(0, move_long_castling, 60, 58, piece_king), "e8c8", "e8c8 "},
        {make_move_word(piece_bishop, move_capture, 0, 63, piece_queen), "a1h8", "a1h8 "},
        {0x1ae4141, "e5d6", "e5d6"},
        {0x1f343c0, "e7e8q", "e7e8q"},
        {make_move_word(0, move_promotion_rook, 52, 60, piece_pawn), "e7e8r", "e7e8r"},
        {make_move_word(0, move_promotion_bishop, 11, 3, piece_pawn), "d2d1b", "d2d1b"},
        {make_move_word(piece_rook, move_capture_promotion_knight, 52, 59, piece_pawn), "e7d8n", "e7d8n"},
        {make_move_word(piece_rook, move_capture_promotion_queen, 52, 59, piece_pawn), "e7d8q", "e7d8q"},
        {0, "a1a1", "a1a1 "},
        // Kinds no generator produces.
        {make_move_word(0, 10, 8, 16, 0), "a2a3x", "a2a3x"},
        {make_move_word(0, 11, 8, 16, 0), "a2a3p", "a2a3p"},
        {make_move_word(0, 21, 8, 16, 0), "a2a3p", "a2a3p"},
        {make_move_word(0, 26, 8, 16, 0), "a2a3k", "a2a3k"},
        {make_move_word(0, 6, 8, 16, 0), "a2a3 ", "a2a3 "},
        {make_move_word(0, 19, 8, 16, 0), "a2a3 ", "a2a3 "},
        {make_move_word(0, 63, 8, 16, 0), "a2a3 ", "a2a3 "},
    };
    for (const Case& c : cases) {
        // Both functions get the same word, and std::hex makes a failure show it in the notation
        // of the table.
        EXPECT_EQ(captured_output([&] { print_move(c.move); }), c.main_form) << std::hex << c.move;
        EXPECT_EQ(captured_output([&] { print_root_info_move(c.move); }), c.root_info_form) << std::hex << c.move;
    }
}

}  // namespace
