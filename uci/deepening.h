// Iterative deepening, the per-iteration info line and "bestmove".
#pragma once

#include <cstdint>

extern std::uint64_t nodes_previous;
extern std::uint64_t nodes_iteration;

void iterative_deepening(std::uint8_t max_depth, double time_budget);
