// Captures, promotions and en passant: the capture section of a move list.
#pragma once

#include "board/board.h"

void generate_captures_white(Move_list& list);
void generate_captures_black(Move_list& list);
