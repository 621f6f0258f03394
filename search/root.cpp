/*
 * Runs one iteration of the search from the root position and leaves the chosen move in best_from
 * and best_to and its line in PV_best_point. Each legal move is made, searched through the other
 * side's node search and taken back, and progress is printed after each one. If a stop arrives
 * midway, the best move found so far in this iteration stands; if there is none, an earlier line
 * or the first legal move does.
 */
#include "search/root.h"

#include <iostream>

#include "board/keys.h"
#include "board/self_test.h"
#include "search/game_history.h"
#include "search/node_search.h"
#include "search/poll.h"
#include "search/pruning.h"
#include "search/pv.h"
#include "search/root_info.h"
#include "search/search_side.h"
#include "search/table.h"

// Grows by one for each legal root move; root_search does not reset it.
std::uint64_t root_moves;
std::uint8_t best_from;
std::uint8_t best_to;

namespace {

template <Colour C>
std::int32_t root_search(std::uint8_t depth) {
    using Ss = Search_side<C>;
    using Child = Search_side<Ss::them>;

    const std::uint64_t saved_key = bitboard.hash_key;
    // Returns before anything is changed, so the previous best move and line remain.
    if (stop_search != 0) return 0;

    Move_list list;
    Ss::generate_captures(list);
    Ss::generate_quiet_moves(list);
    sort_moves(list, 0, list.end_captures);
    sort_moves(list, list.end_captures, list.end_moves);
    hash_table.look_hash_move(list);

    Board_test_copy test;
    copy_test_bitboard(test);
    null_move_allowed = 1;
    // The line of the previous iteration, kept in case a stop cuts short every root move.
    const PV_line entry_line = PV_best_point;

    std::int32_t best = -Ss::sign * score_infinity;
    Move_index best_index = 0;
    bool raised = false;
    bool any = false;
    Move_word first_legal = 0;
    PV_line local_line;

    for (Move_index i = 0; i < list.end_moves; ++i) {
        Ss::make_move(i, 0, list);
        if (Ss::own_king_attacked() != 0) {
            Ss::unmake_move(i, 0, list);
            continue;
        }
        ++root_moves;
        const Move_word move = list.move[i];
        if (!any) first_legal = move;
        const std::uint8_t check = Ss::enemy_king_attacked() != 0 ? 1 : 0;
        const std::uint8_t new_depth = static_cast<std::uint8_t>(depth + check);
        const Undo_state before = undo_state[0];
        current_line.move[0] = move;
        update_hash_key(i, list, before);
        search_hash_path[1] = bitboard.hash_key;
        const std::int32_t kind = move_kind(move);

        // The root has no cut bound, so only the side's own bound follows best and no move ends
        // the loop early.
        const Window full = Ss::full_window_from(best);
        std::int32_t v = 0;
        if (i == 0) {
            v = Child::search(full.alpha, full.beta, new_depth, 1, kind, 1, check, 0);
        } else {
            const Window narrow = Ss::null_window_at(best);
            bool settled = false;
            // At depth 3 a quiet move that gives no check is first searched to depth 2; it is
            // searched to depth 3 only if it beats best.
            if (kind == move_quiet && check == 0 && new_depth > 2) {
                v = Child::search(narrow.alpha, narrow.beta, static_cast<std::uint8_t>(new_depth - 1),
                                  1, move_quiet, 0, 0, 0);
                settled = !Ss::better(v, best);
            }
            if (!settled) {
                v = Child::search(narrow.alpha, narrow.beta, new_depth, 1, kind, 0, check, 0);
                // A null window result that beats best is not yet an exact score, so the move is
                // searched again with the open window.
                if (Ss::better(v, best)) {
                    v = Child::search(full.alpha, full.beta, new_depth, 1, kind, 1, check, 0);
                }
            }
        }

        Ss::unmake_move(i, 0, list);
        bitboard.hash_key = saved_key;

        // Once a stop is requested the white nodes return 0 unsearched: such a score
        // must not make a move best.
        if (stop_search == 0 && Ss::better(v, best)) {
            best_index = i;
            best_from = from_square(move);
            best_to = to_square(move);
            copy_pv_line(local_line);
            // The line left by the child should carry the score it returned. A mismatch is only
            // reported; the move is taken all the same.
            if (v != PV_best_point.score_move) std::cout << Ss::root_value_error << "\n";
            raised = true;
            best = v;
        }
        if (stop_search == 0) {
            print_root_info(C == colour_white ? 1 : 0, local_line, root_moves, depth, best);
        }
        any = true;
    }

    test_bitboard(test);

    if (any) {
        if (!raised) {
            // A stop came before any root move was searched to its end: the previous
            // iteration's line stands, and in the first iteration the first legal move.
            if (depth > 1) {
                // best_from and best_to need no restoring: they change only together with raised.
                restore_pv_line(entry_line);
                return entry_line.score_move;
            }
            // save_pv_line copies from current_line, where the loop has left the last legal move
            // it tried, so the first one is put back before the call.
            current_line.move[0] = first_legal;
            save_pv_line(1, 0);
            best_from = from_square(first_legal);
            best_to = to_square(first_legal);
            return 0;
        }
        // Moves searched after the best one may have overwritten PV_best_point.
        restore_pv_line(local_line);
        hash_table.save_best_hash_move(best_index, bitboard.hash_key, list, best,
                                       type_not_improved, 0, depth);
        return best;
    }

    // No legal move: mate if the king is attacked, otherwise stalemate with score 0. The line
    // saved is empty.
    const std::int32_t v = Ss::own_king_attacked() != 0 ? -Ss::sign * score_mate : 0;
    save_pv_line(0, v);
    return v;
}

}  // namespace

std::int32_t root_search_white(std::uint8_t depth) { return root_search<colour_white>(depth); }

std::int32_t root_search_black(std::uint8_t depth) { return root_search<colour_black>(depth); }
