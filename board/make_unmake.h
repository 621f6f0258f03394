// Playing and taking back a move of a move list; the undo record is undo_state[ply].
#pragma once

#include "board/board.h"

void make_move_white(Move_index index, std::uint8_t ply, const Move_list& list);
void make_move_black(Move_index index, std::uint8_t ply, const Move_list& list);
void unmake_move_white(Move_index index, std::uint8_t ply, const Move_list& list);
void unmake_move_black(Move_index index, std::uint8_t ply, const Move_list& list);
