/*
 * Counts leaves by walking the global board in place: each node makes a move, tests the king,
 * descends for the other colour and takes the move back. set_up_position must run first, since
 * perft starts from whatever the board holds.
 */
#include "perft.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/side_to_move.h"  // defines generate_all_moves and make_move_of_side_to_move
#include "search/search_side.h"

namespace {

template <Colour C>
std::uint64_t perft_node(unsigned depth, std::uint8_t ply, Perft_faults* faults) {
    using Ss = Search_side<C>;
    Move_list list;
    Ss::generate_captures(list);
    Ss::generate_quiet_moves(list);
    std::uint64_t leaves = 0;
    for (Move_index i = 0; i < list.end_moves; ++i) {
        Chess_board before;
        if (faults) before = bitboard;
        const std::uint64_t key = bitboard.hash_key;
        Ss::make_move(i, ply, list);
        // The generators may leave the own king attacked, so legality is decided after the make;
        // rejected moves are still unmade below.
        if (Ss::own_king_attacked() == 0) {
            if (faults) {
                const Undo_state saved = undo_state[ply];
                update_hash_key(i, list, saved);
                if (bitboard.hash_key != compute_hash_key()) ++faults->key;
            }
            leaves +=
                depth <= 1 ? 1 : perft_node<Ss::them>(depth - 1, static_cast<std::uint8_t>(ply + 1), faults);
        }
        Ss::unmake_move(i, ply, list);
        // Restored before the comparison, because the copy in before holds the old key.
        bitboard.hash_key = key;
        if (faults && !boards_equal(before, bitboard)) ++faults->board;
    }
    return leaves;
}

}  // namespace

bool boards_equal(const Chess_board& a, const Chess_board& b) {
    // The fields end at the last material sum; only padding follows.
    constexpr std::size_t field_bytes =
        offsetof(Chess_board, value_black_material) + sizeof a.value_black_material;
    // Padding bytes have no defined value and could differ between equal boards.
    return std::memcmp(&a, &b, field_bytes) == 0;
}

void set_up_position(const char* fen) {
    static bool keys_drawn = false;
    if (!keys_drawn) {
        init_zobrist_keys();  // once, so that keys stay the same between positions
        keys_drawn = true;
    }
    init_attack_tables();
    clear_board();
    parse_fen(std::string("position fen ") + fen);
    // Material and key are derived from the placed pieces, so both follow parsing.
    count_material();
    bitboard.hash_key = compute_hash_key();
}

std::uint64_t perft(unsigned depth, Perft_faults* faults) {
    // perft_node treats depth 0 like 1 and would count moves instead of this one position.
    if (depth == 0) return 1;
    return bitboard.colour_move == colour_white ? perft_node<colour_white>(depth, 0, faults)
                                                : perft_node<colour_black>(depth, 0, faults);
}
