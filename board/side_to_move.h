// The generators and make for whichever colour is to move, for code that plays
// single moves outside the search (replaying a game, tests).
#pragma once

#include "board/board.h"

// Captures, then quiet moves, of the side to move.
Move_list generate_all_moves();

// Plays a generated move of the side to move at ply 0.
void make_move_of_side_to_move(Move_index index, const Move_list& list);
