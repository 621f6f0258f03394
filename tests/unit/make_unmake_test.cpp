/*
 * Plays moves on positions set up from FEN text, checks the resulting board against a second FEN,
 * then takes the move back and demands the board that stood before. Everything happens on the
 * global bitboard, while the flags from before the move are saved in undo_state under the ply
 * given. The list, index, ply and mover passed to make must be passed unchanged to unmake, so that
 * both work on the same move and the same undo record. The last two tests cover material sums that
 * wrap at 16 bits and hand-built moves of unknown kinds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "board/captures.h"
#include "board/make_unmake.h"
#include "board/quiet_moves.h"
#include "fixtures.h"
#include "perft.h"

namespace {

// Index of the generated move with these squares and kind; end_moves if none.
Move_index find_move(const Move_list& list, const std::string& from, const std::string& to, Move_kind kind) {
    // The kind is part of the match because squares alone are not enough: a pawn going from e7 to
    // e8 is listed once per promotion piece. Returning end_moves on failure gives callers an index
    // they can reject with a less-than test before making anything.
    for (Move_index i = 0; i < list.end_moves; ++i)
        if (from_square(list.move[i]) == square_of(from) && to_square(list.move[i]) == square_of(to) &&
            move_kind(list.move[i]) == kind)
            return i;
    return list.end_moves;
}

// The mover is a parameter and is not read from bitboard.colour_move, because the make swaps that
// field and a later read would pick the wrong unmake.
void make(Move_index i, std::uint8_t ply, const Move_list& list, Colour mover) {
    if (mover == colour_white)
        make_move_white(i, ply, list);
    else
        make_move_black(i, ply, list);
}

// Takes the colour that made the move, which is the opposite of bitboard.colour_move at the time
// of the call.
void unmake(Move_index i, std::uint8_t ply, const Move_list& list, Colour mover) {
    if (mover == colour_white)
        unmake_move_white(i, ply, list);
    else
        unmake_move_black(i, ply, list);
}

// Placement, side, rights and en passant of the board against a FEN.
void expect_position(const char* fen) {
    // A full copy, since set_up_position builds the expected position in the same global that
    // holds the played one.
    const Chess_board played = bitboard;
    set_up_position(fen);
    // A reference, so it shows the expected position just until bitboard is given back the played
    // board at the end.
    const Chess_board& want = bitboard;
    EXPECT_EQ(played.all_piece, want.all_piece);
    EXPECT_EQ(played.all_white_piece, want.all_white_piece);
    EXPECT_EQ(played.all_black_piece, want.all_black_piece);
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(played.white_piece[p], want.white_piece[p]) << "white piece " << p;
        EXPECT_EQ(played.black_piece[p], want.black_piece[p]) << "black piece " << p;
    }
    // Placement is also kept in 64 bytes per colour; a make that updated the bit sets but not
    // these would be caught here.
    EXPECT_EQ(0, std::memcmp(played.white_name_from_coord, want.white_name_from_coord, 64));
    EXPECT_EQ(0, std::memcmp(played.black_name_from_coord, want.black_name_from_coord, 64));
    EXPECT_EQ(played.colour_move, want.colour_move);
    EXPECT_EQ(played.castling_Q, want.castling_Q);
    EXPECT_EQ(played.castling_K, want.castling_K);
    EXPECT_EQ(played.castling_q, want.castling_q);
    EXPECT_EQ(played.castling_k, want.castling_k);
    EXPECT_EQ(played.taking_passage_yes, want.taking_passage_yes);
    // The coordinates count only while the flag is set. A make that clears the flag leaves the old
    // x and y behind, so comparing them without this test would fail on leftovers.
    if (want.taking_passage_yes) {
        EXPECT_EQ(played.taking_passage_x, want.taking_passage_x);
        EXPECT_EQ(played.taking_passage_y, want.taking_passage_y);
    }
    // The caller unmakes the move next, so the expected position must not stay behind in the
    // global.
    bitboard = played;
}

// One move and the position it must lead to; both FENs stop after the en passant field.
struct Make_case {
    const char* what;
    const char* fen;
    const char* from;
    const char* to;
    Move_kind kind;
    const char* after;
    // Signed change of the side's material sum. A promotion adds the new piece less the pawn: a
    // queen counts 1268 and a pawn 100, so the change is 1168; for a rook it is 650 - 100 = 550.
    // The captured piece goes off the other side's sum.
    int white_change;
    int black_change;
};

TEST(MakeUnmake, EveryMoveKindAndUnmakeRestoresTheBoard) {
    // Neighbouring cases mark the limits of the castling rules: taking a rook on h8 clears the k
    // right, taking a bishop there keeps it, and a rook coming back to a1 regains nothing.
    // Capturing a king changes neither sum.
    const Make_case cases[] = {
        {"double step sets en passant", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2", "e4",
         move_quiet, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 0, 0},
        {"black double step", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", "c7", "c5",
         move_quiet, "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6", 0, 0},
        {"single step", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2", "e3", move_quiet, "4k3/8/8/8/8/4P3/8/4K3 b - -",
         0, 0},
        {"king step clears both own rights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "f1", move_quiet,
         "r3k2r/8/8/8/8/8/8/R4K1R b kq -", 0, 0},
        {"rook leaving a1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1", "a4", move_quiet,
         "r3k2r/8/8/8/R7/8/8/4K2R b Kkq -", 0, 0},
        {"rook leaving h8", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "h8", "h5", move_quiet,
         "r3k3/8/8/7r/8/8/8/R3K2R w KQq -", 0, 0},
        {"rook off its corner keeps the rights", "4k3/8/8/8/8/8/8/1R2K2R w K -", "b1", "b5", move_quiet,
         "4k3/8/8/1R6/8/8/8/4K2R b K -", 0, 0},
        {"rook back on its corner gets no right", "4k3/8/8/8/R7/8/8/4K3 w - -", "a4", "a1", move_quiet,
         "4k3/8/8/8/8/8/8/R3K3 b - -", 0, 0},
        {"capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4", "d5", move_capture, "4k3/8/8/3P4/8/8/8/4K3 b - -",
         0, -100},
        {"capture of a rook on h8", "4k2r/6B1/8/8/8/8/8/4K3 w k -", "g7", "h8", move_capture,
         "4k2B/8/8/8/8/8/8/4K3 b - -", 0, -650},
        {"capture of a bishop on h8", "4k2b/6B1/8/8/8/8/8/4K3 w k -", "g7", "h8", move_capture,
         "4k2B/8/8/8/8/8/8/4K3 b k -", 0, -423},
        {"black takes the a1 rook", "4k3/8/8/8/8/8/1b6/R3K3 b Q -", "b2", "a1", move_capture,
         "4k3/8/8/8/8/8/8/b3K3 w - -", -650, 0},
        {"king capture clears the king's rights", "4k3/8/8/8/8/8/3p4/4K2R w K -", "e1", "d2", move_capture,
         "4k3/8/8/8/8/8/3K4/7R b - -", 0, -100},
        {"rook capture off its corner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1", "a8", move_capture,
         "R3k2r/8/8/8/8/8/8/4K2R b Kk -", 0, -650},
        {"white short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "g1", move_short_castling,
         "r3k2r/8/8/8/8/8/8/R4RK1 b kq -", 0, 0},
        {"white long castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "c1", move_long_castling,
         "r3k2r/8/8/8/8/8/8/2KR3R b kq -", 0, 0},
        {"black short castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8", "g8", move_short_castling,
         "r4rk1/8/8/8/8/8/8/R3K2R w KQ -", 0, 0},
        {"black long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8", "c8", move_long_castling,
         "2kr3r/8/8/8/8/8/8/R3K2R w KQ -", 0, 0},
        {"white en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", move_taking_passage,
         "4k3/8/3P4/8/8/8/8/4K3 b - -", 0, -100},
        {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4", "e3", move_taking_passage,
         "4k3/8/8/8/8/4p3/8/4K3 w - -", -100, 0},
        {"queen promotion", "8/4P3/8/8/8/8/8/k3K3 w - -", "e7", "e8", move_promotion_queen,
         "4Q3/8/8/8/8/8/8/k3K3 b - -", 1168, 0},
        {"rook promotion", "8/4P3/8/8/8/8/8/k3K3 w - -", "e7", "e8", move_promotion_rook,
         "4R3/8/8/8/8/8/8/k3K3 b - -", 550, 0},
        {"bishop promotion", "8/4P3/8/8/8/8/8/k3K3 w - -", "e7", "e8", move_promotion_bishop,
         "4B3/8/8/8/8/8/8/k3K3 b - -", 323, 0},
        {"black knight promotion", "K3k3/8/8/8/8/8/4p3/8 b - -", "e2", "e1", move_promotion_knight,
         "K3k3/8/8/8/8/8/8/4n3 w - -", 0, 323},
        {"capture promotion of the a8 rook", "r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7", "a8",
         move_capture_promotion_knight, "N3k3/8/8/8/8/8/8/4K3 b - -", 323, -650},
        {"black capture promotion on h1", "4k3/8/8/8/8/8/6p1/4K2R b K -", "g2", "h1",
         move_capture_promotion_queen, "4k3/8/8/8/8/8/8/4K2q w - -", -650, 1168},
        {"capture of the king", "k3K3/8/8/8/8/8/8/R7 w - -", "a1", "a8", move_capture,
         "R3K3/8/8/8/8/8/8/8 b - -", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_up_position(c.fen);
        const Chess_board before = bitboard;
        const Colour mover = bitboard.colour_move;
        const Move_list list = generate_all_moves();
        const Move_index i = find_move(list, c.from, c.to, c.kind);
        ASSERT_LT(i, list.end_moves);
        // A missing move ends the whole test here, so make is not run with an index past the moves
        // of the list.
        make(i, 7, list, mover);
        // Make leaves the hash key alone; whoever plays a move in a search has to update the key
        // separately.
        EXPECT_EQ(bitboard.hash_key, before.hash_key);
        // The addition is done in int, and the cast brings it back to the 16 bits of the stored
        // sum, so a negative change wraps the same way on both sides.
        EXPECT_EQ(bitboard.value_white_material,
                  static_cast<std::uint16_t>(before.value_white_material + c.white_change));
        EXPECT_EQ(bitboard.value_black_material,
                  static_cast<std::uint16_t>(before.value_black_material + c.black_change));
        // Safe between make and unmake because it hands the played board back when done.
        expect_position(c.after);
        unmake(i, 7, list, mover);
        EXPECT_TRUE(boards_equal(bitboard, before));
    }
}

TEST(MakeUnmake, UndoRecordAndStaleEnPassantBytes) {
    set_up_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    const Move_list list = generate_all_moves();
    const Move_index knight = find_move(list, "g8", "f6", move_quiet);
    ASSERT_LT(knight, list.end_moves);
    make_move_black(knight, 3, list);
    EXPECT_EQ(undo_state[3].taking_passage_yes, 1);
    EXPECT_EQ(undo_state[3].taking_passage_x, 4);
    EXPECT_EQ(undo_state[3].taking_passage_y, 2);
    // With flags of 0 or 1, a sum of 4 means all four rights were saved.
    EXPECT_EQ(undo_state[3].castling_Q + undo_state[3].castling_K + undo_state[3].castling_q +
                  undo_state[3].castling_k,
              4);
    EXPECT_EQ(bitboard.taking_passage_yes, 0);
    EXPECT_EQ(bitboard.taking_passage_x, 4);  // kept, but no longer meaningful
    EXPECT_EQ(bitboard.taking_passage_y, 2);
    EXPECT_EQ(bitboard.colour_move, colour_white);
    unmake_move_black(knight, 3, list);
    EXPECT_EQ(bitboard.taking_passage_yes, 1);
    EXPECT_EQ(bitboard.colour_move, colour_black);
}

TEST(MakeUnmake, MaterialSumsWrapAsSixteenBits) {
    // After a set-up the sums are 0 until counted; a capture wraps below 0.
    set_up_position("4k3/8/8/3q4/4P3/8/8/4K3 w - -");
    // Starting from 0 forces the capture of the queen to take the sum below zero.
    bitboard.value_white_material = bitboard.value_black_material = 0;
    const Chess_board before = bitboard;
    const Move_list list = generate_all_moves();
    const Move_index i = find_move(list, "e4", "d5", move_capture);
    ASSERT_LT(i, list.end_moves);
    make_move_white(i, 0, list);
    // 0 - 1268 wraps to 64268; unmake adds 1268 again and wraps back to 0, so the board still
    // compares equal.
    EXPECT_EQ(bitboard.value_black_material, 65536 - 1268);
    unmake_move_white(i, 0, list);
    EXPECT_TRUE(boards_equal(bitboard, before));
}

TEST(MakeUnmake, UnknownKindsOnlySwapTheSideAndTheFlags) {
    set_up_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    const Chess_board before = bitboard;
    Move_list list;
    // Kinds 0 and 26 are put into otherwise sensible pawn moves, so a make that moved the pawn
    // regardless would show in the comparison.
    list.move[0] = make_move_word(0, 0, square_of("e7"), square_of("e5"), piece_pawn);
    list.move[1] = make_move_word(0, 26, square_of("e7"), square_of("e5"), piece_pawn);
    // No generator fills this list, so both of its ends have to be set by hand.
    list.end_captures = list.end_moves = 2;
    for (Move_index i = 0; i < 2; ++i) {
        make_move_black(i, 1, list);
        // Built from the board before the move: the pawn stays on e7, the rights stay, and the en
        // passant x and y keep their values while their flag drops to 0.
        Chess_board expected = before;
        expected.colour_move = colour_white;
        expected.taking_passage_yes = 0;
        EXPECT_TRUE(boards_equal(bitboard, expected));
        unmake_move_black(i, 1, list);
        EXPECT_TRUE(boards_equal(bitboard, before));
    }
}

}  // namespace
