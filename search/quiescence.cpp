#include "search/quiescence.h"

#include <cstdint>

#include "board/board.h"
#include "board/colour_traits.h"
#include "eval/eval.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/score.h"
#include "search/search_side.h"

namespace {

// Delta pruning: the deeper the stand-pat score lies outside the bound, the more
// enemy piece classes are hidden from the capture generator (cumulatively).
// A level's margin is the value of its class plus 200: 300, 623, 850, 1468.
struct Hiding_level {
    Piece_code first;
    Piece_code last;
};
constexpr Hiding_level hiding_levels[] = {
    {piece_pawn, piece_pawn},
    {piece_knight, piece_bishop},
    {piece_rook, piece_rook},
    {piece_queen, piece_queen},
};
constexpr std::int32_t delta_margin_extra = 200;

// White raises alpha and cuts at beta; black lowers beta and cuts at alpha.
template <Colour C>
std::int32_t quiescence(std::int32_t alpha, std::int32_t beta, std::uint8_t ply, std::uint8_t pv_node) {
    using Ss = Search_side<C>;
    using Sd = Side<C>;
    using Child = Search_side<Ss::them>;
    Window window{alpha, beta};
    std::int32_t& bound = Ss::own_bound(window);
    const std::int32_t cut = Ss::cut_bound(window);

    // A stopped search unwinds without looking further; its scores are not used.
    if (stop_search != 0) return 0;

    const std::int32_t stand = eval_position() + material_balance_white();

    std::uint8_t raised = 0;
    if (Ss::better(stand, bound)) {
        if (!Ss::better(cut, stand)) return stand;
        bound = stand;
        raised = 1;
    }

    // The per-ply arrays end here: the last frame makes no move.
    if (ply >= max_ply) {
        if (raised && pv_node) save_pv_line(ply, stand);
        return stand;
    }

    const Square_set saved_enemy = Sd::enemy_all();
    std::int32_t best = stand;
    for (const Hiding_level& level : hiding_levels) {
        const std::int32_t margin = piece_value[level.first] + delta_margin_extra;
        // Wide arithmetic: the bound may lie anywhere.
        const std::int64_t limit = static_cast<std::int64_t>(bound) - Ss::sign * margin;
        if (Ss::sign * (limit - stand) <= 0) break;  // stand not strictly beyond the limit
        for (Piece_code p = level.first; p <= level.last; ++p) Sd::enemy_all() ^= Sd::enemy_piece()[p];
        best = stand + Ss::sign * margin;
    }

    Move_list list;
    Ss::generate_captures(list);
    const Move_index n = list.end_captures;
    count_quiescence_work(n);  // each capture listed is an entry to come
    if (n > 0) sort_moves(list, 0, n);
    Sd::enemy_all() = saved_enemy;

    PV_line local;
    for (Move_index i = 0; i < n; ++i) {
        Ss::make_move(i, ply, list);
        if (pv_node) current_line.move[ply] = list.move[i];
        if (captured_piece(list.move[i]) == piece_king) {
            const std::int32_t score = mated_score<Ss::them>(ply);  // the king's side is mated here
            Ss::unmake_move(i, ply, list);
            if (pv_node) save_pv_line(ply, score);
            return score;
        }
        const std::int32_t v =
            Child::quiescence(window.alpha, window.beta, static_cast<std::uint8_t>(ply + 1), pv_node);
        Ss::unmake_move(i, ply, list);
        if (Ss::better(v, best)) {
            if (Ss::better(v, bound)) {
                if (!Ss::better(cut, v)) return v;
                if (pv_node) copy_pv_line(local);
                raised = 1;
                bound = v;
            }
            best = v;
        }
    }

    if (raised && best == stand) {
        if (pv_node) save_pv_line(ply, stand);
        return stand;
    }
    if (raised && pv_node) restore_pv_line(local);
    return best;
}

}  // namespace

std::int32_t quiescence_white(std::int32_t alpha, std::int32_t beta, std::uint8_t ply, std::uint8_t pv_node) {
    return quiescence<colour_white>(alpha, beta, ply, pv_node);
}

std::int32_t quiescence_black(std::int32_t alpha, std::int32_t beta, std::uint8_t ply, std::uint8_t pv_node) {
    return quiescence<colour_black>(alpha, beta, ply, pv_node);
}
