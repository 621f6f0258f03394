// The principal variation: the best line and the moves of the path being searched.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t pv_line_capacity = 101;

// How many of a line's first moves lie in it: plies stay below the capacity, yet
// nothing reads or copies past it all the same.
constexpr std::size_t pv_moves_within(std::size_t length) {
    return length < pv_line_capacity ? length : pv_line_capacity;
}

struct PV_line {
    std::int32_t move[pv_line_capacity];
    std::int32_t score_move;
    std::uint8_t length;
};

extern PV_line PV_best_point;
extern PV_line current_line;

void save_pv_line(std::uint8_t ply, std::int32_t score);
void copy_pv_line(PV_line& local);
void restore_pv_line(const PV_line& local);
