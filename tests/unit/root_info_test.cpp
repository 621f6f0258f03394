/*
 * Calls print_root_info with std::cout redirected into a string and compares the text exactly,
 * down to blanks and line ends. The function remembers the last score and depth in two globals, so
 * the calls of the first test form one sequence and can't be reordered. The second test counts
 * flushes, which a program reading the output through a pipe depends on.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "search/root_info.h"
#include "search/score.h"

namespace {

// The arguments are captured piece, kind, origin, target and moving piece; 12 is e2 and 28 is e4.
// The three kinds matter for the text: a quiet move is followed by two blanks, the promotion and
// the en passant capture by one.
const Move_word e2e4 = make_move_word(0, move_quiet, 12, 28, piece_pawn);
const Move_word e7d8n = make_move_word(piece_rook, move_capture_promotion_knight, 52, 59, piece_pawn);
const Move_word e5d6 = make_move_word(piece_pawn, move_taking_passage, 36, 43, piece_pawn);

// The line is zeroed first, so length starts at 0 and ends as the number of moves given. An empty
// list makes a line with a score but no moves.
PV_line line_of(std::int32_t score, std::initializer_list<Move_word> moves) {
    PV_line line{};
    for (Move_word m : moves) line.move[line.length++] = m;
    line.score_move = score;
    return line;
}

std::string printed(std::uint8_t white_to_move, const PV_line& pv, std::uint64_t root_moves,
                    std::uint8_t depth, std::int32_t score) {
    std::ostringstream out;
    // The old buffer has to go back before the return, because std::cout would otherwise keep
    // pointing at a destroyed stream.
    std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
    print_root_info(white_to_move, pv, root_moves, depth, score);
    std::cout.rdbuf(old);
    return out.str();
}

// One call and its exact output. The score inside pv and the score argument are separate so that a
// case can make them disagree; root_moves is the number printed after "nodes".
struct Call {
    const char* name;
    std::uint8_t white_to_move;
    PV_line pv;
    std::uint64_t root_moves;
    std::uint8_t depth;
    std::int32_t score;
    const char* expected;
};

// Calls in sequence from the start-up state: each depends on the one before it.
TEST(RootInfo, LinesAcrossCalls) {
    // Three moves with a score of 950000 show that the mate number is the length of the line, not
    // something worked out from the score: it prints as 3 for White to move and as -3 for Black.
    const PV_line three = line_of(950000, {e2e4, e7d8n, e5d6});
    const Call calls[] = {
        {"first call, score 0", 1, line_of(0, {}), 1, 1, 0,
         "\ninfo  depth 1 seldepth 0 score cp 0 nodes 1 pv \n"},
        {"same score and depth", 1, line_of(0, {}), 2, 1, 0, "\n"},
        {"same score, new depth", 1, line_of(0, {e2e4}), 1, 2, 0,
         "\ninfo  depth 2 seldepth 1 score cp 0 nodes 1 pv e2e4  \n"},
        {"white ahead", 1, line_of(31, {e2e4, e5d6}), 2, 2, 31,
         "info  depth 2 seldepth 2 score cp 31 nodes 2 pv e2e4  e5d6 \n"},
        {"black to move, white's score", 0, line_of(31, {e7d8n}), 3, 2, -31,
         "info  depth 2 seldepth 1 score cp 31 nodes 3 pv e7d8n \n"},
        {"black to move, white mates", 0, three, 4, 3, 950000,
         "info  depth 3 seldepth 3 score mate -3 nodes 4 pv e2e4  e7d8n e5d6 \n"},
        {"white to move, white mates", 1, three, 5, 4, 950000,
         "\ninfo  depth 4 seldepth 3 score mate 3 nodes 5 pv e2e4  e7d8n e5d6 \n"},
        {"white to move, black mates", 1, line_of(-997000, {e2e4, e5d6}), 6, 4, -997000,
         "info  depth 4 seldepth 2 score mate -2 nodes 6 pv e2e4  e5d6 \n"},
        {"black to move, black mates", 0, line_of(-997000, {e2e4, e5d6}), 6, 5, -997000,
         "\ninfo  depth 5 seldepth 2 score mate 2 nodes 6 pv e2e4  e5d6 \n"},
        {"mate limit itself is centipawns", 1, line_of(900000, {}), 1, 5, 900000,
         "info  depth 5 seldepth 0 score cp 900000 nodes 1 pv \n"},
        {"black, minus the limit", 0, line_of(-900000, {}), 1, 5, -900000,
         "info  depth 5 seldepth 0 score cp 900000 nodes 1 pv \n"},
        {"opposite sign passes the check", 1, line_of(-12, {e2e4}), 7, 5, 12,
         "info  depth 5 seldepth 1 score cp 12 nodes 7 pv e2e4  \n"},
        {"low 32 bits of the count, signed", 1, line_of(13, {}), 0x180000005ULL, 5, 13,
         "info  depth 5 seldepth 0 score cp 13 nodes -2147483643 pv \n"},
        {"mismatch", 1, line_of(40, {e2e4}), 8, 6, 41,
         "info  depth 6 seldepth 1 score cp 41 nodes 8\nERROR LINE \n value = 41\n"
         " PV_best_point.score_move = 40\n**********************\n  \n\n"},
        // Squares that wrap to the same low 32 bits pass: 65536 and 0 both square to 0.
        {"wrapped squares agree", 1, line_of(0, {e5d6}), 9, 6, 65536,
         "info  depth 6 seldepth 1 score cp 65536 nodes 9 pv e5d6 \n"},
        {"mate scores square without overflow", 1, line_of(-999000, {}), 9, 6, 999000,
         "info  depth 6 seldepth 0 score mate 0 nodes 9 pv \n"},
        {"repeat after a mismatch", 1, line_of(0, {}), 10, 6, 999000, "\n"},
    };
    // The first call expects the start-up state: score 0 equals the remembered score, which gives
    // the leading line break, and depth 1 differs from 0, which lets the info line follow.
    last_info_score = 0;
    last_info_depth = 0;
    for (const Call& c : calls) {
        // Same score and same depth give only a line break, the same score at a new depth a line
        // break and the info line, and a new score the info line alone.
        EXPECT_EQ(printed(c.white_to_move, c.pv, c.root_moves, c.depth, c.score), c.expected) << c.name;
    }
    // The last call was a repeat, so these are the values of the call before it. That call carried
    // -999000 in its line, yet the argument is what is remembered.
    EXPECT_EQ(last_info_score, 999000);
    EXPECT_EQ(last_info_depth, 6);
}

TEST(RootInfo, FlushesEveryCall) {
    // A stream buffer that counts syncs.
    struct Counting : std::stringbuf {
        int syncs = 0;
        int sync() override {
            // The base class still does its part, so only the count is added.
            ++syncs;
            return std::stringbuf::sync();
        }
    } out;
    std::streambuf* const old = std::cout.rdbuf(&out);
    last_info_score = 1;
    last_info_depth = 1;
    // The remembered values were just set to 1 and 1, which makes this a repeat. It must flush
    // too, although it prints nothing but a line break.
    print_root_info(1, line_of(1, {}), 1, 1, 1);  // repeat: empty line only
    print_root_info(1, line_of(2, {}), 1, 1, 2);
    // Restored before the checks, so that a failure message goes to the real output and not into
    // the buffer being tested.
    std::cout.rdbuf(old);
    EXPECT_EQ(out.syncs, 2);
    EXPECT_EQ(out.str(), "\ninfo  depth 1 seldepth 0 score cp 2 nodes 1 pv \n");
}

}  // namespace
