// Capture-only search at the horizon.
#pragma once

#include <cstdint>

// Both may return a score outside the window; a nonzero pv_node also records the line in
// PV_best_point.
std::int32_t quiescence_white(std::int32_t alpha, std::int32_t beta, std::uint8_t ply,
                              std::uint8_t pv_node);
std::int32_t quiescence_black(std::int32_t alpha, std::int32_t beta, std::uint8_t ply,
                              std::uint8_t pv_node);
