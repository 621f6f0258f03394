/*
 * Keeps a copy of the global board and later reports the fields that no longer match it, which can
 * show whether playing and taking back a move restores the position. copy_test_bitboard must first
 * fill the same Board_test_copy, since test_bitboard compares with whatever it holds. Differences
 * go to standard output; equal boards print nothing, and no result is returned.
 */
#include "board/self_test.h"

#include <iostream>

// Copies value by value, so later changes to bitboard do not reach the copy. A new board field
// needs a line here and in test_bitboard, or differences in it pass unnoticed.
void copy_test_bitboard(Board_test_copy& test) {
    const Chess_board& b = bitboard;
    test.test_all_piece = b.all_piece;
    test.test_all_white_piece = b.all_white_piece;
    test.test_all_black_piece = b.all_black_piece;
    // Covers codes 0 to 6. Slot 0 belongs to no piece, so a difference there points to a set
    // changed with piece_none.
    for (int n = 0; n < 7; ++n) {
        test.test_white_piece[n] = b.white_piece[n];
        test.test_black_piece[n] = b.black_piece[n];
    }
    for (int k = 0; k < 64; ++k) {
        test.test_white_name_from_coord[k] = b.white_name_from_coord[k];
        test.test_black_name_from_coord[k] = b.black_name_from_coord[k];
    }
    test.test_colour_move = b.colour_move;
    test.test_taking_passage_yes = b.taking_passage_yes;
    test.test_taking_passage_x = b.taking_passage_x;
    test.test_taking_passage_y = b.taking_passage_y;
    test.test_castling_Q = b.castling_Q;
    test.test_castling_K = b.castling_K;
    test.test_castling_q = b.castling_q;
    test.test_castling_k = b.castling_k;
    test.test_hash_key = b.hash_key;
    test.test_value_white_material = b.value_white_material;
    test.test_value_black_material = b.value_black_material;
}

// Goes on after a mismatch, so one misplaced piece can print several lines: occupancy, colour set,
// piece set and names.
void test_bitboard(const Board_test_copy& test) {
    const Chess_board& b = bitboard;
    std::ostream& out = std::cout;
    if (test.test_all_piece != b.all_piece) out << "white test_all_piece != bitboard->all_piece" << "\n";
    if (test.test_all_white_piece != b.all_white_piece)
        out << "white test_all_white_piece != bitboard->all_white_piece" << "\n";
    if (test.test_all_black_piece != b.all_black_piece)
        out << "white test_all_black_piece != bitboard->all_black_piece" << "\n";
    if (test.test_colour_move != b.colour_move) out << "white test_colour_move != bitboard->colour_move" << "\n";
    if (test.test_taking_passage_yes != b.taking_passage_yes)
        out << "white test_taking_passage_yes != bitboard->taking_passage_yes" << "\n";
    // Compared even while the flag is 0, so x and y must be restored along with it.
    if (test.test_taking_passage_x != b.taking_passage_x)
        out << "white test_taking_passage_x != bitboard->taking_passage_x" << "\n";
    if (test.test_taking_passage_y != b.taking_passage_y)
        out << "white test_taking_passage_y != bitboard->taking_passage_y" << "\n";
    if (test.test_castling_Q != b.castling_Q) out << "white test_castling_Q != bitboard->castling_Q" << "\n";
    if (test.test_castling_K != b.castling_K) out << "white test_castling_K != bitboard->castling_K" << "\n";
    if (test.test_castling_q != b.castling_q) out << "white test_castling_q != bitboard->castling_q" << "\n";
    if (test.test_castling_k != b.castling_k) out << "white test_castling_k != bitboard->castling_k" << "\n";
    // make_move and unmake_move leave the key alone, so a caller that updated it must put the old
    // value back before this check.
    if (test.test_hash_key != b.hash_key) out << "white test_hash_key !=  bitboard->hash_key" << "\n";
    if (test.test_value_white_material != b.value_white_material)
        out << "white test_value_white_material != bitboard->value_white_material" << "\n";
    if (test.test_value_black_material != b.value_black_material)
        out << "white test_value_black_material != bitboard->value_black_material" << "\n";
    // The index follows the text directly: a difference in slot 3 ends in [n]3.
    for (int n = 0; n < 7; ++n) {
        if (test.test_white_piece[n] != b.white_piece[n])
            out << "white test_white_piece[n] = bitboard->white_piece[n]" << n << "\n";
        if (test.test_black_piece[n] != b.black_piece[n])
            out << "white test_black_piece[n] = bitboard->black_piece[n]" << n << "\n";
    }
    for (int k = 0; k < 64; ++k) {
        // The number printed is rank * 8 + file counted from 0, so 28 means e4.
        if (test.test_white_name_from_coord[k] != b.white_name_from_coord[k])
            out << "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]" << k << "\n";
        if (test.test_black_name_from_coord[k] != b.black_name_from_coord[k])
            out << "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]" << k << "\n";
    }
}
