// Setting up a position and the search state as "go" does, for the search tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/board.h"
#include "fixtures.h"
#include "search/game_history.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pruning.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/table.h"

// Sets up the FEN with a fresh, empty table and cleared search tables; the
// position is the whole game (game_ply 0) unless the test says otherwise.
inline void set_up_search(const std::string& fen) {
    set_up_position(fen.c_str());
    hash_table.init_hash_moves();
    hash_age = 0;
    hash_table.step_age();

    search_hash_path[0] = bitboard.hash_key;
    for (unsigned i = 1; i <= max_ply; ++i) search_hash_path[i] = i;
    game_ply = 0;
    game_hash_history[0] = bitboard.hash_key;
    poll_counter = 0;
    quiescence_work = 0;
    stop_search = 0;
    time_hard_limit = -15.0;
    std::fill(&history_white[0][0], &history_white[0][0] + 7 * 64, 0);
    std::fill(&history_black[0][0], &history_black[0][0] + 7 * 64, 0);
    std::fill(killer_1, killer_1 + max_ply + 1, 0);
    std::fill(killer_2, killer_2 + max_ply + 1, 0);
    nodes = 0;
    root_moves = 0;
    null_move_allowed = 1;
}

inline const Hash_move& table_entry(std::uint64_t key) {
    return hash_table.p_hash_moves[static_cast<std::uint32_t>(key) & hash_mask];
}
