/*
 * Writes one progress line to standard output for each call, made up of depth, line length, score,
 * node count and the moves of the best line. The score comes in from white's point of view and is
 * turned to the side to move before printing. The last score and depth are kept in two globals, so
 * a repeat of both gives just a line break. The moves are printed only when the line's own score
 * agrees in size with the reported one; otherwise an error block takes their place.
 */
#include "search/root_info.h"

#include <iostream>

#include "board/move_text.h"
#include "search/score.h"

std::int32_t last_info_score = 0;
std::uint8_t last_info_depth = 0;

namespace {

// The low 32 bits of the square; equal for a score and its negation.
std::uint32_t wrapped_square(std::int32_t value) {
    // The multiplication is unsigned because a mate score near 1000000 squares to about 10^12,
    // which would overflow a signed 32-bit product.
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    return v * v;
}

// Subtracts in unsigned arithmetic, so even the smallest 32-bit value has a defined result:
// itself.
std::int32_t negated(std::int32_t value) {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
}

}  // namespace

void print_root_info(std::uint8_t white_to_move, const PV_line& pv, std::uint64_t root_moves,
                     std::uint8_t depth, std::int32_t score) {
    // An equal score at a new depth still gets its full line, after an empty one.
    if (score == last_info_score) {
        std::cout << "\n";
        if (depth == last_info_depth) {
            std::cout.flush();
            return;
        }
    }
    last_info_score = score;
    last_info_depth = depth;

    const int length = pv.length;
    std::cout << "info " << " depth " << static_cast<int>(depth) << " seldepth " << length;

    // With black to move, a score of -50 is printed as cp 50.
    const std::int32_t s = white_to_move == 1 ? score : negated(score);
    // A mate at ply 3 scores 1000000 - 3000 = 997000, well above the limit of 900000.
    if (s > mate_score_limit)
        std::cout << " score mate " << length;
    else if (s < -mate_score_limit)
        std::cout << " score mate " << -length;
    else
        std::cout << " score cp " << s;

    std::cout << " nodes " << static_cast<std::int32_t>(static_cast<std::uint32_t>(root_moves));

    if (wrapped_square(score) == wrapped_square(pv.score_move)) {
        std::cout << " pv ";
        const std::size_t count = pv_moves_within(pv.length);
        for (std::size_t i = 0; i < count; ++i) {
            print_root_info_move(pv.move[i]);
            std::cout << " ";
        }
    } else {
        std::cout << "\n" << "ERROR LINE " << "\n"
                  << " value = " << score << "\n"
                  << " PV_best_point.score_move = " << pv.score_move << "\n"
                  << "**********************" << "\n"
                  << "  " << "\n";
    }
    std::cout << "\n";
    std::cout.flush();
}
