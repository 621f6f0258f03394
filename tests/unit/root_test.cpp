/*
 * Runs single iterations of the root search on small positions and compares the state they leave
 * behind: the returned score, the best line, the best move's squares, the table entry, the board
 * and the printed text. These results live in globals, so each test sets up its position first and
 * plants recognisable old values where it must show that something was left alone. Scores are from
 * white's side, so a win for black is negative. One helper replays the root's move list to see how
 * deep each child was searched, and another arms the clock so that a search stops part way
 * through.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "captured_output.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/root.h"
#include "search/root_info.h"
#include "search/score.h"
#include "search/search_side.h"
#include "search_setup.h"

namespace {

// One iteration as the deepening loop runs it.
std::int32_t iteration(std::uint8_t depth) {
    // The tests read root_moves as the count of one iteration, for example 1 at each of four
    // depths in OneLegalMove, so it has to start from zero here. The side is taken from the board,
    // which must be set up before the call.
    nodes = 0;
    root_moves = 0;
    return bitboard.colour_move == colour_white ? root_search_white(depth)
                                                : root_search_black(depth);
}

// True when some line of the text begins with start. Empty text has no lines and gives false, so a
// check that no error line was printed also passes when nothing was printed.
bool has_line_starting(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, start.size(), start) == 0) return true;
    }
    return false;
}

// Mate scores shrink by 1000 for each ply to the mate: a one-move line gives 999000, and a
// sacrifice, a reply and a mating move give 1000000 - 3 * 1000 = 997000. The position is set up
// once per case, so each deeper iteration works on what the shallower ones left and must still
// report the same mate.
TEST(RootSearch, FindsTheMateAndKeepsItAtEveryDeeperIteration) {
    const struct {
        const char* fen;
        const char* first;
        std::int32_t score;
        int length;            // of the best line
        std::uint8_t sees_it;  // the first depth whose iteration finds the mate
    } cases[] = {
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", 999000, 1, 1},
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4", -999000, 1, 1},
        // A rook sacrifice on the back rank, then mate.
        {"1r4k1/5ppp/8/8/8/8/4RPPP/4R1K1 w - - 0 1", "e2e8", 997000, 3, 2},
        {"4r1k1/4rppp/8/8/8/8/5PPP/1R4K1 b - - 0 1", "e7e1", -997000, 3, 2},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        for (std::uint8_t depth = 1; depth <= 5; ++depth) {
            SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(depth));
            std::int32_t v = 0;
            captured_output([&] { v = iteration(depth); });
            if (depth < c.sees_it) {
                // The sign turns black's scores round so that one comparison serves both sides: a
                // black mate of -997000 becomes 997000 and would fail here at depth 1.
                EXPECT_LT(v * (c.score > 0 ? 1 : -1), mate_score_limit) << "too shallow to see it";
                continue;
            }
            EXPECT_EQ(v, c.score);
            EXPECT_EQ(PV_best_point.score_move, c.score);
            EXPECT_EQ(PV_best_point.length, c.length);
            EXPECT_TRUE(move_is(PV_best_point.move[0], c.first));
            EXPECT_EQ(best_from, from_square(PV_best_point.move[0]));
            EXPECT_EQ(best_to, to_square(PV_best_point.move[0]));
        }
    }
}

// The queen on b2 checks the king and covers a2 and b1, and nothing protects her, so taking her is
// the only legal move. A count of 1 shows that the illegal king moves are not counted in
// root_moves.
TEST(RootSearch, OneLegalMove) {
    set_up_search("k7/8/8/8/8/8/1q6/K7 w - - 0 1");
    for (std::uint8_t depth = 1; depth <= 4; ++depth) {
        const std::string out = captured_output([&] { iteration(depth); });
        EXPECT_EQ(root_moves, 1u);
        EXPECT_TRUE(move_is(PV_best_point.move[0], "a1b2"));
        // Squares count from a1 = 0 along the ranks, so b2 is 1 * 8 + 1 = 9.
        EXPECT_EQ(best_from, 0);
        EXPECT_EQ(best_to, 9);
        EXPECT_FALSE(has_line_starting(out, "ERROR")) << out;
        EXPECT_FALSE(has_line_starting(out, "white test_")) << out;
    }
}

// With no legal move the root still writes a score and a line length of 0, but leaves the moves,
// the best squares and the table entry as they were. Being mated at the root costs the full
// 1000000, as no ply has been played; stalemate gives 0.
TEST(RootSearch, CheckmateAndStalemateAtTheRoot) {
    const struct {
        const char* fen;
        std::int32_t score;
    } cases[] = {
        {"k7/8/8/8/8/8/5PPP/r5K1 w - - 0 1", -1000000},
        {"R5k1/5ppp/8/8/8/8/8/K7 b - - 0 1", 1000000},
        {"k7/8/8/8/8/8/2q5/K7 w - - 0 1", 0},
        {"K7/8/8/8/8/8/2Q5/k7 b - - 0 1", 0},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        const std::uint64_t key = bitboard.hash_key;
        // 77 and 78 lie outside the squares 0 to 63, so a write of any real move would show.
        best_from = 77;
        best_to = 78;
        PV_best_point.move[0] = 1234;
        PV_best_point.length = 6;
        // Starts at 1 so that the 0 expected for stalemate has to come from the search.
        std::int32_t v = 1;
        const std::string out = captured_output([&] { v = iteration(3); });
        EXPECT_EQ(v, c.score) << c.fen;
        EXPECT_EQ(out, "") << "no progress line and a silent self-test";
        EXPECT_EQ(root_moves, 0u);
        EXPECT_EQ(PV_best_point.score_move, c.score);
        EXPECT_EQ(PV_best_point.length, 0);
        EXPECT_EQ(PV_best_point.move[0], 1234) << "the line keeps its moves";
        EXPECT_EQ(best_from, 77);
        EXPECT_EQ(best_to, 78);
        EXPECT_EQ(table_entry(key).key_move, 0u) << "nothing stored";
        EXPECT_EQ(table_entry(key).key_score, 0u);
    }
}

TEST(RootSearch, StopFlagAtEntryReturnsAtOnce) {
    set_up_search("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    stop_search = 1;
    root_moves = 5;
    PV_best_point.length = 3;
    best_from = 11;
    // Not even the table is touched: without one the program would otherwise end.
    Hash_move* const table = hash_table.p_hash_moves;
    // The pointer is global, so it is put back right after the two calls, before any expectation
    // runs.
    hash_table.p_hash_moves = nullptr;
    std::int32_t white = 1, black = 1;
    const std::string out = captured_output([&] {
        // Both twins are called directly, whoever is to move. Going through iteration() would
        // clear root_moves and spoil the check that it stays at 5.
        white = root_search_white(4);
        black = root_search_black(4);
    });
    hash_table.p_hash_moves = table;
    EXPECT_EQ(white, 0);
    EXPECT_EQ(black, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(root_moves, 5u);
    EXPECT_EQ(PV_best_point.length, 3);
    EXPECT_EQ(best_from, 11);
}

TEST(RootSearch, StoresItsResultAndLeavesTheBoardAsFound) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    };
    for (const char* fen : fens) {
        set_up_search(fen);
        // Copied once before the depth loop, so a change left by one iteration also shows against
        // all the later ones.
        const Chess_board before = bitboard;
        std::string out;
        for (std::uint8_t depth = 1; depth <= 5; ++depth) {
            std::int32_t v = 0;
            // The output of the five iterations is collected in one string, so the checks after
            // the loop cover them all.
            out += captured_output([&] { v = iteration(depth); });
            EXPECT_TRUE(boards_equal(bitboard, before)) << fen << " depth " << int(depth);
            EXPECT_EQ(PV_best_point.score_move, v) << fen;
            EXPECT_GE(PV_best_point.length, 1) << fen;
            EXPECT_EQ(best_from, from_square(PV_best_point.move[0])) << fen;
            EXPECT_EQ(best_to, to_square(PV_best_point.move[0])) << fen;
            const Hash_move& e = table_entry(bitboard.hash_key);
            // The upper half of the hash key marks whose move the entry holds. A stale entry of a
            // shallower iteration would pass this check, which is why the depth is compared as
            // well.
            EXPECT_EQ(e.key_move, static_cast<std::uint32_t>(bitboard.hash_key >> 32)) << fen;
            EXPECT_EQ(e.move, PV_best_point.move[0]) << fen;
            EXPECT_EQ(e.score, v) << fen;
            EXPECT_EQ(e.type_score, type_not_improved) << fen;
            EXPECT_EQ(e.depth_score, depth) << fen;
        }
        EXPECT_FALSE(has_line_starting(out, "ERROR")) << fen << "\n" << out;
        EXPECT_FALSE(has_line_starting(out, "white test_")) << fen << "\n" << out;
        EXPECT_TRUE(has_line_starting(out, "info  depth 5")) << fen;
    }
}

// Remaining depth stored for the position after each legal root move, in the
// root's list order (a fresh table has no move to put first); -1 when none.
template <Colour C>
std::vector<std::pair<Move_word, int>> child_depths(bool* gives_check) {
    using Ss = Search_side<C>;
    // Captures and quiet moves are sorted as two separate ranges, captures first. The order has to
    // match the root's own, because the caller decides by index which move was searched first and
    // so could not be reduced.
    Move_list list;
    Ss::generate_captures(list);
    Ss::generate_quiet_moves(list);
    sort_moves(list, 0, list.end_captures);
    sort_moves(list, list.end_captures, list.end_moves);
    const std::uint64_t key = bitboard.hash_key;
    std::vector<std::pair<Move_word, int>> result;
    for (Move_index i = 0; i < list.end_moves; ++i) {
        Ss::make_move(i, 0, list);
        // Legality is known only once the move is on the board, so an illegal move is taken back
        // here. Its placeholder {0, -1} keeps the result's indices in step with the list and with
        // gives_check, which is not written for such a move.
        if (Ss::own_king_attacked() != 0) {
            Ss::unmake_move(i, 0, list);
            result.push_back({0, -1});
            continue;
        }
        gives_check[i] = Ss::enemy_king_attacked() != 0;
        // The key of the child is worked out from the state before the move, so the undo record is
        // copied while the move is still on the board.
        const Undo_state before = undo_state[0];
        update_hash_key(i, list, before);
        const std::uint64_t child = bitboard.hash_key;
        Ss::unmake_move(i, 0, list);
        // The key is put back by hand; otherwise the next child's key would be built on this
        // child's.
        bitboard.hash_key = key;
        const Hash_move& e = table_entry(child);
        // The upper key half tells this child from another position in the same slot. A child
        // whose entry was overwritten therefore reads as -1, just like one that was never stored.
        const bool stored = e.key_score == static_cast<std::uint32_t>(child >> 32);
        result.push_back({list.move[i], stored ? e.depth_score : -1});
    }
    return result;
}

TEST(RootSearch, ReducedTestOnlyForLaterQuietMovesWithoutCheck) {
    // Two captures, a rook check and quiet moves, for either side. A child searched
    // to newdepth stores depth - 1 (depth with the check extension); a reduced test
    // that settles the move stores depth - 2 and nothing deeper follows.
    const char* fens[] = {"4k3/8/2p5/3p4/4P1n1/7p/8/R3K1N1 w - - 0 1",
                          "r3k1n1/8/7P/4p1N1/3P4/2P5/8/4K3 b - - 0 1"};
    for (const char* fen : fens) {
        for (std::uint8_t depth = 2; depth <= 4; ++depth) {
            // Set up anew for each depth, so that the stored depths come from this iteration alone
            // and no table move from a shallower one changes the root's order.
            set_up_search(fen);
            const bool white = bitboard.colour_move == colour_white;
            captured_output([&] { iteration(depth); });
            // Zeroed because child_depths leaves the places of illegal moves unwritten.
            bool check[256] = {};
            const auto children =
                white ? child_depths<colour_white>(check) : child_depths<colour_black>(check);
            int settled_by_reduced_test = 0, unstored = 0, checks = 0, captures = 0;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const Move_word m = children[i].first;
                const int stored = children[i].second;
                if (m == 0) continue;
                const bool quiet = move_kind(m) == move_quiet && !check[i];
                // At depth 4 a checking move must store 4, a capture or the first move 3, and a
                // later quiet move 3 or 2. At depth 2 nothing may be reduced, so quiet moves must
                // store 1 as well.
                const bool reducible = quiet && i > 0 && depth > 2;
                if (check[i]) {
                    ++checks;
                    EXPECT_EQ(stored, depth) << fen << " depth " << int(depth) << " index " << i;
                } else if (quiet && stored == -1) {
                    ++unstored;  // a child pruned by material stores nothing
                } else if (!reducible) {
                    captures += move_kind(m) == move_capture ? 1 : 0;
                    EXPECT_EQ(stored, depth - 1) << fen << " depth " << int(depth) << " index " << i;
                } else {
                    // Both depths are right: a reduced test that does not settle the move is
                    // followed by the full search, whose deeper entry replaces the first.
                    EXPECT_TRUE(stored == depth - 1 || stored == depth - 2)
                        << fen << " depth " << int(depth) << " index " << i << " stored " << stored;
                    settled_by_reduced_test += stored == depth - 2 ? 1 : 0;
                }
            }
            EXPECT_EQ(checks, 1) << fen;
            EXPECT_EQ(captures, 2) << fen;
            EXPECT_LE(unstored, 2) << fen << " depth " << int(depth);
            if (depth > 2) {
                // Without this lower bound the test would also pass if the root never reduced a
                // move.
                EXPECT_GT(settled_by_reduced_test, 5) << fen << " depth " << int(depth);
            }
        }
    }
}

// Arms the hard limit so that the poll after `entries` more white-node entries stops the search.
void stop_after(std::uint16_t entries) {
    // With entries = 10 the counter starts at poll_interval - 9, and ten more counts bring it to
    // poll_interval + 1, the value that entries = 0 sets at once.
    poll_counter = static_cast<std::uint16_t>(poll_interval + 1 - entries);
    time_hard_limit = 0.001;  // below the 0.01 s floor: the first poll stops
    clock_iteration_start = platform_clock();
}

TEST(RootSearch, StopDuringTheFirstRootMoveKeepsThePreviousLine) {
    // Black root: every child is a white node, so the very first one polls and stops.
    set_up_search("3qk3/ppp5/8/8/8/8/8/4K3 b - - 0 1");
    // Squares 51 and 43 are d7 and d6. No piece stands on d7 in this position, so this move, like
    // the score -4321, can only be the planted one and not a result of the new search.
    PV_best_point.move[0] = make_move_word(0, move_quiet, 51, 43, piece_pawn);
    PV_best_point.score_move = -4321;
    PV_best_point.length = 1;
    best_from = 51;
    best_to = 43;
    stop_after(0);
    std::int32_t v = 0;
    const std::string out = captured_output([&] { v = iteration(4); });
    EXPECT_EQ(stop_search, 1);
    EXPECT_EQ(v, -4321);
    EXPECT_EQ(PV_best_point.score_move, -4321);
    EXPECT_EQ(PV_best_point.length, 1);
    EXPECT_TRUE(move_is(PV_best_point.move[0], "d7d6"));
    EXPECT_EQ(best_from, 51);
    EXPECT_EQ(best_to, 43);
    EXPECT_EQ(out, "") << "no progress line once the flag is up";
    EXPECT_GT(root_moves, 1u) << "the move loop runs to its end";
}

TEST(RootSearch, StopDuringTheFirstIterationKeepsTheFirstLegalMove) {
    // White root at depth 1: no white node below, so the quiescence search's own poll stops
    // it during the first root move, before any root move is done. The previous line
    // belongs to another search: the first legal move stands instead.
    set_up_search("4k3/8/8/8/8/8/8/r3K2R w - - 0 1");
    PV_best_point.move[0] = make_move_word(0, move_quiet, 51, 43, piece_pawn);
    PV_best_point.score_move = -4321;
    PV_best_point.length = 1;
    bool check[256] = {};
    std::vector<Move_word> legal;
    // Only the order of the legal moves is wanted here; the depths are ignored. White is in check
    // from a1, so the list may open with illegal moves that must not be taken for the first legal
    // one. The helper puts board and key back, so the iteration starts from the same position.
    for (const auto& child : child_depths<colour_white>(check)) {
        if (child.first != 0) legal.push_back(child.first);
    }
    ASSERT_GE(legal.size(), 2u);
    stop_after(0);
    // stop_after sets the time limit and the node search's counter, but at depth 1 only the
    // quiescence search polls, so its own work count has to be brought to the limit too.
    quiescence_work = quiescence_poll_interval;
    std::int32_t v = 1;
    const std::string out = captured_output([&] { v = iteration(1); });
    EXPECT_EQ(stop_search, 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(PV_best_point.score_move, 0);
    ASSERT_EQ(PV_best_point.length, 1);
    const Move_word first = PV_best_point.move[0];
    EXPECT_EQ(first, legal.front()) << "the first legal move in the root's order";
    EXPECT_EQ(best_from, from_square(first));
    EXPECT_EQ(best_to, to_square(first));
    EXPECT_EQ(out, "") << "no progress line once the flag is up";
}

TEST(RootSearch, MovesSearchedAfterAStopNeverBecomeBest) {
    // White is a queen down: every fully searched move scores far below 0, while
    // a move searched after the stop gets a score made of zeros.
    int stopped_inside_the_loop = 0;
    // How many entries the search needs is not fixed in advance, so several stopping points are
    // tried. Runs that finish, or that stop before a first progress line, prove nothing and are
    // skipped; the count after the loop makes sure that at least one run was of use.
    for (const std::uint16_t entries : {10, 20, 30, 40, 60, 80, 120, 200}) {
        set_up_search("3qk3/8/8/8/8/8/PPP5/4K3 w - - 0 1");
        // A value no search here would give, so the comparison with v holds only if a progress
        // line has replaced it.
        last_info_score = 12345;
        stop_after(entries);
        std::int32_t v = 0;
        const std::string out = captured_output([&] { v = iteration(3); });
        if (stop_search == 0 || !has_line_starting(out, "info")) continue;
        ++stopped_inside_the_loop;
        EXPECT_EQ(v, last_info_score) << "the best is the last one reported, entries " << entries;
        // White picks the highest score, so a zero from a stopped move would beat all the real
        // ones and break this bound.
        EXPECT_LT(v, -500) << entries;
        EXPECT_EQ(PV_best_point.score_move, v) << entries;
        EXPECT_EQ(best_from, from_square(PV_best_point.move[0])) << entries;
        EXPECT_EQ(best_to, to_square(PV_best_point.move[0])) << entries;
        EXPECT_FALSE(has_line_starting(out, "ERROR")) << out;
    }
    EXPECT_GT(stopped_inside_the_loop, 0);
}

}  // namespace
