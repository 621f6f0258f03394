// Whether a square, or a king, is attacked; the result is the first attacker's code or 0.
#pragma once

#include "board/board.h"

std::uint8_t square_attacked_by_black(std::uint8_t square);
std::uint8_t square_attacked_by_white(std::uint8_t square);
std::uint8_t white_king_attacked();
std::uint8_t black_king_attacked();
