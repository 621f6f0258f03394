// The root search of one iteration.
#pragma once

#include <cstdint>

extern std::uint64_t root_moves;
extern std::uint8_t best_from;
extern std::uint8_t best_to;

std::int32_t root_search_white(std::uint8_t depth);
std::int32_t root_search_black(std::uint8_t depth);
