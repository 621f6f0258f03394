// Move ordering: sorting by key, killer moves and history scores.
#pragma once

#include "board/board.h"
#include "board/history.h"

constexpr std::int32_t history_limit = 99999;

extern Move_word killer_1[max_ply + 1];
extern Move_word killer_2[max_ply + 1];

void sort_moves(Move_list& list, Move_index first, Move_index end);
// Moves the first entry equal to wanted in [place, end_moves) to place, with its key;
// the entries it passes shift up by one. No entry equal: the list stays as it is.
void bring_move_to(Move_list& list, Move_word wanted, unsigned place);
void put_killers_first(Move_list& list, Move_word move_1, Move_word move_2, Move_index first_quiet);
void update_killers_and_history(Move_word move, std::uint8_t ply, std::uint8_t remaining_depth,
                                History_table& history);
