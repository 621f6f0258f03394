// Keys of the game's positions and of the current search path, for the repetition test.
#pragma once

#include <cstdint>

constexpr unsigned game_history_size = 1000;
extern std::uint64_t game_hash_history[game_history_size];
extern std::uint16_t game_ply;
extern std::uint64_t search_hash_path[101];
