// Geometry tables, slider attack tables and bit helpers.
#pragma once

#include <cstddef>

#include "board/board.h"

extern Square_set square_bit[64];
extern Square_set ray_north[64], ray_south[64], ray_east[64], ray_west[64];
extern Square_set ray_north_east[64], ray_north_west[64], ray_south_east[64], ray_south_west[64];
extern Square_set bishop_mask[64], rook_mask[64];
// A slider's table index: the masked occupancy times the square's multiplier,
// shifted down by its shift; the table holds one slot for each index.
constexpr unsigned bishop_shift = 55, rook_shift = 52;
extern const std::uint64_t bishop_magic[64], rook_magic[64];
extern Square_set bishop_attacks[64][std::size_t{1} << (64 - bishop_shift)];
extern Square_set rook_attacks[64][std::size_t{1} << (64 - rook_shift)];
extern Square_set knight_attacks[64], king_attacks[64], king_zone[64];
// A pawn on its own first rank or on its last rank captures nothing, so the
// entries of ranks 1 and 8 are empty; the full 64 keep set-up boards in bounds.
extern Square_set pawn_captures_white[64], pawn_captures_black[64];
extern std::int32_t debruijn_index[64];

constexpr std::uint64_t debruijn_multiplier = 0x03f79d71b4cb0a89ULL;

// Fills every table of this file; run once before the first command (later
// calls return at once).
void init_attack_tables();

inline int bit_scan_forward(Square_set set) {
    return debruijn_index[((set & (0 - set)) * debruijn_multiplier) >> 58];
}

int bit_scan_reverse(Square_set set);

inline int pop_count(Square_set set) {
    Square_set x = set - ((set >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

inline Square_set bishop_attacks_from(std::uint8_t square, Square_set occupancy) {
    const std::uint64_t index = ((occupancy & bishop_mask[square]) * bishop_magic[square]) >> bishop_shift;
    return bishop_attacks[square][index];
}

inline Square_set rook_attacks_from(std::uint8_t square, Square_set occupancy) {
    const std::uint64_t index = ((occupancy & rook_mask[square]) * rook_magic[square]) >> rook_shift;
    return rook_attacks[square][index];
}

inline Square_set queen_attacks_from(std::uint8_t square, Square_set occupancy) {
    return bishop_attacks_from(square, occupancy) | rook_attacks_from(square, occupancy);
}
