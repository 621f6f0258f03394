// History scores by mover and target square, one table per colour: the quiet
// generator keys quiet moves by them, the search raises and clears them.
#pragma once

#include <cstdint>

using History_table = std::int32_t[7][64];

extern History_table history_white;
extern History_table history_black;
