// Moves as coordinate text (e2e4, e7e8q), read and written.
#pragma once

#include "board/board.h"

// move_text: six characters; [0] unused, [1..4] the squares, [5] promotion letter or 0.
void make_move_from_string(const char* move_text);
void print_move(Move_word move);
void print_root_info_move(Move_word move);
