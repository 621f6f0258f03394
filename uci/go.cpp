/*
 * Turns a "go" line into search limits and starts the search. The line is first read into the
 * global go_parameters, then reduced to a maximum depth and a time budget, which
 * iterative_deepening receives as arguments. The hard time limit and the end-of-input flag travel
 * through globals instead, so they must be set before the search begins. The clock calculation
 * also relies on the side to move and game_ply of the current position.
 */
#include "uci/go.h"

#include <cstdlib>
#include <iostream>

#include "board/board.h"
#include "search/game_history.h"
#include "search/poll.h"
#include "search/table.h"
#include "uci/command_loop.h"
#include "uci/deepening.h"

Go_parameters go_parameters;

namespace {

// Marks absent limits: -1.0 for a time and 255 for depth, while increments default to zero.
constexpr Go_parameters go_presets = {-1.0, -1.0, 0.0, 0.0, 255, -1.0, 255, 0};

std::uint8_t low_byte(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value));
}

// Milliseconds on the line, seconds in the record.
void read_seconds(const std::string& line, const char* keyword, bool to_blank, double& field) {
    // A missing keyword leaves the preset in place; "movetime 1500" stores 1.5.
    if (const auto value = value_after_keyword(line, keyword, to_blank)) field = *value / 1000.0;
}

void read_byte(const std::string& line, const char* keyword, std::uint8_t& field) {
    if (const auto value = value_after_keyword(line, keyword, false)) field = low_byte(*value);
}

}  // namespace

void compute_time_budget(std::uint8_t& max_depth, double& time_budget) {
    const Go_parameters& go = go_parameters;
    double raw_budget = -1.0;
    // The first limit present in this order wins, so a given depth switches off the time budget
    // even when clock times are on the line.
    if (go.depth != 255) {
        max_depth = go.depth;
    } else if (go.infinite == 1) {
        max_depth = max_search_depth;
    } else if (go.movetime != -1.0) {
        max_depth = max_search_depth;
        raw_budget = go.movetime;
    } else if (go.wtime != -1.0 || go.btime != -1.0) {
        max_depth = max_search_depth;
        const bool white = bitboard.colour_move == colour_white;
        const double own_time = white ? go.wtime : go.btime;
        const double own_increment = white ? go.winc : go.binc;
        // Moves still to come: 60 at the start, one fewer every two moves played, at least 20.
        std::int16_t moves_left = static_cast<std::int16_t>(60 - game_ply / 2);
        // The floor is reached at game_ply 80, where 60 - 40 gives 20.
        if (moves_left < 20) moves_left = 20;
        // At game_ply 40 with 300 s left and a 2 s increment, moves_left is 40 and raw_budget is
        // 0.4 + 7.5 = 7.9 s. That makes time_budget about 2.63 s and time_hard_limit 39.5 s.
        raw_budget = 0.2 * own_increment + own_time / moves_left;
    } else {
        std::cout << "Tarsk: illegal go command. I am terminated." << "\n";
        hash_table.free_hash_moves();
        std::exit(1);
    }
    time_budget = raw_budget != -1.0 ? raw_budget / 3 : -1.0;
    time_hard_limit = 15 * time_budget;
    // With neither a depth nor a time limit only a stop would end the search ("infinite",
    // or clock figures that give no budget): the end of the input ends it too.
    end_of_input_stops = go.depth == 255 && time_budget == -1.0 ? 1 : 0;
}

void read_go_parameters(const std::string& line) {
    // Resetting the whole record keeps limits from an earlier "go" out of this one.
    go_parameters = go_presets;
    if (line.find("infinite") != std::string::npos) go_parameters.infinite = 1;
    read_byte(line, "depth", go_parameters.depth);
    read_seconds(line, "movetime", false, go_parameters.movetime);
    read_byte(line, "movestogo", go_parameters.movestogo);
    read_seconds(line, "wtime", true, go_parameters.wtime);
    read_seconds(line, "btime", true, go_parameters.btime);
    read_seconds(line, "winc", true, go_parameters.winc);
    read_seconds(line, "binc", true, go_parameters.binc);
}

void handle_go(const std::string& line) {
    read_go_parameters(line);

    std::uint8_t max_depth = 0;
    double time_budget = -1.0;
    compute_time_budget(max_depth, time_budget);
    iterative_deepening(max_depth, time_budget);
}
