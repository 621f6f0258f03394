#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/quiescence.h"
#include "search/score.h"
#include "search_setup.h"

namespace {

// The stand-pat score of a position: evaluation plus material.
std::int32_t stand_of(const std::string& fen) {
    set_up_search(fen);
    return eval_position() + (bitboard.value_white_material - bitboard.value_black_material);
}

constexpr std::int32_t path_mark = 7000;
constexpr std::int32_t best_mark = 9000;

void mark_lines() {
    for (int i = 0; i < 101; ++i) {
        current_line.move[i] = path_mark + i;
        PV_best_point.move[i] = best_mark + i;
    }
    PV_best_point.score_move = -1;
    PV_best_point.length = 33;
}

bool best_line_untouched() {
    for (int i = 0; i < 101; ++i)
        if (PV_best_point.move[i] != best_mark + i) return false;
    return PV_best_point.score_move == -1 && PV_best_point.length == 33;
}

// Runs the twin of the side to move and checks that the board comes back as it was.
std::int32_t run(std::int32_t alpha, std::int32_t beta, std::uint8_t ply, std::uint8_t pv_node) {
    const Chess_board before = bitboard;
    const std::int32_t score = bitboard.colour_move == colour_white
                                   ? quiescence_white(alpha, beta, ply, pv_node)
                                   : quiescence_black(alpha, beta, ply, pv_node);
    EXPECT_TRUE(boards_equal(before, bitboard)) << "board not restored";
    return score;
}

Move_word move_of(unsigned kind, unsigned from, unsigned to, unsigned mover, unsigned captured) {
    return make_move_word(captured, kind, from, to, mover);
}

TEST(Quiescence, StandPatCutTouchesNothing) {
    // A queen hangs, but the stand-pat score already reaches the bound.
    const struct {
        const char* fen;
        bool white;
    } cases[] = {
        {"4k3/8/8/3q4/8/2N5/8/4K3 w - -", true},
        {"4k3/8/2n5/8/3Q4/8/8/4K3 b - -", false},
    };
    for (const auto& c : cases) {
        const std::int32_t stand = stand_of(c.fen);
        mark_lines();
        const std::int32_t score = c.white ? run(stand - 10, stand, 4, 1) : run(stand, stand + 10, 4, 1);
        EXPECT_EQ(score, stand) << c.fen;
        EXPECT_TRUE(best_line_untouched()) << c.fen;
        EXPECT_EQ(current_line.move[4], path_mark + 4) << c.fen << ": a move was made";
    }
}

TEST(Quiescence, QuietLeafSavesThePathAndStandPat) {
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 b - -"}) {
        const std::int32_t stand = stand_of(fen);
        mark_lines();
        EXPECT_EQ(run(stand - 50, stand + 50, 7, 1), stand) << fen;
        EXPECT_EQ(PV_best_point.length, 7) << fen;
        EXPECT_EQ(PV_best_point.score_move, stand) << fen;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(PV_best_point.move[i], path_mark + i) << fen;
        EXPECT_EQ(PV_best_point.move[7], best_mark + 7) << fen;
    }
}

TEST(Quiescence, CheckmatedSideStandsPat) {
    // Black is mated on the back rank, but the quiescence search does not know it.
    const char* fen = "R5k1/5ppp/8/8/8/8/8/6K1 b - -";
    const std::int32_t stand = stand_of(fen);
    EXPECT_EQ(run(stand - 50, stand + 50, 3, 0), stand);
}

// One capturable victim per position; the stand-pat score lies `offset` outside the bound.
TEST(Quiescence, HidingLevelsAtTheirBoundaries) {
    const struct {
        char victim;
        std::int32_t margin;        // the level that hides this victim
        std::int32_t lower_margin;  // the level below it, 0 for none
    } victims[] = {
        {'p', 300, 0}, {'n', 623, 300}, {'b', 623, 300}, {'r', 850, 623}, {'q', 1468, 850},
    };
    for (const auto& v : victims) {
        for (const bool white : {true, false}) {
            const char upper = static_cast<char>(v.victim - 'a' + 'A');
            // A knight takes the victim on d5 (white) or d4 (black); nothing else can be taken.
            const std::string fen = white ? std::string("4k3/8/8/3") + v.victim + "4/8/2N5/8/4K3 w - -"
                                          : std::string("4k3/8/2n5/8/3") + upper + "4/8/8/4K3 b - -";
            const std::string after = white ? "4k3/8/8/3N4/8/8/8/4K3 b - -" : "4k3/8/8/8/3n4/8/8/4K3 w - -";
            const Move_word capture = white ? move_of(move_capture, 18, 35, piece_knight, 0)
                                            : move_of(move_capture, 42, 27, piece_knight, 0);
            const int sign = white ? 1 : -1;
            const std::int32_t stand_after = stand_of(after);
            const std::int32_t stand = stand_of(fen);

            for (const std::int32_t offset : {v.margin, v.margin + 1}) {
                const bool hidden = offset > v.margin;
                const std::string name = fen + " offset " + std::to_string(offset);
                set_up_search(fen);
                mark_lines();
                const std::int32_t bound = stand + sign * offset;
                const std::int32_t score = white ? run(bound, score_infinity, 2, 1)
                                                 : run(-score_infinity, bound, 2, 1);
                const std::int32_t start = stand + sign * (hidden ? v.margin : v.lower_margin);
                if (hidden) {
                    EXPECT_EQ(score, start) << name;
                    EXPECT_EQ(current_line.move[2], path_mark + 2) << name << ": hidden victim taken";
                } else {
                    const std::int32_t expected = white ? std::max(start, stand_after) : std::min(start, stand_after);
                    EXPECT_EQ(score, expected) << name;
                    EXPECT_EQ(current_line.move[2] & ~63, capture) << name << ": capture not searched";
                }
                EXPECT_TRUE(best_line_untouched()) << name << ": no score inside the window";
            }
        }
    }
}

TEST(Quiescence, PromotionAndEnPassantStayListedWhilePawnsAreHidden) {
    {
        // Pawns hidden: the en passant capture is searched, the knight's pawn capture is not.
        const char* fen = "4k3/8/8/3pP3/8/2N5/8/4K3 w - d6";
        const std::int32_t stand_after = stand_of("4k3/8/3P4/8/8/2N5/8/4K3 b - -");
        const std::int32_t stand = stand_of(fen);
        mark_lines();
        EXPECT_EQ(run(stand + 400, score_infinity, 1, 1), std::max(stand + 300, stand_after));
        EXPECT_EQ(current_line.move[1] & ~63, move_of(move_taking_passage, 36, 43, piece_pawn, 0));
    }
    {
        // The quiet promotion to a queen wins; its line is the best line.
        const char* fen = "4k3/P7/8/3p4/8/2N5/8/4K3 w - -";
        const std::int32_t stand_after = stand_of("Q3k3/8/8/3p4/8/2N5/8/4K3 b - -");
        const std::int32_t stand = stand_of(fen);
        ASSERT_GT(stand_after, stand + 400);
        mark_lines();
        EXPECT_EQ(run(stand + 400, score_infinity, 3, 1), stand_after);
        EXPECT_EQ(PV_best_point.length, 4);
        EXPECT_EQ(PV_best_point.score_move, stand_after);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PV_best_point.move[i], path_mark + i);
        EXPECT_EQ(PV_best_point.move[3], move_of(move_promotion_queen, 48, 56, piece_pawn, 0));
    }
}

TEST(Quiescence, KingCaptureEndsTheLine) {
    const struct {
        const char* fen;
        std::uint8_t ply;
        std::int32_t expected;
    } cases[] = {
        {"4k3/8/8/8/4R3/8/8/K7 w - -", 3, 997000},
        {"7k/8/8/8/1b6/1N6/8/4K3 b - -", 6, -994000},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        mark_lines();
        EXPECT_EQ(run(-score_infinity, score_infinity, c.ply, 1), c.expected) << c.fen;
        EXPECT_EQ(PV_best_point.length, c.ply) << c.fen << ": the capture is not part of the line";
        EXPECT_EQ(PV_best_point.score_move, c.expected) << c.fen;
        for (int i = 0; i < c.ply; ++i) EXPECT_EQ(PV_best_point.move[i], path_mark + i) << c.fen;
    }
}

TEST(Quiescence, CaptureIntoCheckIsRefutedByTheKingCapture) {
    // The pinned knight takes a rook; black answers by taking the white king.
    const char* fen = "7k/8/8/8/1b6/1r6/3N4/4K3 w - -";
    const std::int32_t stand = stand_of(fen);
    mark_lines();
    EXPECT_EQ(run(-score_infinity, score_infinity, 2, 1), stand);
    EXPECT_EQ(PV_best_point.length, 2);
    EXPECT_EQ(PV_best_point.score_move, stand);
    EXPECT_EQ(current_line.move[3] & ~63, move_of(move_capture, 25, 4, piece_bishop, 0));
}

TEST(Quiescence, FailSoftCutReturnsTheChildsBound) {
    // White takes the queen; black's stand-pat lies so far above beta that black
    // hides white's minor pieces and rooks and returns its optimistic bound.
    const char* fen = "4k3/8/8/3q4/8/2N5/8/4K3 w - -";
    const std::int32_t stand_after = stand_of("4k3/8/8/3N4/8/8/8/4K3 b - -");
    const std::int32_t stand = stand_of(fen);
    ASSERT_GT(stand_after, stand + 1 + 850);
    ASSERT_LT(stand_after, stand + 1 + 1468);
    mark_lines();
    EXPECT_EQ(run(stand - 1, stand + 1, 0, 1), stand_after - 850);
    EXPECT_TRUE(best_line_untouched()) << "a cut-off makes no line";
}

TEST(Quiescence, WithoutPvNodeNoLineIsTouched) {
    for (const char* fen : {"4k3/8/8/3q4/8/2N5/8/4K3 w - -", "4k3/8/8/8/4R3/8/8/K7 w - -",
                            "4k3/8/8/8/8/8/8/4K3 b - -"}) {
        set_up_search(fen);
        mark_lines();
        run(-score_infinity, score_infinity, 5, 0);
        EXPECT_TRUE(best_line_untouched()) << fen;
        for (int i = 0; i < 101; ++i) ASSERT_EQ(current_line.move[i], path_mark + i) << fen;
    }
}

TEST(Quiescence, FrameAtTheLastPlyMakesNoMove) {
    const char* fen = "4k3/8/8/3q4/8/2N5/8/4K3 w - -";
    const std::int32_t stand_after = stand_of("4k3/8/8/3N4/8/8/8/4K3 b - -");
    const std::int32_t stand = stand_of(fen);

    mark_lines();
    EXPECT_EQ(run(-score_infinity, score_infinity, 100, 1), stand);
    EXPECT_EQ(PV_best_point.length, 100);
    EXPECT_EQ(PV_best_point.score_move, stand);
    EXPECT_EQ(current_line.move[100], path_mark + 100);

    // One ply earlier the queen is taken and the reply frame stands pat.
    mark_lines();
    EXPECT_EQ(run(-score_infinity, score_infinity, 99, 1), stand_after);
    EXPECT_EQ(PV_best_point.length, 100);
    EXPECT_EQ(PV_best_point.score_move, stand_after);
    EXPECT_EQ(PV_best_point.move[99] & ~63, move_of(move_capture, 18, 35, piece_knight, 0));
}

TEST(Quiescence, LongCaptureSequencesNearTheLastPly) {
    // Busy positions whose capture sequences run past the last ply.
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
                            "rq2r1k1/1b1n1ppp/p2bpn2/1pp5/2BP4/P1N1PN2/1PQB1PPP/R4RK1 w - -"}) {
        for (const std::uint8_t ply : {0, 85, 95}) {
            set_up_search(fen);
            mark_lines();
            const std::int32_t score = run(-score_infinity, score_infinity, ply, 1);
            EXPECT_LE(PV_best_point.length, 100) << fen;
            EXPECT_GE(PV_best_point.length, ply) << fen;
            EXPECT_EQ(PV_best_point.score_move, score) << fen << " at ply " << int(ply);
        }
    }
}

// Below every white node quiescence listens by itself: a capture storm still sees the
// hard limit, and once stopped it returns at once and touches nothing.
TEST(Quiescence, ListensOnItsOwnCounterAndStopsAtOnce) {
    const char* fen = "qqqqqqqq/QQQQQQQQ/8/8/8/pppppppp/8/k6K w - -";
    const std::int32_t stand = stand_of(fen);
    time_hard_limit = 0.001;
    clock_iteration_start = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(platform_clock()) - static_cast<std::uint32_t>(platform_clocks_per_second()));
    poll_counter = 7;
    quiescence_work = quiescence_poll_interval - 1;
    run(stand - 50, stand + 50, 3, 1);  // what a stopped search returns is not used
    EXPECT_EQ(stop_search, 1) << "the passed hard limit was not seen";
    EXPECT_LT(quiescence_work, 100u) << "the work count did not start again";
    EXPECT_EQ(poll_counter, 7u) << "the node search's poll count moved";

    // Stopped: no evaluation, no move, no line, for either side.
    for (const char* stopped : {"4k3/8/8/3q4/8/2N5/8/4K3 w - -", "4k3/8/2n5/8/3Q4/8/8/4K3 b - -"}) {
        set_up_search(stopped);
        stop_search = 1;
        mark_lines();
        EXPECT_EQ(run(-score_infinity, score_infinity, 4, 1), 0) << stopped;
        EXPECT_TRUE(best_line_untouched()) << stopped;
        EXPECT_EQ(current_line.move[4], path_mark + 4) << stopped;
        EXPECT_EQ(quiescence_work, 0u) << stopped;
    }
    stop_search = 0;
    time_hard_limit = -15.0;
}

}  // namespace
