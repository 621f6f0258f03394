// Leaf counting over the engine's own generators, make, king test and unmake.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/side_to_move.h"

struct Perft_faults {
    std::uint64_t board = 0;  // an unmake that left the board different
    std::uint64_t key = 0;    // an updated key that differs from the key from scratch
};

// Sets the board from a FEN (placement, side, castling, en passant) with its
// key from scratch and both material sums counted.
void set_up_position(const char* fen);

// Every field of the two records, byte for byte.
bool boards_equal(const Chess_board& a, const Chess_board& b);

// Legal leaf positions at the given depth below the current board. With
// faults given, every make is also checked: the updated key against the key
// from scratch, and the board after unmake against the board before make.
std::uint64_t perft(unsigned depth, Perft_faults* faults = nullptr);
