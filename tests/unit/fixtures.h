// What the unit tests share: square names, boards set up from a FEN or piece by
// piece, and the board comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "board/board.h"
#include "perft.h"  // set_up_position (FEN, key from scratch, material) and boards_equal

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// "e4" -> 28.
inline std::uint8_t square_of(const std::string& name) {
    return static_cast<std::uint8_t>((name[1] - '1') * 8 + (name[0] - 'a'));
}

// "a2 a3 b1" -> the set of those squares.
inline Square_set squares_of(const std::string& names) {
    std::istringstream in(names);
    Square_set set = 0;
    for (std::string name; in >> name;) set |= Square_set{1} << square_of(name);
    return set;
}

// True when the move goes between the squares of a text such as "e2e4".
inline bool move_is(Move_word move, const std::string& text) {
    return from_square(move) == square_of(text.substr(0, 2)) && to_square(move) == square_of(text.substr(2, 2));
}

// Puts a piece on an empty square of bitboard, keeping every set consistent.
inline void place(Colour colour, Piece_code piece, const std::string& square_name) {
    const int sq = square_of(square_name);
    const Square_set bit = Square_set{1} << sq;
    if (colour == colour_white) {
        bitboard.white_piece[piece] |= bit;
        bitboard.white_name_from_coord[sq] = piece;
        bitboard.all_white_piece |= bit;
    } else {
        bitboard.black_piece[piece] |= bit;
        bitboard.black_name_from_coord[sq] = piece;
        bitboard.all_black_piece |= bit;
    }
    bitboard.all_piece |= bit;
}

// Places pieces from a text such as "Ke1 re8 Pd2": upper case white, lower case black.
inline void place_all(const std::string& pieces) {
    std::istringstream in(pieces);
    for (std::string item; in >> item;) {
        const char letter = item[0];
        const char* codes = "PNBRQK";
        const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
        const auto code = static_cast<Piece_code>(std::strchr(codes, upper) - codes + 1);
        place(letter == upper ? colour_white : colour_black, code, item.substr(1));
    }
}
