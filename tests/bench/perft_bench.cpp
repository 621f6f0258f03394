// Perft benchmark: leaf counts of well-known positions with the time taken.
// Usage: perft_bench [extra depth]  (adds to every position's depth; default 0)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "perft.h"

namespace {

// One row of the benchmark: a position, the depth searched by default and the leaf count expected
// there.
struct Bench_case {
    const char* name;
    const char* fen;
    unsigned depth;
    std::uint64_t leaves;  // published count at that depth, 0 if not listed here
};

const Bench_case cases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6, 119060324},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5, 193690690},
    {"suite position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 7, 178633661},
    {"suite position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 5, 15833292},
    {"suite position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 5, 89941194},
    {"suite position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 5, 164075551},
};

}  // namespace

// Runs every position, prints a row for each and a total, and returns 1 if a count differs from
// its published value, so a script can use the exit status.
int main(int argc, char** argv) {
    // A missing or non-numeric argument gives 0, which keeps the default depths and the comparison
    // with published counts.
    const int extra = argc > 1 ? std::atoi(argv[1]) : 0;
    std::uint64_t total = 0;
    double total_seconds = 0;
    bool all_match = true;
    std::printf("%-18s %5s %12s %9s %14s %s\n", "position", "depth", "leaves", "seconds", "leaves/second",
                "published");
    for (const auto& c : cases) {
        // The sum is made in signed numbers so that a negative extra can lower the depth: 6 with
        // -1 gives 5.
        const unsigned depth = static_cast<unsigned>(static_cast<int>(c.depth) + extra);
        // The position is set up before the clock starts, so only perft is timed.
        set_up_position(c.fen);
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t leaves = perft(depth);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Published counts hold for the listed depth only, so any non-zero extra prints a dash and
        // cannot fail the run.
        const char* verdict = extra ? "-" : leaves == c.leaves ? "match" : "MISMATCH";
        if (!extra && leaves != c.leaves) all_match = false;
        // A run too short for the clock to measure shows a rate of 0 instead of dividing by zero.
        std::printf("%-18s %5u %12llu %9.3f %14.0f %s\n", c.name, depth,
                    static_cast<unsigned long long>(leaves), seconds, seconds > 0 ? leaves / seconds : 0.0,
                    verdict);
        total += leaves;
        total_seconds += seconds;
    }
    // The overall rate is total leaves over total seconds, so long runs weigh more than in an
    // average of the rows.
    std::printf("%-18s %5s %12llu %9.3f %14.0f\n", "total", "", static_cast<unsigned long long>(total),
                total_seconds, total_seconds > 0 ? total / total_seconds : 0.0);
    return all_match ? 0 : 1;
}
