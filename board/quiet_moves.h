// Quiet moves and castling, appended behind the capture section.
#pragma once

#include "board/board.h"

void generate_quiet_moves_white(Move_list& list);
void generate_quiet_moves_black(Move_list& list);
