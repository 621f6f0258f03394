#include "search/pruning.h"

// Entry d is 100 * (d + 1) centipawns; the steps read entries 1 to 4.
const std::int32_t razor_margin[7] = {100, 200, 300, 400, 500, 600, 700};
const std::int32_t futility_margin[7] = {100, 200, 300, 400, 500, 600, 700};

std::uint8_t null_move_allowed;
