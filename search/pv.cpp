/*
 * Keeps the best line in the shared PV_best_point, which nodes copy aside and put back around the
 * search of sibling moves. A saved line starts at the root, because it takes the first ply moves
 * of current_line.
 */
#include "search/pv.h"

#include <cstring>

PV_line PV_best_point;
PV_line current_line;

namespace {

void copy_moves(std::int32_t* to, const std::int32_t* from, std::uint8_t count) {
    std::memcpy(to, from, pv_moves_within(count) * sizeof(std::int32_t));
}

}  // namespace

// Entries of current_line below ply must be set before this call.
void save_pv_line(std::uint8_t ply, std::int32_t score) {
    copy_moves(PV_best_point.move, current_line.move, ply);
    PV_best_point.score_move = score;
    PV_best_point.length = ply;
}

void copy_pv_line(PV_line& local) {
    copy_moves(local.move, PV_best_point.move, PV_best_point.length);
    local.score_move = PV_best_point.score_move;
    local.length = PV_best_point.length;
}

void restore_pv_line(const PV_line& local) {
    copy_moves(PV_best_point.move, local.move, local.length);
    PV_best_point.score_move = local.score_move;
    PV_best_point.length = local.length;
}
