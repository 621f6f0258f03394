#include <gtest/gtest.h>

#include <cstdint>

#include "perft.h"

namespace {

struct Perft_case {
    const char* name;
    const char* fen;
    unsigned depth;
    std::uint64_t leaves;
};

// Published leaf counts. Every make is also checked against the key from
// scratch and every unmake against the board before the make.
TEST(Perft, PublishedCountsWithKeyAndBoardChecks) {
    const Perft_case cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 4, 197281},
        {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
        {"suite position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
        {"suite position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
        {"suite position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -", 4,
         422333},
        {"suite position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3, 62379},
        {"suite position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3, 89890},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_up_position(c.fen);
        Perft_faults faults;
        EXPECT_EQ(perft(c.depth, &faults), c.leaves);
        EXPECT_EQ(faults.board, 0u);
        EXPECT_EQ(faults.key, 0u);
    }
}

// The depths the published tables are best known by, counted without the
// per-move checks to keep the run short.
TEST(Perft, PublishedCountsAtDepth) {
    const Perft_case cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4865609},
        {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
        {"suite position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 4, 2103487},
        {"suite position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 4,
         3894594},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_up_position(c.fen);
        EXPECT_EQ(perft(c.depth), c.leaves);
    }
}

}  // namespace
