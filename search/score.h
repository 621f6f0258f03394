// Score constants, white's point of view (white maximises, black minimises).
#pragma once

#include <cstdint>

constexpr std::int32_t score_infinity = 9999999;
constexpr std::int32_t score_none = -1000000000;
constexpr std::int32_t mate_score_limit = 900000;
constexpr std::int32_t score_mate = 1000000;
constexpr std::int32_t mate_ply_step = 1000;  // mate at ply p: score_mate - mate_ply_step * p
