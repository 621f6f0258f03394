// Prints how many positions per second eval_position scores over a fixed set.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"
#include "eval/eval.h"

namespace {

// A mix of opening, middlegame and endgame boards with both sides to move, so the rate does not
// reflect a single kind of position.
const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "2r2rk1/1bqnbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 14",
    "8/5pk1/6p1/3P4/2P5/6PK/8/8 w - - 0 40",
    "6k1/5p2/4p1p1/3pP3/3P2P1/5K2/8/8 b - - 0 45",
};
constexpr int position_count = sizeof positions / sizeof positions[0];
constexpr int repeats = 200000;

// Boards are parsed once and kept here, which leaves text parsing out of the timed part.
Chess_board boards[position_count];

}  // namespace

// Builds the attack tables first, then sets up each position in the global board and saves a copy,
// and only then starts the clock.
int main() {
    init_attack_tables();
    for (int i = 0; i < position_count; ++i) {
        clear_board();
        parse_fen(std::string("position fen ") + positions[i]);
        count_material();
        boards[i] = bitboard;
    }
    // Summing and printing the results keeps the evaluations from being optimised away, and gives
    // a value to compare between runs.
    std::int64_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < position_count; ++i) {
        // One board copy is spread over 200000 evaluations, so it hardly affects the time.
        bitboard = boards[i];
        for (int r = 0; r < repeats; ++r) checksum += eval_position();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Ten positions times 200000 repeats make 2000000 evaluations.
    const double evaluated = static_cast<double>(position_count) * repeats;
    std::printf("eval_position: %.0f positions in %.3f s, %.0f positions per second (checksum %lld)\n", evaluated,
                seconds, evaluated / seconds, static_cast<long long>(checksum));
    return 0;
}
