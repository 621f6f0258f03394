// Mobility, piece tables and king-zone terms of the evaluation, in 1/32 centipawn.
#pragma once

#include <cstdint>

void eval_pieces(std::int32_t white_king, std::int32_t black_king, std::int32_t& sum);
