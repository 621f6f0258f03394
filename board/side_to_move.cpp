/*
 * Picks the white or black generators and make function by bitboard.colour_move. The colour is
 * read afresh on each call, so a generated list must be played before the side to move changes.
 */
#include "board/side_to_move.h"

#include "board/captures.h"
#include "board/make_unmake.h"
#include "board/quiet_moves.h"

Move_list generate_all_moves() {
    Move_list list;
    if (bitboard.colour_move == colour_white) {
        generate_captures_white(list);
        generate_quiet_moves_white(list);
    } else {
        generate_captures_black(list);
        generate_quiet_moves_black(list);
    }
    return list;
}

void make_move_of_side_to_move(Move_index index, const Move_list& list) {
    if (bitboard.colour_move == colour_white)
        make_move_white(index, 0, list);
    else
        make_move_black(index, 0, list);
}
