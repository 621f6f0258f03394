/*
 * Checks the iterative deepening loop, first its parts and then whole searches. The part tests set
 * the global search state by hand, call one function and compare its result or printed text with
 * exact values. The whole searches go through the Deepening fixture, which sets up a position,
 * captures the output of iterative_deepening and parses it into records. Board, principal
 * variation, stop flag and best squares are globals shared by the tests, so those that change them
 * by hand mostly save and restore them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "captured_output.h"

#include "board/attacks.h"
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
#include "search/table.h"
#include "uci/deepening.h"
#include "uci/position.h"

namespace {

// print_move writes to std::cout, so its text is obtained by redirecting the stream.
std::string move_text(Move_word move) {
    return captured_output([&] { print_move(move); });
}

// Exactly this value switches the time rule off. Other negative budgets, such as -0.5 in the cases
// below, count as already spent.
constexpr double no_time_limit = -1.0;

// These words serve as data for printing and for filling tables. They are not played on a board,
// so they need not be legal in the current position.
constexpr Move_word e2e4 = make_move_word(0, move_quiet, 12, 28, piece_pawn);
constexpr Move_word e7e5 = make_move_word(0, move_quiet, 52, 36, piece_pawn);
constexpr Move_word a1a8 = make_move_word(0, move_quiet, 0, 56, piece_rook);

TEST(ClockSecondsSince, CountsTicksModulo32BitsAndAtLeastOneHundredth) {
    // Cases are expressed in the platform's own tick rate, so they hold whatever the rate is.
    const std::int32_t second = static_cast<std::int32_t>(platform_clocks_per_second());
    struct Case {
        std::int32_t start, now;
        double seconds;
    };
    // In the wrapping case the clock needs a quarter second to reach the wrap and runs three
    // quarters beyond it, so the difference modulo 2^32 is one second. Read as a signed number, a
    // clock value before the start gives a negative difference, which is raised to 0.01 like a
    // zero one. A divisor of zero therefore cannot arise from it.
    const Case cases[] = {
        {0, 2 * second, 2.0},
        {1000, 1000 + second / 2, 0.5},
        {5, 5, 0.01},
        {0, 1, 0.01},
        {second, 0, 0.01},  // a reading before the start
        // The clock wrapped past its largest value.
        {INT32_MAX - second / 4 + 1, static_cast<std::int32_t>(INT32_MIN + 3 * second / 4), 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(clock_seconds_since(c.start, c.now), c.seconds) << c.start << " " << c.now;
    }
}

// The order of the rules shows in the depth left behind. A time stop comes before the step, so
// depth 4 with budget 0.1 and 0.2 elapsed stays 4. The depth limit, a mate and the stop flag act
// after it, so depth 4 with limit 4 ends at 5.
TEST(StopAfterIteration, AppliesTheRulesInOrder) {
    struct Case {
        int depth, max_depth;
        double budget, elapsed;
        bool mate;
        std::uint8_t stop_flag;
        bool stops;
        int next_depth;
    };
    // A limit of 254 does not lift the cap of 50: finishing depth 49 goes on to 50, and finishing
    // 50 stops.
    const Case cases[] = {
        {1, 50, no_time_limit, 100.0, false, 0, false, 2},
        // Time counts only once depth 4 is done, and only when elapsed exceeds the budget.
        {3, 50, 0.1, 100.0, false, 0, false, 4},
        {4, 50, 0.1, 0.2, false, 0, true, 4},
        {4, 50, 0.2, 0.2, false, 0, false, 5},
        {4, 50, 0.0, 0.01, false, 0, true, 4},
        {9, 50, -0.5, 0.01, false, 0, true, 9},
        {9, 50, no_time_limit, 1e9, false, 0, false, 10},
        // The depth limit, checked after the step to the next depth.
        {4, 4, 10.0, 0.01, false, 0, true, 5},
        {3, 4, 10.0, 0.01, false, 0, false, 4},
        {2, 50, no_time_limit, 0.01, true, 0, true, 3},
        {50, 254, no_time_limit, 0.01, false, 0, true, 51},
        {49, 254, no_time_limit, 0.01, false, 0, false, 50},
        {2, 50, no_time_limit, 0.01, false, 1, true, 3},
    };
    for (const Case& c : cases) {
        stop_search = c.stop_flag;
        // The function advances depth through a reference, so each case needs its own variable.
        std::uint8_t depth = static_cast<std::uint8_t>(c.depth);
        const bool stops = stop_after_iteration(depth, static_cast<std::uint8_t>(c.max_depth), c.budget,
                                                c.elapsed, c.mate);
        EXPECT_EQ(stops, c.stops) << "depth " << c.depth << " budget " << c.budget;
        EXPECT_EQ(depth, c.next_depth) << "depth " << c.depth << " budget " << c.budget;
    }
    // The last case leaves the flag set, which would tell a later search to stop.
    stop_search = 0;
}

// The rate is total nodes divided by elapsed time: 5000 in 0.5 seconds gives 10000. The node count
// shown is the difference for this iteration alone, and seldepth is the length of the principal
// variation.
TEST(PrintIterationInfo, WritesTheLineOfOneIteration) {
    struct Case {
        Colour to_move;
        std::int32_t score;
        std::vector<Move_word> line;
        std::uint64_t node_difference, total;
        double elapsed;
        const char* expected;
        bool mate;
    };
    // Scores come in from White's view and are negated for Black. With Black to move, 998000 and a
    // line of two moves means that White mates, hence "mate -2". A score of 900000 is still
    // printed as centipawns, while 997000 in either direction is a mate. In the saturation case
    // the rate would be 10^14, far above 2147483647.
    const Case cases[] = {
        {colour_white, 35, {e2e4, e7e5}, 1234, 5000, 0.5,
         "info  nps 10000 depth 3 seldepth 2 score cp 35 nodes 1234 pv e2e4 e7e5 \n", false},
        // Scores are shown from the side to move.
        {colour_black, 35, {e7e5}, 10, 10, 0.01, "info  nps 1000 depth 3 seldepth 1 score cp -35 nodes 10 pv e7e5 \n",
         false},
        {colour_white, 900000, {e2e4}, 7, 7, 1.0, "info  nps 7 depth 3 seldepth 1 score cp 900000 nodes 7 pv e2e4 \n",
         false},
        // Mate distance is the line's length, signed by who mates.
        {colour_white, 999000, {a1a8}, 7, 7, 1.0, "info  nps 7 depth 3 seldepth 1 score mate 1 nodes 7 pv a1a8 \n",
         true},
        {colour_black, 998000, {e7e5, e2e4}, 7, 7, 1.0,
         "info  nps 7 depth 3 seldepth 2 score mate -2 nodes 7 pv e7e5 e2e4 \n", true},
        {colour_white, -997000, {e2e4, e7e5, a1a8}, 7, 7, 1.0,
         "info  nps 7 depth 3 seldepth 3 score mate -3 nodes 7 pv e2e4 e7e5 a1a8 \n", true},
        {colour_black, 1000000, {}, 0, 0, 0.01, "info  nps 0 depth 3 seldepth 0 score mate 0 nodes 0 pv \n", true},
        // Fewer nodes than the previous iteration: the low 32 bits of the difference, signed.
        {colour_white, 0, {}, static_cast<std::uint64_t>(-5), 100, 1.0,
         "info  nps 100 depth 3 seldepth 0 score cp 0 nodes -5 pv \n", false},
        {colour_white, 0, {}, 0x100000002ULL, 3, 1.0, "info  nps 3 depth 3 seldepth 0 score cp 0 nodes 2 pv \n", false},
        // The rate saturates rather than overflowing 32 bits.
        {colour_white, 0, {}, 1, 1000000000000ULL, 0.01,
         "info  nps 2147483647 depth 3 seldepth 0 score cp 0 nodes 1 pv \n", false},
    };
    // The cases overwrite the side to move and the principal variation, which later tests may
    // read.
    const Colour saved_colour = bitboard.colour_move;
    const PV_line saved_line = PV_best_point;
    for (const Case& c : cases) {
        bitboard.colour_move = c.to_move;
        PV_best_point.length = static_cast<std::uint8_t>(c.line.size());
        for (std::size_t i = 0; i < c.line.size(); ++i) PV_best_point.move[i] = c.line[i];
        PV_best_point.score_move = c.score;
        // The node difference reaches the printer through this global, while the running total is
        // passed as an argument.
        nodes_iteration = c.node_difference;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really assigns it. The lambda must capture by reference for that, since captured_output
        // returns just the text.
        bool mate = !c.mate;
        const std::string text = captured_output([&] { mate = print_iteration_info(3, c.score, c.elapsed, c.total); });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(mate, c.mate) << c.expected;
    }
    bitboard.colour_move = saved_colour;
    PV_best_point = saved_line;
}

// The move is printed even if a check fails. The checks then compare the board key with the key at
// the start, and best_from and best_to with the squares of the printed move, 12 and 28. The last
// case breaks all three and so fixes their order: key, from, to.
TEST(PrintBestmove, WritesTheMoveThenTheFailedChecks) {
    struct Case {
        std::uint64_t key_at_start;
        std::uint8_t from, to;
        const char* expected;
    };
    const std::uint64_t key = 0x1234567890abcdefULL;
    const Case cases[] = {
        {key, 12, 28, "bestmove e2e4\n"},
        {key + 1, 12, 28, "bestmove e2e4\n\nERROR HESH Test_Deepening(in Iterative_Deepening) \n"},
        {key, 13, 28, "bestmove e2e4\nERROR from(in Iterative_Deepening)\n"},
        {key, 12, 36, "bestmove e2e4\nERROR to(in Iterative_Deepening)\n"},
        {key - 1, 0, 0,
         "bestmove e2e4\n\nERROR HESH Test_Deepening(in Iterative_Deepening) \n"
         "ERROR from(in Iterative_Deepening)\nERROR to(in Iterative_Deepening)\n"},
    };
    const PV_line saved_line = PV_best_point;
    const std::uint64_t saved_key = bitboard.hash_key;
    const std::uint8_t saved_from = best_from, saved_to = best_to;
    PV_best_point.move[0] = e2e4;
    // The case keys are this value or one away from it, so the key check fails exactly where the
    // case wants it to.
    bitboard.hash_key = key;
    for (const Case& c : cases) {
        best_from = c.from;
        best_to = c.to;
        EXPECT_EQ(captured_output([&] { print_bestmove(c.key_at_start); }), c.expected);
    }
    PV_best_point = saved_line;
    bitboard.hash_key = saved_key;
    best_from = saved_from;
    best_to = saved_to;
}

// Whole searches on real positions.
struct Iteration_line {
    // Holds one parsed "info" line. The score is in centipawns or in moves to mate, depending on
    // score_kind.
    int depth, seldepth;
    std::string score_kind;
    int score;
    long long nodes;
    // Each move is followed by a blank, as in the output. Tests can then compare a whole move plus
    // its blank, which keeps "e7e8" from matching "e7e8q".
    std::string pv;
};

// What one search printed, with its iteration lines in order of appearance.
struct Search_output {
    std::vector<Iteration_line> lines;
    std::string bestmove;
    // Set by a diagnostic line, whereas bad_line means an info or bestmove line of the wrong
    // shape.
    bool error = false;
    bool bad_line = false;
};

// Accepts coordinate notation such as "e2e4", or "e7e8q" with a promotion letter. It checks the
// form, not whether the move is legal.
bool is_move_text(const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return false;
    // Steps over two file and rank pairs, at characters 0 and 2.
    for (int i = 0; i < 4; i += 2) {
        if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') return false;
    }
    return text.size() == 4 || std::string("nbrq").find(text[4]) != std::string::npos;
}

// Reads the fields of an iteration line and writes them back in the exact shape: a line
// that differs from its rewrite has a bad shape.
bool read_iteration_line(const std::string& line, Iteration_line& out) {
    // Stream extraction skips any amount of white space, so parsing alone would accept wrong
    // spacing. The rewrite below catches that.
    std::istringstream in(line);
    std::string info, nps_word, depth_word, seldepth_word, score_word, nodes_word, pv_word, move;
    long long nps = 0;
    in >> info >> nps_word >> nps >> depth_word >> out.depth >> seldepth_word >> out.seldepth >> score_word >>
        out.score_kind >> out.score >> nodes_word >> out.nodes >> pv_word;
    // A missing or non-numeric field leaves the stream in a failed state. The node difference may
    // be negative, but the rate may not.
    if (!in || (out.score_kind != "cp" && out.score_kind != "mate") || nps < 0) return false;
    std::ostringstream shape;
    shape << "info  nps " << nps << " depth " << out.depth << " seldepth " << out.seldepth << " score "
          << out.score_kind << " " << out.score << " nodes " << out.nodes << " pv ";
    out.pv.clear();
    while (in >> move) {
        if (!is_move_text(move)) return false;
        shape << move << " ";
        out.pv += move + " ";
    }
    // With one blank after "info" instead of two, or no blank after the last move, the fields read
    // the same but this comparison fails.
    return shape.str() == line;
}

// Sorts the lines in one pass and ignores those it does not know. Problems are recorded as flags
// instead of failing at once, so each test decides what to assert.
Search_output parse_search(const std::string& text) {
    Search_output out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The key error is preceded by an empty line, so its text still begins a line of its own
        // and the prefix test finds it.
        if (line.compare(0, 5, "ERROR") == 0 || line.find("test_") != std::string::npos) out.error = true;
        if (line.compare(0, 10, "info  nps ") == 0) {
            Iteration_line iteration;
            if (read_iteration_line(line, iteration)) {
                out.lines.push_back(iteration);
            } else {
                out.bad_line = true;
            }
        } else if (line.compare(0, 9, "bestmove ") == 0) {
            // A second bestmove line counts as malformed too, because a search must answer once.
            if (!is_move_text(line.substr(9)) || !out.bestmove.empty()) out.bad_line = true;
            out.bestmove = line.substr(9);
        }
    }
    return out;
}

// The fixture keeps no members of its own. Results are read from the parsed output and from the
// engine's globals, which carry over from one test to the next.
class Deepening : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because positions and searches depend on
    // these tables. The keys must exist before handle_position sets up a board and its hash key.
    static void SetUpTestSuite() {
        init_attack_tables();
        init_zobrist_keys();
        hash_table.init_hash_moves();
    }

    static Search_output search(const std::string& position, std::uint8_t max_depth, double budget) {
        // The position must be in place first, as iterative_deepening takes no board argument and
        // works on the global one.
        handle_position(position);
        // The hard limit is separate from the budget and is not passed to the search, so it is set
        // here. With no_time_limit it becomes -15.
        time_hard_limit = 15 * budget;
        return parse_search(captured_output([&] { iterative_deepening(max_depth, budget); }));
    }
};

const char* const start_position = "position startpos";

TEST_F(Deepening, DeepensToTheDepthLimitAndPlaysThePvMove) {
    const Search_output out = search("position startpos moves e2e4 c7c5 g1f3", 5, no_time_limit);
    EXPECT_FALSE(out.error);
    EXPECT_FALSE(out.bad_line);
    ASSERT_EQ(out.lines.size(), 5u);
    long long node_sum = 0;
    // Depths must run from 1 to 5 without gaps. The node counts are summed as signed numbers
    // because a single difference can be negative.
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        EXPECT_EQ(out.lines[i].depth, static_cast<int>(i + 1));
        EXPECT_EQ(out.lines[i].score_kind, "cp");
        EXPECT_FALSE(out.lines[i].pv.empty());
        node_sum += out.lines[i].nodes;
    }
    // Each line shows its total less the one before, so the sum is the last total.
    EXPECT_EQ(static_cast<std::uint64_t>(node_sum), nodes + root_moves);
    EXPECT_EQ(out.lines.back().pv.substr(0, out.bestmove.size() + 1), out.bestmove + " ");
    // The global variation must still start with the announced move once the search has returned.
    EXPECT_EQ(move_text(PV_best_point.move[0]), out.bestmove);
}

// With a limit of 0 no iteration runs and the stored variation is not reset. The answer is
// therefore the opening move of the earlier search, even though the board now holds just two kings
// and a rook. Comparing the full text also proves that there is no info or error line.
TEST_F(Deepening, DepthZeroOnlyWritesTheMoveOfTheLastSearch) {
    search(start_position, 2, no_time_limit);
    const std::string previous = move_text(PV_best_point.move[0]);
    handle_position("position fen 7k/8/8/8/8/8/8/K6R w - - 0 1");
    const std::string text = captured_output([] { iterative_deepening(0, no_time_limit); });
    EXPECT_EQ(text, "bestmove " + previous + "\n");
}

// Each state variable gets a wrong value before the call. Depth 0 keeps a search from touching
// them afterwards, so the checks see what the preparation alone did.
TEST_F(Deepening, PreparesTheSearchStateEvenWithoutIterations) {
    handle_position("position startpos moves e2e4");
    const std::uint64_t key = bitboard.hash_key;
    struct Case {
        std::uint8_t age_before, age_after;
    };
    // The table age counts up to 251 and then returns to 1, so this step does not produce 0.
    for (const Case c : {Case{5, 6}, Case{250, 251}, Case{251, 1}}) {
        hash_age = c.age_before;
        history_white[piece_knight][21] = 77;
        history_black[piece_pawn][36] = -3;
        killer_1[4] = e2e4;
        killer_2[100] = e7e5;
        // Path entries are refilled with their own index, so entry 7 must become 7. Entry 0 is the
        // exception and receives the key of the root position.
        search_hash_path[7] = 0;
        search_hash_path[0] = 0;
        // After 1. e4 both sides still have full material, so equal totals show that the 0 was
        // replaced by a fresh count.
        bitboard.value_white_material = 0;
        poll_counter = 123;
        stop_search = 1;
        captured_output([] { iterative_deepening(0, no_time_limit); });
        EXPECT_EQ(hash_age, c.age_after);
        EXPECT_EQ(history_white[piece_knight][21], 0);
        EXPECT_EQ(history_black[piece_pawn][36], 0);
        EXPECT_EQ(killer_1[4], 0);
        EXPECT_EQ(killer_2[100], 0);
        EXPECT_EQ(search_hash_path[0], key);
        EXPECT_EQ(search_hash_path[7], 7u);
        EXPECT_EQ(bitboard.hash_key, key);
        EXPECT_EQ(bitboard.value_white_material, bitboard.value_black_material);  // recounted
        EXPECT_EQ(poll_counter, 0);
        EXPECT_EQ(stop_search, 0);
    }
}

// Both colours are tried because scores are kept from White's view but shown for the side to move:
// the mating side must see +1 in either case. The limit of 20 leaves room to prove that the mate
// ends the loop early.
TEST_F(Deepening, EndsAtTheFirstMateScore) {
    // The side to move mates on the back rank, white with Ra8, black with Rb1.
    for (const char* position : {"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
                                 "position fen 1r4k1/8/8/8/8/8/5PPP/7K b - - 0 1"}) {
        const Search_output out = search(position, 20, no_time_limit);
        EXPECT_FALSE(out.error) << position;
        ASSERT_FALSE(out.lines.empty()) << position;
        EXPECT_LT(out.lines.size(), 20u) << position;
        // Earlier iterations must not have reported a mate, or the loop should have ended there.
        for (std::size_t i = 0; i + 1 < out.lines.size(); ++i) EXPECT_EQ(out.lines[i].score_kind, "cp");
        EXPECT_EQ(out.lines.back().score_kind, "mate") << position;
        EXPECT_EQ(out.lines.back().score, 1) << position;
        // Five characters are the four of the move and the blank behind it.
        EXPECT_EQ(out.lines.back().pv.substr(0, 5), out.bestmove + " ") << position;
    }
}

// A first search from the start position leaves a known move in the variation. The mated side
// stops after one line, since that score is already a mate, while the stalemate is scored 0
// centipawns and runs through depths 1, 2 and 3.
TEST_F(Deepening, PositionWithoutLegalMoves) {
    search(start_position, 1, no_time_limit);
    const std::string previous = move_text(PV_best_point.move[0]);
    // Mated: one line with mate distance 0. Stalemated: draw lines up to the depth limit.
    struct Case {
        const char* position;
        std::size_t lines;
        const char* score_kind;
    };
    const Case cases[] = {
        {"position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1, "mate"},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, "cp"},
    };
    for (const Case& c : cases) {
        const Search_output out = search(c.position, 3, no_time_limit);
        ASSERT_EQ(out.lines.size(), c.lines) << c.position;
        for (const Iteration_line& line : out.lines) {
            // Without a legal move the variation is empty, so its length, printed as seldepth, is
            // 0.
            EXPECT_EQ(line.seldepth, 0);
            EXPECT_EQ(line.score_kind, c.score_kind);
            EXPECT_EQ(line.score, 0);
            EXPECT_EQ(line.pv, "");
        }
        // The variation has length 0, but its first slot still holds the old move, and that is
        // what gets printed.
        EXPECT_EQ(out.bestmove, previous) << c.position;
    }
}

// Elapsed time is at least 0.01, so it exceeds both budgets from the start. Time is not considered
// before depth 4 is done, which gives exactly four lines. The hard limits are 0 and -7.5 here and
// must not cut those iterations short.
TEST_F(Deepening, ABudgetThatIsNoLimitEndsAfterDepthFour) {
    for (const double budget : {0.0, -0.5}) {
        const Search_output out = search(start_position, 50, budget);
        EXPECT_EQ(out.lines.size(), 4u) << budget;
        EXPECT_FALSE(out.bestmove.empty());
    }
}

TEST_F(Deepening, StopsAfterDepthFiftyWhateverTheLimit) {
    // Bare kings: every iteration is tiny.
    const Search_output out = search("position fen 8/8/3k4/8/8/4K3/8/8 w - - 0 1", 254, no_time_limit);
    // Fewer lines would mean an early stop and more would mean that the cap of 50 gave way to the
    // requested 254.
    ASSERT_EQ(out.lines.size(), 50u);
    EXPECT_EQ(out.lines.back().depth, 50);
}

}  // namespace
