/*
 * Scores a position by recursive alpha-beta, with one template instance for each side, the two
 * calling each other through Search_side. A node first tries to return early: at a stop, at the
 * horizon, on a repetition or, off the principal variation, by a table score or pruning. Otherwise
 * it orders its moves, searches them and stores the result in hash_table. Depth counts from the
 * root, so the plies left are depth minus ply. search_hash_path[ply] and bitboard.hash_key must
 * already describe the position when a node is entered.
 */
#include "search/node_search.h"

#include "board/keys.h"
#include "search/game_history.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pruning.h"
#include "search/pv.h"
#include "search/search_side.h"
#include "search/table.h"

// Counts legal moves made in search_node. null_move_pruning puts it back after its null search, so
// that subtree does not count.
std::uint64_t nodes;

bool is_repetition(std::uint8_t ply) {
    const std::uint64_t key = search_hash_path[ply];
    if (ply >= 4) {
        // Two plies cannot bring a position back, so the scan starts four back; steps of two keep
        // the side to move. Ply 7 compares entries 3 and 1.
        for (int i = ply - 4; i >= 0; i -= 2) {
            if (search_hash_path[i] == key) return true;
        }
        return false;
    }
    // With game_ply 10 and ply 1 this reads entries 7, 5, 3 and 1. Early in a game the start is
    // negative and nothing is compared.
    for (int i = game_ply + ply - 4; i >= 0; i -= 2) {
        if (game_hash_history[i] == key) return true;
    }
    return false;
}

namespace {

// Alpha-beta with fail-soft results; window.alpha / window.beta follow the
// maximising (white) or minimising (black) side through Search_side.
template <Colour C>
std::int32_t search_node(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                         std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                         std::uint8_t in_check, std::uint8_t after_null) {
    using Ss = Search_side<C>;
    using Child = Search_side<Ss::them>;

    // A black node tests no stop flag itself; its white children return 0 at once.
    if (C == colour_white) {
        if (stop_search != 0) return 0;
        poll_input();
    }

    if (depth <= ply || ply >= node_ply_limit) return Ss::quiescence(alpha, beta, ply, pv_node);

    // Must come before the table lookup: the key does not tell by which path the position was
    // reached.
    if (is_repetition(ply)) {
        if (pv_node != 0) save_pv_line(ply, 0);
        return 0;
    }

    const std::uint64_t saved_key = bitboard.hash_key;
    const std::int32_t remaining = static_cast<std::int32_t>(depth) - ply;

    if (pv_node == 0) {
        const std::int32_t stored = Ss::look_hash_score(alpha, beta, depth, ply);
        if (stored != score_none) return stored;

        if (shallow_pruning_applies(remaining, pv_node, in_check)) {
            std::int32_t balance = 0;
            std::int32_t v = razoring<C>(alpha, beta, remaining, ply, balance);
            if (v != score_none) return v;
            v = futility_pruning<C>(alpha, beta, remaining, balance);
            if (v != score_none) return v;
        }
        if (null_move_applies(depth, remaining, kind_of_last_move, pv_node, in_check, after_null)) {
            const std::int32_t v =
                null_move_pruning<C>(alpha, beta, depth, ply, kind_of_last_move, saved_key);
            if (v != score_none) return v;
        }
    }

    Move_list list;
    Ss::generate_captures(list);
    Ss::generate_quiet_moves(list);
    // Sorting the two ranges apart keeps captures ahead of quiet moves whatever their keys.
    // Killers go in after the sort, which would otherwise move them again.
    sort_moves(list, 0, list.end_captures);
    sort_moves(list, list.end_captures, list.end_moves);
    put_killers_first(list, killer_1[ply], killer_2[ply], list.end_captures);
    hash_table.look_hash_move(list);

    Window window{alpha, beta};
    // A reference into window, so raising bound below also narrows the window that later children
    // receive.
    std::int32_t& bound = Ss::own_bound(window);
    const std::int32_t& cut = Ss::cut_bound(window);
    std::int32_t best = -Ss::sign * score_infinity;
    Move_index best_index = 0;
    Move_index raised_index = 0;
    bool raised = false;
    bool any_legal = false;
    PV_line local_line;
    const std::uint8_t child_ply = static_cast<std::uint8_t>(ply + 1);

    for (Move_index i = 0; i < list.end_moves; ++i) {
        Ss::make_move(i, ply, list);
        if (Ss::own_king_attacked() != 0) {
            Ss::unmake_move(i, ply, list);
            continue;
        }
        any_legal = true;
        ++nodes;
        const Move_word move = list.move[i];
        const std::uint8_t check = Ss::enemy_king_attacked() != 0 ? 1 : 0;
        // A check extends the path by one ply: from depth 6 at ply 4 the child gets depth 7 at ply
        // 5, so 2 plies remain as before.
        const std::uint8_t child_depth = static_cast<std::uint8_t>(depth + check);
        const std::int32_t kind = move_kind(move);
        if (pv_node != 0) current_line.move[ply] = move;
        const Undo_state before = undo_state[ply];
        update_hash_key(i, list, before);
        // The child's repetition test reads this entry, so it is written before any search call.
        search_hash_path[child_ply] = bitboard.hash_key;

        std::int32_t v = 0;
        // This tests the list index: if entry 0 is illegal, the next move starts with a null
        // window like the others.
        if (pv_node != 0 && i == 0) {
            v = Child::search(window.alpha, window.beta, child_depth, child_ply, kind, 1, check,
                              after_null);
        } else {
            const Window narrow = Ss::null_window_at(bound);
            bool settled = false;
            // Late quiet moves are tried one ply shallower first. At depth 6 and ply 3 the child
            // gets depth 5 at ply 4, leaving 1 ply instead of 2. Only a score better than bound
            // leads to the search at full depth.
            if (i > 0 && kind == move_quiet && check == 0 && move != killer_1[ply] &&
                move != killer_2[ply] && child_depth - ply > 2) {
                v = Child::search(narrow.alpha, narrow.beta,
                                  static_cast<std::uint8_t>(child_depth - 1), child_ply,
                                  move_quiet, 0, 0, after_null);
                settled = !Ss::better(v, bound);
            }
            if (!settled) {
                v = Child::search(narrow.alpha, narrow.beta, child_depth, child_ply, kind, 0,
                                  check, after_null);
                // A null window only shows on which side of bound the score lies, so a PV node
                // searches again for the exact value. A score outside the window needs none.
                if (pv_node != 0 && window.alpha < v && v < window.beta) {
                    v = Child::search(window.alpha, window.beta, child_depth, child_ply, kind, 1,
                                      check, after_null);
                }
            }
        }

        Ss::unmake_move(i, ply, list);
        bitboard.hash_key = saved_key;

        if (Ss::better(v, best)) {
            if (Ss::better(v, bound)) {
                if (!Ss::better(cut, v)) {
                    if (kind != move_capture) {
                        update_killers_and_history(move, ply, static_cast<std::uint8_t>(remaining),
                                                   Ss::history());
                    }
                    hash_table.save_best_hash_move(i, saved_key, list, v, type_cutoff, ply, depth);
                    return v;
                }
                bound = v;
                raised_index = i;
                raised = true;
                // PV_best_point is shared and later siblings may overwrite it, so the line is kept
                // here until the loop ends.
                if (pv_node != 0) copy_pv_line(local_line);
            }
            best = v;
            best_index = i;
        }
    }

    if (!any_legal) {
        const std::int32_t v = Ss::own_king_attacked() != 0 ? mated_score<C>(ply) : 0;
        if (pv_node != 0) save_pv_line(ply, v);
        return v;
    }
    if (raised) {
        if (pv_node != 0) restore_pv_line(local_line);
        hash_table.save_best_hash_move(raised_index, saved_key, list, bound, type_exact, ply,
                                       depth);
        return best;
    }
    // No move beat bound. The best of them is stored all the same, with a type that marks the
    // score as not exact.
    hash_table.save_best_hash_move(best_index, saved_key, list, best, type_not_improved, ply,
                                   depth);
    return best;
}

}  // namespace

std::int32_t search_white(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null) {
    return search_node<colour_white>(alpha, beta, depth, ply, kind_of_last_move, pv_node, in_check,
                                     after_null);
}

std::int32_t search_black(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                          std::uint8_t ply, std::int32_t kind_of_last_move, std::uint8_t pv_node,
                          std::uint8_t in_check, std::uint8_t after_null) {
    return search_node<colour_black>(alpha, beta, depth, ply, kind_of_last_move, pv_node, in_check,
                                     after_null);
}
