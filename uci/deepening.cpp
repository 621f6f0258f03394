/*
 * Runs one search command by searching the root at depth 1, 2, 3 and so on until a limit is met,
 * then prints the best move. prepare_search must come first, since it recomputes the material and
 * key that later serve as reference values. After each iteration the board is compared with those
 * values, an info line is written and stop_after_iteration decides whether to go deeper. Results
 * arrive through globals, chiefly PV_best_point, the node counters and stop_search.
 */
#include "uci/deepening.h"

#include <algorithm>
#include <iostream>

#include "board/board.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "platform/platform.h"
#include "search/game_history.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/score.h"
#include "search/table.h"

std::uint64_t nodes_previous;
std::uint64_t nodes_iteration;

namespace {

// Truncates toward zero, saturating at the 32-bit limits instead of overflowing.
std::int32_t to_int32(double value) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. An infinite rate, from a positive count over zero seconds, becomes INT32_MAX.
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// The search must leave the board as it found it; a differing key is reported on the output, but
// the engine carries on.
void check_key(std::uint64_t test_hash) {
    if (bitboard.hash_key != test_hash) {
        std::cout << "\n" << "ERROR HESH Test_Deepening(in Iterative_Deepening) " << "\n";
    }
}

}  // namespace

bool print_iteration_info(std::uint8_t depth, std::int32_t score, double elapsed,
                          std::uint64_t total) {
    const int length = PV_best_point.length;
    std::cout << "info " << " nps " << to_int32(static_cast<double>(total) / elapsed);
    std::cout << " depth " << static_cast<int>(depth);
    std::cout << " seldepth " << length;
    // Scores are kept from White's side and printed from the mover's: -120 with Black to move
    // appears as "cp 120".
    const std::int32_t own = bitboard.colour_move == colour_white ? score : -score;
    bool mate = true;
    if (own > mate_score_limit) {
        std::cout << " score mate " << length;
    } else if (own < -mate_score_limit) {
        std::cout << " score mate " << -length;
    } else {
        std::cout << " score cp " << own;
        mate = false;
    }
    // Only the low 32 bits of the count are printed, as a signed number.
    std::cout << " nodes " << static_cast<std::int32_t>(static_cast<std::uint32_t>(nodes_iteration));
    std::cout << " pv ";
    const std::size_t shown = pv_moves_within(PV_best_point.length);
    for (std::size_t i = 0; i < shown; ++i) {
        print_move(PV_best_point.move[i]);
        std::cout << " ";
    }
    std::cout << "\n";
    return mate;
}

bool stop_after_iteration(std::uint8_t& depth, std::uint8_t max_depth, double time_budget,
                          double elapsed, bool mate_reported) {
    // elapsed covers the last iteration alone, not the whole search, and -1.0 means no budget.
    // Depths 1 to 3 never stop here, so even a tiny budget lets depth 4 start unless another
    // condition ends the search.
    if (time_budget != -1.0 && elapsed > time_budget && depth > 3) return true;
    // The limits below are tested against the next depth: with max_depth 5, finishing depth 5
    // makes it 6 and stops. A max_depth above 50 still ends when depth reaches 51.
    depth = static_cast<std::uint8_t>(depth + 1);
    if (depth > max_depth) return true;
    if (mate_reported) return true;
    if (depth == max_search_depth + 1) return true;
    return stop_search != 0;
}

void print_bestmove(std::uint64_t test_hash) {
    const Move_word best = PV_best_point.move[0];
    std::cout << "bestmove ";
    print_move(best);
    std::cout << "\n";
    check_key(test_hash);
    // best_from and best_to are kept apart from the principal variation, so this cross-checks that
    // both name the same move.
    if (best_from != from_square(best)) std::cout << "ERROR from(in Iterative_Deepening)" << "\n";
    if (best_to != to_square(best)) std::cout << "ERROR to(in Iterative_Deepening)" << "\n";
}

void prepare_search() {
    hash_table.step_age();
    count_material();
    // The key has to be recomputed before it is stored as the root entry of the path.
    bitboard.hash_key = compute_hash_key();
    search_hash_path[0] = bitboard.hash_key;
    // Each later ply is preset to its own index, so no two of these entries are equal. The loop
    // includes max_ply, as do the killer fills below.
    for (std::uint64_t i = 1; i <= max_ply; ++i) search_hash_path[i] = i;
    poll_counter = 0;
    poll_counter_at_quiescence_poll = 0;
    quiescence_work = 0;
    // A stop left over from an earlier search would otherwise end this one after its first
    // iteration.
    stop_search = 0;
    std::fill(&history_white[0][0], &history_white[0][0] + 7 * 64, 0);
    std::fill(&history_black[0][0], &history_black[0][0] + 7 * 64, 0);
    std::fill(killer_1, killer_1 + max_ply + 1, 0);
    std::fill(killer_2, killer_2 + max_ply + 1, 0);
}

void iterative_deepening(std::uint8_t max_depth, double time_budget) {
    prepare_search();
    // Both references are taken after prepare_search, which may change the stored material and
    // key.
    const std::int32_t test_eval = material_balance_white();
    const std::uint64_t test_hash = bitboard.hash_key;

    if (max_depth != 0) {
        std::uint64_t previous_total = 0;
        std::uint8_t depth = 1;
        for (;;) {
            nodes_previous = previous_total;
            nodes = 0;
            root_moves = 0;
            // Restarting the clock here makes elapsed, and so the budget test, apply to one
            // iteration.
            clock_iteration_start = platform_clock();
            const std::int32_t score = bitboard.colour_move == colour_white ? root_search_white(depth)
                                                                            : root_search_black(depth);
            const double elapsed = clock_seconds_since(clock_iteration_start, platform_clock());
            const std::uint64_t total = nodes + root_moves;
            nodes_iteration = total - nodes_previous;
            previous_total = total;

            if (test_eval != material_balance_white()) {
                std::cout << "ERROR test_eval != bitboard->eval(in Iterative_Deepening)" << "\n";
            }
            check_key(test_hash);
            const bool mate = print_iteration_info(depth, score, elapsed, total);
            if (stop_after_iteration(depth, max_depth, time_budget, elapsed, mate)) break;
        }
    }
    print_bestmove(test_hash);
}
