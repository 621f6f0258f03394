// Setting up a position and the search state as "go" does, for the search tests.
#pragma once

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
#include "uci/deepening.h"

// Sets up the FEN with a fresh, empty table and cleared search tables; the
// position is the whole game (game_ply 0) unless the test says otherwise.
inline void set_up_search(const std::string& fen) {
    set_up_position(fen.c_str());
    hash_table.init_hash_moves();
    hash_age = 0;
    prepare_search();
    game_ply = 0;
    game_hash_history[0] = bitboard.hash_key;
    time_hard_limit = -15.0;
    end_of_input_stops = 0;
    nodes = 0;
    root_moves = 0;
    null_move_allowed = 1;
}

inline const Hash_move& table_entry(std::uint64_t key) {
    return hash_table.p_hash_moves[static_cast<std::uint32_t>(key) & hash_mask];
}
