// The progress line written after each root move.
#pragma once

#include <cstdint>

#include "search/pv.h"

void print_root_info(std::uint8_t white_to_move, const PV_line& pv, std::uint64_t root_moves,
                     std::uint8_t depth, std::int32_t score);

// Score and depth of the last line written; they live for the whole run.
extern std::int32_t last_info_score;
extern std::uint8_t last_info_depth;
