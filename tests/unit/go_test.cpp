#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "search/game_history.h"
#include "search/poll.h"
#include "uci/go.h"

namespace {

constexpr double absent = -1.0;

struct Reading_case {
    const char* line;
    double wtime, btime, winc, binc;
    int depth;
    double movetime;
    int movestogo;
    int infinite;
};

TEST(ReadGoParameters, ReadsEachKeywordOverItsPresets) {
    const Reading_case cases[] = {
        {"go", absent, absent, 0.0, 0.0, 255, absent, 255, 0},
        {"go ponder nodes 5000 mate 3", absent, absent, 0.0, 0.0, 255, absent, 255, 0},
        {"go depth 7", absent, absent, 0.0, 0.0, 7, absent, 255, 0},
        // Depth and moves to go keep the low byte of the number.
        {"go depth 256", absent, absent, 0.0, 0.0, 0, absent, 255, 0},
        {"go depth -1", absent, absent, 0.0, 0.0, 255, absent, 255, 0},
        {"go depth 300", absent, absent, 0.0, 0.0, 44, absent, 255, 0},
        {"go movetime 3000", absent, absent, 0.0, 0.0, 255, 3.0, 255, 0},
        {"go wtime 60000 btime 50000 winc 1000 binc 250", 60.0, 50.0, 1.0, 0.25, 255, absent, 255, 0},
        // Depth, movetime and movestogo read to the end of the line; the number stops at the blank.
        {"go depth 5 wtime 1000", 1.0, absent, 0.0, 0.0, 5, absent, 255, 0},
        {"go movestogo 40 wtime 1500 btime 1", 1.5, 0.001, 0.0, 0.0, 255, absent, 40, 0},
        {"go movetime 1000 infinite", absent, absent, 0.0, 0.0, 255, 1.0, 255, 1},
        {"go infinite", absent, absent, 0.0, 0.0, 255, absent, 255, 1},
        // Two blanks: the text of the number ends at once.
        {"go wtime  5000 btime 7000", 0.0, 7.0, 0.0, 0.0, 255, absent, 255, 0},
        {"go wtime -1000 btime -1000", absent, absent, 0.0, 0.0, 255, absent, 255, 0},
        // Only the first occurrence counts, also inside a longer word.
        {"go xdepthy 3 depth 9", absent, absent, 0.0, 0.0, 3, absent, 255, 0},
        {"go btime 100 btime 200", absent, 0.1, 0.0, 0.0, 255, absent, 255, 0},
        {"go infinitely", absent, absent, 0.0, 0.0, 255, absent, 255, 1},
    };
    for (const Reading_case& c : cases) {
        // An earlier line must leave nothing behind.
        read_go_parameters("go depth 3 movetime 9 movestogo 9 wtime 9 btime 9 winc 9 binc 9 infinite");
        read_go_parameters(c.line);
        const Go_parameters& go = go_parameters;
        EXPECT_DOUBLE_EQ(go.wtime, c.wtime) << c.line;
        EXPECT_DOUBLE_EQ(go.btime, c.btime) << c.line;
        EXPECT_DOUBLE_EQ(go.winc, c.winc) << c.line;
        EXPECT_DOUBLE_EQ(go.binc, c.binc) << c.line;
        EXPECT_EQ(go.depth, c.depth) << c.line;
        EXPECT_DOUBLE_EQ(go.movetime, c.movetime) << c.line;
        EXPECT_EQ(go.movestogo, c.movestogo) << c.line;
        EXPECT_EQ(go.infinite, c.infinite) << c.line;
    }
}

struct Budget_case {
    const char* line;
    Colour to_move;
    std::uint16_t ply;
    int max_depth;
    double budget;
    int end_of_input_stops;  // only a search that nothing else ends
};

TEST(ComputeTimeBudget, TakesTheFirstRowThatHolds) {
    const Budget_case cases[] = {
        // The depth row wins over everything else.
        {"go depth 5 wtime 1000", colour_white, 0, 5, absent, 0},
        {"go depth 0", colour_white, 0, 0, absent, 0},
        {"go infinite movetime 1000", colour_white, 0, 50, absent, 1},
        {"go infinite depth 7", colour_white, 0, 7, absent, 0},
        {"go movetime 3000 wtime 60000", colour_white, 0, 50, 1.0, 0},
        // Values equal to the presets count as absent.
        {"go depth 255 movetime 3000", colour_white, 0, 50, 1.0, 0},
        {"go movetime -1000 btime 6000", colour_black, 0, 50, 0.1 / 3, 0},
        {"go movetime 0", colour_white, 0, 50, 0.0, 0},
        {"go movetime -2000", colour_white, 0, 50, -2.0 / 3, 0},
        // Clock row: (0.2 x own increment + own time / N) / 3, N = 60 - ply / 2, at least 20.
        {"go wtime 60000 btime 60000", colour_white, 0, 50, 1.0 / 3, 0},
        {"go wtime 60000 btime 60000", colour_white, 1, 50, 1.0 / 3, 0},
        {"go wtime 60000 btime 60000", colour_white, 41, 50, 1.5 / 3, 0},
        {"go wtime 60000 btime 60000", colour_white, 79, 50, 60.0 / 21 / 3, 0},
        {"go wtime 60000 btime 60000", colour_white, 80, 50, 1.0, 0},
        {"go wtime 60000 btime 60000", colour_white, 100, 50, 1.0, 0},
        {"go wtime 60000 btime 60000", colour_white, 999, 50, 1.0, 0},
        {"go wtime 60000 btime 30000 winc 5000 binc 2000", colour_white, 0, 50, (1.0 + 1.0) / 3, 0},
        {"go wtime 60000 btime 30000 winc 5000 binc 2000", colour_black, 0, 50, (0.4 + 0.5) / 3, 0},
        {"go wtime 0 btime 0", colour_white, 0, 50, 0.0, 0},
        // Only the other side's clock: the own time is -1.0 and the budget negative.
        {"go btime 60000", colour_white, 0, 50, -1.0 / 60 / 3, 0},
        {"go wtime 60000", colour_black, 0, 50, -1.0 / 60 / 3, 0},
        // A raw budget of exactly -1.0 means no time limit: then, as with "infinite", only
        // a stop or the end of the input ends the search.
        {"go wtime -60000 btime 1", colour_white, 0, 50, absent, 1},
        {"go wtime -180000 btime 1", colour_white, 0, 50, absent, 1},
        {"go wtime -180000 btime 1", colour_white, 120, 50, -3.0, 0},  // N = 20
        {"go movetime -3000", colour_white, 0, 50, absent, 1},
        {"go wtime -120000 btime 1", colour_white, 0, 50, -2.0 / 3, 0},
        {"go depth 50 movetime -3000", colour_white, 0, 50, absent, 0},
    };
    const Colour saved_colour = bitboard.colour_move;
    const std::uint16_t saved_ply = game_ply;
    for (const Budget_case& c : cases) {
        bitboard.colour_move = c.to_move;
        game_ply = c.ply;
        read_go_parameters(c.line);
        std::uint8_t max_depth = 99;
        double budget = 99.0;
        compute_time_budget(max_depth, budget);
        EXPECT_EQ(max_depth, c.max_depth) << c.line << " ply " << c.ply;
        EXPECT_DOUBLE_EQ(budget, c.budget) << c.line << " ply " << c.ply;
        EXPECT_DOUBLE_EQ(time_hard_limit, 15 * c.budget) << c.line << " ply " << c.ply;
        EXPECT_EQ(end_of_input_stops, c.end_of_input_stops) << c.line << " ply " << c.ply;
    }
    bitboard.colour_move = saved_colour;
    game_ply = saved_ply;
}

}  // namespace
