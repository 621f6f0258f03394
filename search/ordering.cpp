/*
 * Arranges a move list so that likely cutoffs are searched early, and learns from cutoffs which
 * quiet moves to prefer. The killers recorded at a ply are later moved to the front of the quiet
 * moves at that ply.
 */
#include "search/ordering.h"

Move_word killer_1[max_ply + 1];
Move_word killer_2[max_ply + 1];

namespace {

void swap_entries(Move_list& list, unsigned a, unsigned b) {
    const Move_word move = list.move[a];
    list.move[a] = list.move[b];
    list.move[b] = move;
    const std::int32_t key = list.sort_key[a];
    list.sort_key[a] = list.sort_key[b];
    list.sort_key[b] = key;
}

}  // namespace

void bring_move_to(Move_list& list, Move_word wanted, unsigned place) {
    const unsigned end = list.end_moves;
    unsigned j = place;
    while (j < end && list.move[j] != wanted) ++j;
    if (j >= end || j == place) return;
    const Move_word move = list.move[j];
    const std::int32_t key = list.sort_key[j];
    // Shifting instead of swapping keeps the order of the entries passed over.
    for (; j > place; --j) {
        list.move[j] = list.move[j - 1];
        list.sort_key[j] = list.sort_key[j - 1];
    }
    list.move[place] = move;
    list.sort_key[place] = key;
}

// Exchange sort, largest key first. Not stable: the order it leaves among
// equal keys is part of the move order.
void sort_moves(Move_list& list, Move_index first, Move_index end) {
    // Written as i + 1 < end so that an empty range does not wrap below zero.
    for (unsigned i = first; i + 1 < end; ++i)
        for (unsigned j = i + 1; j < end; ++j)
            if (list.sort_key[j] > list.sort_key[i]) swap_entries(list, i, j);
}

void put_killers_first(Move_list& list, Move_word move_1, Move_word move_2, Move_index first_quiet) {
    if (move_1 != 0) bring_move_to(list, move_1, first_quiet);
    // The second slot is used even when move_1 is not in the list.
    if (move_2 != 0) bring_move_to(list, move_2, first_quiet + 1u);
}

void update_killers_and_history(Move_word move, std::uint8_t ply, std::uint8_t remaining_depth,
                                History_table& history) {
    if (move_kind(move) == move_capture) return;
    // Skipping a repeated killer keeps the two slots from holding the same move.
    if (move != killer_1[ply]) {
        killer_2[ply] = killer_1[ply];
        killer_1[ply] = move;
    }
    std::int32_t& entry = history[moving_piece(move)][to_square(move)];
    entry += std::int32_t{remaining_depth} * remaining_depth;
    // Halving the whole table keeps the entries comparable: 99990 plus 36 for depth 6 gives
    // 100026, which becomes 50013.
    if (entry > history_limit)
        for (auto& row : history)
            for (std::int32_t& h : row) h >>= 1;
}
