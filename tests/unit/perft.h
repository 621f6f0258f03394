// Leaf counting over the engine's own generators, make, king test and unmake.
#pragma once

#include <cstdint>

#include "board/board.h"

struct Perft_faults {
    std::uint64_t board = 0;  // an unmake that left the board different
    std::uint64_t key = 0;    // an updated key that differs from the key from scratch
};

// Sets the board from a FEN (placement, side, castling, en passant) with its
// key from scratch and both material sums counted.
void set_up_position(const char* fen);

// Every field of the two records, byte for byte.
bool boards_equal(const Chess_board& a, const Chess_board& b);

// Captures, then quiet moves, of the side to move.
Move_list generate_all_moves();

// Plays a generated move of the side to move at ply 0.
void make_move_of_side_to_move(Move_index index, const Move_list& list);

// Legal leaf positions at the given depth below the current board. With
// faults given, every make is also checked: the updated key against the key
// from scratch, and the board after unmake against the board before make.
std::uint64_t perft(unsigned depth, Perft_faults* faults = nullptr);
