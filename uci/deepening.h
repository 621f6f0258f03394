// Iterative deepening, the per-iteration info line and "bestmove".
#pragma once

#include <cstdint>

extern std::uint64_t nodes_previous;
extern std::uint64_t nodes_iteration;

constexpr std::uint8_t max_search_depth = 50;

void iterative_deepening(std::uint8_t max_depth, double time_budget);

// The state every search starts from: the table's next age, the board's material and key
// recomputed from its pieces, the search path preset, the poll, history and killers cleared.
void prepare_search();

// Writes the line of one finished iteration; true when it reports a mate score.
bool print_iteration_info(std::uint8_t depth, std::int32_t score, double elapsed,
                          std::uint64_t total);
// Decides after an iteration whether to stop; advances depth to the next iteration.
bool stop_after_iteration(std::uint8_t& depth, std::uint8_t max_depth, double time_budget,
                          double elapsed, bool mate_reported);
// Writes "bestmove" and checks the board key and the best squares.
void print_bestmove(std::uint64_t test_hash);
