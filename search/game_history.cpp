/*
 * Storage for the keys that the repetition test compares.
 */
#include "search/game_history.h"

std::uint64_t game_hash_history[game_history_size];
std::uint16_t game_ply;
std::uint64_t search_hash_path[101];
