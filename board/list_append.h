// Appending to a move list while the generators fill it.
#pragma once

#include "board/board.h"

// Writes the move and its key at index i and advances i, unless the list is
// already full: a position with more than max_moves moves keeps the first ones.
inline void append_move(Move_list& list, unsigned& i, Move_word move, std::int32_t key) {
    if (i < max_moves) {
        list.move[i] = move;
        list.sort_key[i] = key;
        ++i;
    }
}
