// Static evaluation from white's point of view, material excluded, in centipawns.
#pragma once

#include <cstdint>

std::int32_t eval_position();

// The evaluation's running sum in 1/32 centipawn; eval_position is this / 32.
std::int32_t eval_position_sum();
