// The recursive node search, one twin per side to move.
#pragma once

#include <cstdint>

extern std::uint64_t nodes;

std::int32_t search_white(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null);
std::int32_t search_black(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null);
