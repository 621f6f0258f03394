// Snapshot of the board record and the field-by-field comparison after a search.
#pragma once

#include "board/board.h"

// Holds its own arrays and scalars, not references to the live board, so it stays as it was while
// moves are made and unmade.
struct Board_test_copy {
    Square_set test_all_piece;
    Square_set test_all_white_piece;
    Square_set test_all_black_piece;
    Square_set test_white_piece[7];
    Square_set test_black_piece[7];
    std::uint8_t test_white_name_from_coord[64];
    std::uint8_t test_black_name_from_coord[64];
    Colour test_colour_move;
    std::uint8_t test_taking_passage_yes;
    std::uint8_t test_taking_passage_x;
    std::uint8_t test_taking_passage_y;
    std::uint8_t test_castling_Q;
    std::uint8_t test_castling_K;
    std::uint8_t test_castling_q;
    std::uint8_t test_castling_k;
    std::uint64_t test_hash_key;
    std::uint16_t test_value_white_material;
    std::uint16_t test_value_black_material;
};

void copy_test_bitboard(Board_test_copy& test);
// Fill the snapshot with copy_test_bitboard first: the record has no default initialisers, so an
// unfilled local one holds indeterminate values.
void test_bitboard(const Board_test_copy& test);
