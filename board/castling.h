// Castling geometry and rights of each colour, shared by the quiet-move
// generator and by make/unmake.
#pragma once

#include "board/board.h"

template <Colour C>
struct Castling {
    static constexpr std::uint8_t home = C == colour_white ? 0 : 56;  // a1 or a8
    static constexpr std::uint8_t queen_corner = home;                // a-file rook
    static constexpr std::uint8_t king_corner = home + 7;             // h-file rook
    static constexpr std::uint8_t king_square = home + 4;             // e-file
    static constexpr std::uint8_t long_target = home + 2;             // c-file
    static constexpr std::uint8_t short_target = home + 6;            // g-file
    static constexpr std::uint8_t long_rook_target = home + 3;        // d-file
    static constexpr std::uint8_t short_rook_target = home + 5;       // f-file
    // Squares between king and rook that must be empty.
    static constexpr Square_set long_between = Square_set{0x0e} << home;   // b, c, d
    static constexpr Square_set short_between = Square_set{0x60} << home;  // f, g

    static constexpr std::uint8_t Chess_board::*long_right =
        C == colour_white ? &Chess_board::castling_Q : &Chess_board::castling_q;
    static constexpr std::uint8_t Chess_board::*short_right =
        C == colour_white ? &Chess_board::castling_K : &Chess_board::castling_k;
    static constexpr std::uint8_t Undo_state::*saved_long_right =
        C == colour_white ? &Undo_state::castling_Q : &Undo_state::castling_q;
    static constexpr std::uint8_t Undo_state::*saved_short_right =
        C == colour_white ? &Undo_state::castling_K : &Undo_state::castling_k;
};
