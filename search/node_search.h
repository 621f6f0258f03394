// The recursive node search, one twin per side to move.
#pragma once

#include <cstdint>

extern std::uint64_t nodes;

// A node this deep goes to quiescence whatever its depth, so that no per-ply
// array is indexed past its end however far check extensions carry a path.
constexpr std::uint8_t node_ply_limit = 99;

std::int32_t search_white(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null);
std::int32_t search_black(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null);

// Whether the position at this ply (search_hash_path[ply]) repeats an earlier one
// with the same side to move: on the search path from ply 4 on, in the game
// before the root at plies 1 to 3.
bool is_repetition(std::uint8_t ply);
