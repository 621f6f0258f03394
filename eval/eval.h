// Static evaluation from white's point of view, material excluded, in centipawns.
#pragma once

#include <cstdint>

std::int32_t eval_position();
