// One record per colour, so that each white/black twin is written once as a
// template on the colour. Routines add their own asymmetries beside these.
// A routine that aliases a traits record uses the record's initials: Sd for
// Side, Ss for Search_side, Cs for Castling, and so on.
#pragma once

#include "board/board.h"

template <Colour C>
struct Side;

template <>
struct Side<colour_white> {
    static constexpr Colour us = colour_white;
    static constexpr Colour them = colour_black;
    static Square_set& own_all() { return bitboard.all_white_piece; }
    static Square_set& enemy_all() { return bitboard.all_black_piece; }
    static Square_set* own_piece() { return bitboard.white_piece; }
    static Square_set* enemy_piece() { return bitboard.black_piece; }
    static std::uint8_t* own_name() { return bitboard.white_name_from_coord; }
    static std::uint8_t* enemy_name() { return bitboard.black_name_from_coord; }
    static std::uint16_t& own_material() { return bitboard.value_white_material; }
    static std::uint16_t& enemy_material() { return bitboard.value_black_material; }
    static constexpr int forward = 8;  // one rank toward the enemy
};

template <>
struct Side<colour_black> {
    static constexpr Colour us = colour_black;
    static constexpr Colour them = colour_white;
    static Square_set& own_all() { return bitboard.all_black_piece; }
    static Square_set& enemy_all() { return bitboard.all_white_piece; }
    static Square_set* own_piece() { return bitboard.black_piece; }
    static Square_set* enemy_piece() { return bitboard.white_piece; }
    static std::uint8_t* own_name() { return bitboard.black_name_from_coord; }
    static std::uint8_t* enemy_name() { return bitboard.white_name_from_coord; }
    static std::uint16_t& own_material() { return bitboard.value_black_material; }
    static std::uint16_t& enemy_material() { return bitboard.value_white_material; }
    static constexpr int forward = -8;
};
