// The principal variation: the best line and the moves of the path being searched.
#pragma once

#include <cstdint>

struct PV_line {
    std::int32_t move[101];
    std::int32_t score_move;
    std::uint8_t length;
};

extern PV_line PV_best_point;
extern PV_line current_line;

void save_pv_line(std::uint8_t ply, std::int32_t score);
void copy_pv_line(PV_line& local);
void restore_pv_line(const PV_line& local);
