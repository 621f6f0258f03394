// Steps that let a node off the principal variation return before its moves:
// razoring, futility pruning and the null move with its verification search.
// Each returns the node's score, or score_none to let the node go on.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/keys.h"
#include "eval/eval.h"
#include "search/game_history.h"
#include "search/node_search.h"
#include "search/score.h"
#include "search/search_side.h"

extern const std::int32_t razor_margin[7];
extern const std::int32_t futility_margin[7];
extern std::uint8_t null_move_allowed;

// Razoring and futility are tried at shallow nodes that are neither PV nodes nor in check.
inline bool shallow_pruning_applies(std::int32_t remaining, std::uint8_t pv_node,
                                    std::uint8_t in_check) {
    return pv_node == 0 && in_check == 0 && remaining <= 4;
}

// Material far short of the cut bound: the quiescence search decides. When it does
// not cut, its value replaces the material balance for the futility test.
template <Colour C>
std::int32_t razoring(std::int32_t alpha, std::int32_t beta, std::int32_t remaining,
                      std::uint8_t ply, std::int32_t& balance) {
    using Ss = Search_side<C>;
    constexpr std::int32_t sign = Ss::sign;
    const Window window{alpha, beta};
    const std::int32_t cut = Ss::cut_bound(window);
    const std::int32_t mat = material_balance_white();
    balance = mat;
    if (sign * mat < sign * cut - razor_margin[remaining]) {
        const std::int32_t v = Ss::quiescence(alpha, beta, ply, 0);
        if (Ss::better(cut, v)) return v;
        balance = v;
    }
    return score_none;
}

// Balance far beyond the cut bound: the static evaluation decides.
template <Colour C>
std::int32_t futility_pruning(std::int32_t alpha, std::int32_t beta, std::int32_t remaining,
                              std::int32_t balance) {
    using Ss = Search_side<C>;
    constexpr std::int32_t sign = Ss::sign;
    const Window window{alpha, beta};
    const std::int32_t cut = Ss::cut_bound(window);
    if (sign * balance >= sign * cut + futility_margin[remaining]) {
        const std::int32_t s = material_balance_white() + eval_position();
        if (!Ss::better(cut, s)) return s;
    }
    return score_none;
}

inline bool null_move_applies(std::uint8_t depth, std::int32_t remaining,
                              std::int32_t kind_of_last_move, std::uint8_t pv_node,
                              std::uint8_t in_check, std::uint8_t after_null) {
    return null_move_allowed == 1 && after_null == 0 && depth > 3 && remaining > 1 &&
           pv_node == 0 && kind_of_last_move != move_capture && in_check == 0;
}

// The side to move passes; if a reduced search still reaches the cut bound (verified
// by a shallower search of the real position when much depth remains), the node
// returns the cut bound itself. The board, the key and nodes are put back.
template <Colour C>
std::int32_t null_move_pruning(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                               std::uint8_t ply, std::int32_t kind_of_last_move,
                               std::uint64_t saved_key) {
    using Ss = Search_side<C>;
    const Window window{alpha, beta};
    const std::int32_t cut = Ss::cut_bound(window);
    const std::int32_t own = Ss::own_bound(window);
    const std::int32_t remaining = static_cast<std::int32_t>(depth) - ply;

    const std::uint8_t kept_yes = bitboard.taking_passage_yes;
    const std::uint8_t kept_x = bitboard.taking_passage_x;
    const std::uint8_t kept_y = bitboard.taking_passage_y;
    const std::uint64_t kept_nodes = nodes;
    if (kept_yes != 0) bitboard.hash_key ^= taking_passage_term(kept_x, kept_y);
    bitboard.hash_key ^= zobrist_colour_move;
    bitboard.colour_move ^= 1;
    bitboard.taking_passage_yes = 0;
    bitboard.taking_passage_x = 0;
    bitboard.taking_passage_y = 0;
    search_hash_path[ply + 1] = bitboard.hash_key;

    const Window child = Ss::null_window_at(own);
    const std::int32_t v =
        Search_side<Ss::them>::search(child.alpha, child.beta, static_cast<std::uint8_t>(depth - 3),
                                      static_cast<std::uint8_t>(ply + 1), kind_of_last_move, 0, 0, 1);

    nodes = kept_nodes;
    bitboard.taking_passage_x = kept_x;
    bitboard.taking_passage_y = kept_y;
    bitboard.taking_passage_yes = kept_yes;
    bitboard.colour_move ^= 1;
    bitboard.hash_key = saved_key;

    if (Ss::better(cut, v)) return score_none;
    if (remaining > 5) {
        const Window verify = Ss::null_window_below(cut);
        const std::int32_t u = Ss::search(verify.alpha, verify.beta,
                                          static_cast<std::uint8_t>(depth - 5), ply,
                                          kind_of_last_move, 0, 0, 1);
        if (Ss::better(cut, u)) return score_none;
    }
    return cut;  // score_none itself when the bound is score_none: the node goes on
}
