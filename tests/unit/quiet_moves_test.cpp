/*
 * Sets up positions from FEN, runs the move generators and checks the quiet section of the list,
 * the moves from end_captures up to end_moves: their order, their packed words and their sort
 * keys. Orders are compared as text so that a failure can be read, while selected words are
 * compared bit for bit. The tests share the global board and the two history tables, so a
 * History_guard is created before generating and restores the tables when the test ends. Castling
 * has cases of its own for attacked squares, blocked squares and rights.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/captures.h"
#include "board/quiet_moves.h"
#include "fixtures.h"
#include "perft.h"
#include "search/ordering.h"

namespace {

// The quiet section as "e2e4" texts; castling as "O-O" and "O-O-O".
std::string text_of(Move_word m) {
    // The kind is tested before the squares are read; otherwise castling would print as "e1c1" and
    // look like a king move.
    if (move_kind(m) == move_long_castling) return "O-O-O";
    if (move_kind(m) == move_short_castling) return "O-O";
    std::string text;
    // Squares count from a1 = 0 rank by rank, so the low three bits give the file and the rest the
    // rank: 12 & 7 = 4 is 'e' and 12 >> 3 = 1 is '2', which makes "e2".
    for (unsigned s : {unsigned{from_square(m)}, unsigned{to_square(m)}}) {
        text += static_cast<char>('a' + (s & 7));
        text += static_cast<char>('1' + (s >> 3));
    }
    return text;
}

// The position stays on the global board after the return; the castling test reads the side to
// move from there.
Move_list generate(const char* fen) {
    set_up_position(fen);
    return generate_all_moves();
}

std::string quiet_texts(const Move_list& list, unsigned count = max_moves) {
    std::string texts;
    // The count runs down beside the index, so the loop ends at whichever limit comes first. With
    // end_captures at 0 and a count of 6, moves 0 to 5 are joined.
    for (unsigned i = list.end_captures; i < list.end_moves && count; ++i, --count)
        texts += (texts.empty() ? "" : " ") + text_of(list.move[i]);
    return texts;
}

// Gives a test zeroed history tables and puts the old contents back on destruction. Sort keys of
// ordinary quiet moves are read from these tables, so values left by an earlier search in the same
// process would change the expected keys.
struct History_guard {
    std::int32_t white[7][64];
    std::int32_t black[7][64];
    History_guard() {
        // The byte counts come from the copies, so their 7 by 64 shape has to match the global
        // tables. Saving must come before the clearing below.
        std::memcpy(white, history_white, sizeof white);
        std::memcpy(black, history_black, sizeof black);
        std::memset(history_white, 0, sizeof history_white);
        std::memset(history_black, 0, sizeof history_black);
    }
    ~History_guard() {
        std::memcpy(history_white, white, sizeof white);
        std::memcpy(history_black, black, sizeof black);
    }
};

// Pins the exact generation order, piece group by piece group. The texts are compared whole, so a
// missing, extra or swapped move fails the case.
TEST(GenerateQuietMoves, OrderOfTheQuietSection) {
    History_guard history;
    struct Case {
        const char* fen;
        const char* quiet;
    } const cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
         "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 "
         "h2h3 h2h4"},
        // Black pushes double before single; after 1. e4 black's own moves.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
         "b8a6 b8c6 g8f6 g8h6 a7a5 a7a6 b7b5 b7b6 c7c5 c7c6 d7d5 d7d6 e7e5 e7e6 f7f5 f7f6 g7g5 g7g6 "
         "h7h5 h7h6"},
        // King, castling, then queens, rooks, bishops, knights, pawns.
        {"4k3/8/8/8/8/8/3P4/R3KB1R w KQ -",
         "e1d1 e1e2 e1f2 O-O-O a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 "
         "a1a6 a1a7 a1a8 h1g1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8 "
         "f1e2 f1g2 f1d3 f1h3 f1c4 f1b5 f1a6 d2d3 d2d4"},
        {"4k3/8/8/8/8/8/8/1N1QK2q w - -",
         "e1f1 e1d2 e1e2 e1f2 d1c1 d1c2 d1d2 d1e2 d1b3 d1d3 d1f3 d1a4 d1d4 "
         "d1g4 d1d5 d1h5 d1d6 d1d7 d1d8 b1d2 b1a3 b1c3"},
        // Pushes to the last rank belong to the capture section; blocked pushes.
        {"8/4P2k/8/8/4p3/3p4/3P4/4K3 w - -", "e1d1 e1f1 e1e2 e1f2"},
        {"7k/8/8/8/8/4p3/4P3/4K3 w - -", "e1d1 e1f1 e1d2 e1f2"},
        {"7k/8/8/8/4p3/8/4P3/4K3 w - -", "e1d1 e1f1 e1d2 e1f2 e2e3"},
        // Set-up pawns: rank 1 gets its single push only, rank 8 nothing.
        {"P6k/8/8/8/8/8/8/4P1K1 w - -", "g1f1 g1h1 g1f2 g1g2 g1h2 e1e2"},
        {"p6K/8/8/8/8/8/8/4p1k1 b - -", "g1f1 g1h1 g1f2 g1g2 g1h2 a8a7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        // One side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(quiet_texts(generate(c.fen)), c.quiet);
    }
}

TEST(GenerateQuietMoves, StartPositionWords) {
    History_guard history;
    const Move_list list = generate("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(list.end_captures, 0);
    ASSERT_EQ(list.end_moves, 20);
    // The word holds the piece from bit 24, the target from bit 18 and the origin from bit 12. For
    // g1-f3 that is 2 << 24, 21 << 18 and 6 << 12, plus 0x40 for a quiet move.
    EXPECT_EQ(list.move[2], 0x2546040);   // g1-f3
    EXPECT_EQ(list.move[13], 0x170c040);  // e2-e4
    // The guard zeroed the history, so a key other than 0 would not come from the tables.
    for (unsigned i = 0; i < 20; ++i) EXPECT_EQ(list.sort_key[i], 0);
}

// Castling needs the right, empty squares between king and rook, and no attack on the king's own
// square or the squares it crosses and lands on. An attack on b1 does not matter because only the
// rook passes it, yet a piece standing there still blocks.
TEST(GenerateQuietMoves, CastlingConditions) {
    History_guard history;
    struct Case {
        const char* what;
        const char* fen;
        bool long_castling;
        bool short_castling;
    } const cases[] = {
        {"free", "4k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"knight on b3 attacks c1", "4k3/8/8/8/8/1n6/8/R3K2R w KQ -", false, true},
        {"bishop on h7 attacks only b1", "4k3/7b/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"own piece on b1", "4k3/8/8/8/8/8/8/RN2K2R w KQ -", false, true},
        {"enemy piece on b1", "4k3/8/8/8/8/8/8/Rn2K2R w KQ -", false, true},
        {"king in check", "4r1k1/8/8/8/8/8/8/R3K2R w KQ -", false, false},
        {"pawn on e2 attacks d1 and f1", "4k3/8/8/8/8/8/4p3/R3K2R w KQ -", false, false},
        {"pawn on h2 attacks g1", "4k3/8/8/8/8/8/7p/R3K2R w KQ -", true, false},
        {"rook on f8 attacks f1", "4kr2/8/8/8/8/8/8/R3K2R w KQ -", true, false},
        {"no rights", "4k3/8/8/8/8/8/8/R3K2R w - -", false, false},
        {"only the queen-side right", "4k3/8/8/8/8/8/8/R3K2R w Q -", true, false},
        {"black free", "r3k2r/8/8/8/8/8/8/4K3 b kq -", true, true},
        {"black: white knight on d6 gives check", "r3k2r/8/3N4/8/8/8/8/4K3 b kq -", false, false},
        {"black: white pawn on c7 attacks d8", "r3k2r/2P5/8/8/8/8/8/4K3 b kq -", false, true},
        {"black: white pawn on g7 attacks f8 and h8", "r3k2r/6P1/8/8/8/8/8/4K3 b kq -", true, false},
        {"black: white rights do not count", "r3k2r/8/8/8/8/8/8/4K3 b KQ -", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Move_list list = generate(c.fen);
        const bool white = bitboard.colour_move == colour_white;
        // The castling word contains the king's square, so the expected words below are built from
        // it for either colour.
        const unsigned king = square_of(white ? "e1" : "e8");
        bool found_long = false, found_short = false;
        for (unsigned i = list.end_captures; i < list.end_moves; ++i) {
            const Move_word m = list.move[i];
            const bool castling = move_kind(m) == move_long_castling || move_kind(m) == move_short_castling;
            if (!castling) continue;
            // Castling takes a fixed key instead of a history value.
            EXPECT_EQ(list.sort_key[i], special_sort_key);
            if (move_kind(m) == move_long_castling) {
                EXPECT_FALSE(found_short) << "long castling comes first";
                // For White the king stands on 4, and 4 << 12 = 0x4000 turns 0x60800c0 into
                // 0x60840c0. Black's base differs only in the target, c8 instead of c1.
                EXPECT_EQ(m, (white ? 0x60800c0 : 0x6e800c0) + static_cast<Move_word>(king << 12));
                found_long = true;
            } else {
                EXPECT_EQ(m, (white ? 0x6180100 : 0x6f80100) + static_cast<Move_word>(king << 12));
                found_short = true;
            }
        }
        EXPECT_EQ(found_long, c.long_castling);
        EXPECT_EQ(found_short, c.short_castling);
    }
}

TEST(GenerateQuietMoves, CastlingTrustsTheRights) {
    History_guard history;
    // Neither the rook on h1 nor the king on e1 is looked at; only flags set by
    // hand can give such a right.
    set_up_position("4k3/8/8/8/8/8/8/R2K4 w - -");
    // Set after the position, since setting up would replace it. The FEN itself grants no rights.
    bitboard.castling_K = 1;
    Move_list list;
    // Captures are generated first because the quiet moves go behind them and quiet_texts starts
    // at end_captures.
    generate_captures_white(list);
    generate_quiet_moves_white(list);
    EXPECT_EQ(quiet_texts(list, 6), "d1c1 d1e1 d1c2 d1d2 d1e2 O-O");
    // The king is on d1, square 3, so the origin bits are 3 << 12, while the target is still g1.
    // Nothing can be captured here, so index 5 is the sixth quiet move.
    EXPECT_EQ(list.move[5], 0x6180100 + (3 << 12));  // from the king's own square
    EXPECT_EQ(list.sort_key[5], special_sort_key);
}

TEST(GenerateQuietMoves, CastlingFollowsTheKingSteps) {
    History_guard history;
    const Move_list list = generate("4k3/8/8/8/8/8/8/R3K2R w KQ -");
    // Five king steps fill indices 0 to 4 as there are no captures, which puts long castling at 5
    // and short castling at 6.
    EXPECT_EQ(quiet_texts(list, 7), "e1d1 e1f1 e1d2 e1e2 e1f2 O-O-O O-O");
    EXPECT_EQ(list.move[5], 0x60840c0);
    EXPECT_EQ(list.move[6], 0x6184100);
}

// History is looked up by moving piece and target square, in the table of the side to move. The
// two knight entries for f3 differ so that reading the wrong side's table shows up as 777 instead
// of 500.
TEST(GenerateQuietMoves, KeysComeFromTheSidesHistory) {
    History_guard history;
    history_white[piece_knight][square_of("f3")] = 500;
    history_black[piece_knight][square_of("f3")] = 777;  // never read for white
    history_white[piece_pawn][square_of("e4")] = -3;
    const Move_list list = generate("4k3/8/8/8/8/8/4P3/4K1NR w K -");
    for (unsigned i = list.end_captures; i < list.end_moves; ++i) {
        const Move_word m = list.move[i];
        std::int32_t expected = 0;
        if (m == 0x2546040) expected = 500;
        // The negative value must arrive with its sign. The single push e2e3 has another target
        // and so keeps key 0.
        if (text_of(m) == "e2e4") expected = -3;
        if (move_kind(m) == move_short_castling) expected = special_sort_key;
        EXPECT_EQ(list.sort_key[i], expected) << text_of(m);
    }
    history_black[piece_knight][square_of("f6")] = 42;
    const Move_list black = generate("4k1nr/8/8/8/8/8/8/4K3 b k -");
    for (unsigned i = black.end_captures; i < black.end_moves; ++i) {
        if (text_of(black.move[i]) == "g8f6") {
            EXPECT_EQ(black.sort_key[i], 42);
        }
    }
}

TEST(GenerateQuietMoves, AppendsBehindTheCaptureSection) {
    History_guard history;
    const Move_list list = generate("4k3/8/3p1p2/8/4N3/8/8/4K3 w - -");
    // The knight on e4 takes on d6 and f6, so the quiet section starts at index 2 and must not
    // overwrite those two moves.
    EXPECT_EQ(list.end_captures, 2);
    EXPECT_EQ(quiet_texts(list), "e1d1 e1f1 e1d2 e1e2 e1f2 e4d2 e4f2 e4c3 e4g3 e4c5 e4g5");
}

TEST(GenerateQuietMoves, StopsAtAFullList) {
    History_guard history;
    // 279 pseudo-legal moves: the list keeps the first 256 and stops.
    const Move_list list = generate("QQQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q1Q4Q/Q6Q/KQQQQQQQ w - -");
    EXPECT_EQ(list.end_moves, max_moves);
    // A list that is nearly full gets only what fits.
    set_up_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    Move_list nearly_full;
    // Both ends are set by hand to leave room for three moves, as if captures had filled the rest.
    // The start position has 20 quiet moves, so the generator has to stop in the middle of the
    // knight moves.
    nearly_full.end_captures = nearly_full.end_moves = max_moves - 3;
    generate_quiet_moves_white(nearly_full);
    EXPECT_EQ(nearly_full.end_moves, max_moves);
    EXPECT_EQ(nearly_full.move[max_moves - 1], 0x2546040);  // b1a3, b1c3, g1f3
}

}  // namespace
