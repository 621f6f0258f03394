// What the node, pruning and root searches need of each side to move, so that
// each of them is written once as a template on the colour. White maximises,
// black minimises; every score is from white's point of view.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/captures.h"
#include "board/king_attacked.h"
#include "board/make_unmake.h"
#include "board/quiet_moves.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/score.h"
#include "search/table.h"

struct Window {
    std::int32_t alpha;
    std::int32_t beta;
};

template <Colour C>
struct Search_side;

template <>
struct Search_side<colour_white> {
    static constexpr Colour them = colour_black;
    // +1 for the maximising side: sign * score grows as the side to move does better.
    static constexpr std::int32_t sign = 1;
    static bool better(std::int32_t a, std::int32_t b) { return a > b; }
    // The bound that a move of the side to move raises, and the one that cuts.
    static std::int32_t& own_bound(Window& w) { return w.alpha; }
    static std::int32_t& cut_bound(Window& w) { return w.beta; }
    static std::int32_t own_bound(const Window& w) { return w.alpha; }
    static std::int32_t cut_bound(const Window& w) { return w.beta; }
    // Window of width one just beyond the own bound / just short of the cut bound.
    static Window null_window_at(std::int32_t bound) { return {bound, bound + 1}; }
    static Window null_window_below(std::int32_t cut) { return {cut - 1, cut}; }
    // Everything beyond the own bound.
    static Window full_window_from(std::int32_t bound) { return {bound, score_infinity}; }

    static void generate_captures(Move_list& list) { generate_captures_white(list); }
    static void generate_quiet_moves(Move_list& list) { generate_quiet_moves_white(list); }
    static void make_move(Move_index i, std::uint8_t ply, const Move_list& list) {
        make_move_white(i, ply, list);
    }
    static void unmake_move(Move_index i, std::uint8_t ply, const Move_list& list) {
        unmake_move_white(i, ply, list);
    }
    static std::uint8_t own_king_attacked() { return white_king_attacked(); }
    static std::uint8_t enemy_king_attacked() { return black_king_attacked(); }
    static std::int32_t quiescence(std::int32_t alpha, std::int32_t beta, std::uint8_t ply,
                                   std::uint8_t pv_node) {
        return quiescence_white(alpha, beta, ply, pv_node);
    }
    static std::int32_t look_hash_score(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                                        std::uint8_t ply) {
        return hash_table.look_hash_score_white(alpha, beta, depth, ply);
    }
    static std::int32_t search(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                               std::uint8_t ply, std::int32_t kind, std::uint8_t pv_node,
                               std::uint8_t in_check, std::uint8_t after_null) {
        return search_white(alpha, beta, depth, ply, kind, pv_node, in_check, after_null);
    }
    static History_table& history() { return history_white; }
    static constexpr const char* root_value_error = "ERROR white value ";
};

template <>
struct Search_side<colour_black> {
    static constexpr Colour them = colour_white;
    static constexpr std::int32_t sign = -1;
    static bool better(std::int32_t a, std::int32_t b) { return a < b; }
    static std::int32_t& own_bound(Window& w) { return w.beta; }
    static std::int32_t& cut_bound(Window& w) { return w.alpha; }
    static std::int32_t own_bound(const Window& w) { return w.beta; }
    static std::int32_t cut_bound(const Window& w) { return w.alpha; }
    static Window null_window_at(std::int32_t bound) { return {bound - 1, bound}; }
    static Window null_window_below(std::int32_t cut) { return {cut, cut + 1}; }
    static Window full_window_from(std::int32_t bound) { return {-score_infinity, bound}; }

    static void generate_captures(Move_list& list) { generate_captures_black(list); }
    static void generate_quiet_moves(Move_list& list) { generate_quiet_moves_black(list); }
    static void make_move(Move_index i, std::uint8_t ply, const Move_list& list) {
        make_move_black(i, ply, list);
    }
    static void unmake_move(Move_index i, std::uint8_t ply, const Move_list& list) {
        unmake_move_black(i, ply, list);
    }
    static std::uint8_t own_king_attacked() { return black_king_attacked(); }
    static std::uint8_t enemy_king_attacked() { return white_king_attacked(); }
    static std::int32_t quiescence(std::int32_t alpha, std::int32_t beta, std::uint8_t ply,
                                   std::uint8_t pv_node) {
        return quiescence_black(alpha, beta, ply, pv_node);
    }
    static std::int32_t look_hash_score(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                                        std::uint8_t ply) {
        return hash_table.look_hash_score_black(alpha, beta, depth, ply);
    }
    static std::int32_t search(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                               std::uint8_t ply, std::int32_t kind, std::uint8_t pv_node,
                               std::uint8_t in_check, std::uint8_t after_null) {
        return search_black(alpha, beta, depth, ply, kind, pv_node, in_check, after_null);
    }
    static History_table& history() { return history_black; }
    static constexpr const char* root_value_error = "ERROR black value ";
};

// Score of the side to move when it is mated at this ply (white: 1000 * ply - 1000000).
template <Colour C>
constexpr std::int32_t mated_score(std::uint8_t ply) {
    return -Search_side<C>::sign * (score_mate - mate_ply_step * static_cast<std::int32_t>(ply));
}
