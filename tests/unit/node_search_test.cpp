/*
 * Tests the recursive search of single nodes for White and Black: what a node returns, what it
 * stores in the hash table, what it records in the best line, and that it gives the board back
 * unchanged. Scores are from White's view for both colours, so White raises alpha and Black lowers
 * beta. A node is described by an absolute depth limit and its ply, and their difference is the
 * remaining depth. The searches share global state such as bitboard, nodes, the killers and the
 * table, so set_up_search must come before the values a test plants for itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/keys.h"
#include "search/node_search.h"
#include "search/quiescence.h"
#include "search/score.h"
#include "search_setup.h"

namespace {

constexpr std::int32_t inf = score_infinity;

// Picks the search function by colour and reorders the arguments: kind comes before pv_node in the
// real functions but last here, so that it can default to a quiet move.
std::int32_t search(Colour colour, std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                    std::uint8_t ply, std::uint8_t pv_node, std::uint8_t in_check = 0,
                    std::int32_t kind = move_quiet) {
    return colour == colour_white
               ? search_white(alpha, beta, depth, ply, kind, pv_node, in_check, 0)
               : search_black(alpha, beta, depth, ply, kind, pv_node, in_check, 0);
}

// Tells whether neither the move part nor the score part of the entry has been stored. It depends
// on the table slot being empty when the search starts.
bool entry_empty(std::uint64_t key) {
    const Hash_move& e = table_entry(key);
    return e.key_move == 0 && e.key_score == 0;
}

// A mated side loses 1000000 less 1000 per ply, so nearer mates count for more: White mated at ply
// 3 gives -997000, at ply 1 -999000, and Black mated at ply 6 gives +994000. Stalemate is 0 for
// both.
TEST(NodeSearch, MateAndStalemateScoresByPly) {
    const struct {
        const char* fen;
        Colour colour;
        std::uint8_t ply;
        std::int32_t expected;
    } cases[] = {
        {"k7/8/8/8/8/8/5PPP/r5K1 w - - 0 1", colour_white, 3, -997000},
        {"k7/8/8/8/8/8/5PPP/r5K1 w - - 0 1", colour_white, 1, -999000},
        {"R5k1/5ppp/8/8/8/8/8/K7 b - - 0 1", colour_black, 3, 997000},
        {"R5k1/5ppp/8/8/8/8/8/K7 b - - 0 1", colour_black, 6, 994000},
        {"k7/8/8/8/8/8/2q5/K7 w - - 0 1", colour_white, 3, 0},
        {"K7/8/8/8/8/8/2Q5/k7 b - - 0 1", colour_black, 3, 0},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        const std::uint64_t key = bitboard.hash_key;
        const Chess_board before = bitboard;
        // Stands for the moves that led to this node; the recorded line must repeat them.
        for (std::uint8_t p = 0; p < c.ply; ++p) current_line.move[p] = 100 + p;
        // A limit of ply + 2 leaves a remaining depth of 2, which keeps the node clear of the
        // quiescence horizon.
        const std::int32_t v = search(c.colour, -inf, inf, c.ply + 2, c.ply, 1);
        EXPECT_EQ(v, c.expected) << c.fen << " ply " << int(c.ply);
        EXPECT_EQ(PV_best_point.score_move, c.expected) << c.fen;
        // With no legal move to add, the line ends with the move that led here, so its length
        // equals the ply.
        EXPECT_EQ(PV_best_point.length, c.ply) << c.fen;
        EXPECT_EQ(PV_best_point.move[c.ply - 1], 100 + c.ply - 1) << c.fen;
        // Just legal moves are counted, and there are none.
        EXPECT_EQ(nodes, 0u) << c.fen;
        EXPECT_TRUE(entry_empty(key)) << "no table store for " << c.fen;
        EXPECT_TRUE(boards_equal(bitboard, before)) << c.fen;
    }
}

// From ply 4 on, the key is compared with path entries 4, 6 and more plies back. Below ply 4 the
// game history is used instead, at index game_ply + ply less the same distances: for game_ply 10
// and ply 2 that is 12 - 4 = 8, then 6. Index 10 is two plies back and is skipped, and 9 belongs
// to the other side to move.
TEST(NodeSearch, RepetitionOnThePathAndInTheGame) {
    constexpr std::uint64_t key = 0x0123456789abcdefULL;
    const struct {
        std::uint16_t game_ply;
        std::uint8_t ply;
        int path_index;  // search_hash_path entry holding the key, -1 for none
        int game_index;  // game_hash_history entry holding the key, -1 for none
        bool expected;
    } cases[] = {
        {0, 4, 0, -1, true},     // the root position again
        {0, 4, 2, -1, false},    // two plies back is not compared
        {0, 6, 2, -1, true},     {0, 6, 0, -1, true},
        {0, 6, 4, -1, false},    {0, 6, 1, -1, false},
        {0, 5, 1, -1, true},     {0, 5, 0, -1, false},
        {10, 4, -1, 8, false},   // from ply 4 on the game is not examined
        {10, 5, -1, 9, false},
        {10, 2, -1, 8, true},    // game position two plies before the root
        {10, 2, -1, 6, true},    {10, 2, -1, 10, false},
        {10, 2, -1, 9, false},   {10, 2, 0, -1, false},   // the path is not examined below ply 4
        {10, 3, -1, 9, true},    {10, 1, -1, 7, true},
        {3, 1, -1, 0, true},     // game_ply + ply = 4: one comparison
        {2, 1, -1, 0, false},    // game_ply + ply < 4: none
        {0, 3, -1, 0, false},
    };
    for (const auto& c : cases) {
        // Fills both arrays with values that differ from each other and from the key, so a match
        // can come only from the entry planted below.
        for (unsigned i = 0; i <= max_ply; ++i) search_hash_path[i] = 1000 + i;
        for (unsigned i = 0; i < game_history_size; ++i) game_hash_history[i] = 5000 + i;
        game_ply = c.game_ply;
        // The key under test is taken from the path entry of the current ply; bitboard.hash_key is
        // not set here at all.
        search_hash_path[c.ply] = key;
        if (c.path_index >= 0) search_hash_path[c.path_index] = key;
        if (c.game_index >= 0) game_hash_history[c.game_index] = key;
        EXPECT_EQ(is_repetition(c.ply), c.expected)
            << "game_ply " << c.game_ply << " ply " << int(c.ply) << " path " << c.path_index
            << " game " << c.game_index;
    }
}

TEST(NodeSearch, RepeatedPositionScoresZeroAndRecordsThePath) {
    for (const std::uint8_t pv_node : {0, 1}) {
        set_up_search("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
        const std::uint64_t key = bitboard.hash_key;
        for (std::uint8_t p = 0; p < 4; ++p) current_line.move[p] = 7 + p;
        // A marker length that the PV node must replace with 4 and the other node must leave
        // standing.
        PV_best_point.length = 9;
        search_hash_path[4] = key;  // equals the root, entry 0
        // The window from -5 to -4 does not contain 0, yet 0 must come back: the draw score is
        // returned as it is and not clamped to the window.
        const std::int32_t v =
            pv_node ? search_white(-inf, inf, 8, 4, move_quiet, 1, 0, 0)
                    : search_white(-5, -4, 8, 4, move_quiet, 0, 0, 0);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(nodes, 0u);
        EXPECT_TRUE(entry_empty(key));
        if (pv_node) {
            EXPECT_EQ(PV_best_point.length, 4);
            EXPECT_EQ(PV_best_point.score_move, 0);
            for (int p = 0; p < 4; ++p) EXPECT_EQ(PV_best_point.move[p], 7 + p);
        } else {
            EXPECT_EQ(PV_best_point.length, 9) << "a non-PV node records nothing";
        }
    }
}

TEST(NodeSearch, HorizonNodeIsTheQuiescenceSearch) {
    // At or beyond its depth, and from ply 99 on whatever the depth, a node is a
    // quiescence call with its own window: no count, no table, no repetition test.
    const struct {
        std::uint8_t depth;
        std::uint8_t ply;
    } cases[] = {{3, 3}, {2, 5}, {200, 99}, {255, 100}};
    for (const auto& c : cases) {
        for (const Colour colour : {colour_white, colour_black}) {
            set_up_search(colour == colour_white ? "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1"
                                                 : "4k3/8/8/3p4/4Q3/8/8/4K3 b - - 0 1");
            const std::uint64_t key = bitboard.hash_key;
            search_hash_path[c.ply] = key;
            // The guard keeps the index from going below 0 in the case with ply 3.
            if (c.ply >= 4) search_hash_path[c.ply - 4] = key;  // a repetition, which the horizon skips
            for (const std::uint8_t pv_node : {0, 1}) {
                // A non-PV node gets a window one point wide, a PV node the full one.
                const std::int32_t alpha = pv_node ? -inf : -20;
                const std::int32_t beta = pv_node ? inf : -19;
                const std::int32_t q = colour == colour_white
                                           ? quiescence_white(alpha, beta, c.ply, pv_node)
                                           : quiescence_black(alpha, beta, c.ply, pv_node);
                EXPECT_EQ(search(colour, alpha, beta, c.depth, c.ply, pv_node), q)
                    << int(c.depth) << "/" << int(c.ply);
                // Had the quiescence score been 0, it could not be told from the draw score of the
                // planted repetition.
                EXPECT_NE(q, 0);
            }
            EXPECT_EQ(nodes, 0u);
            EXPECT_TRUE(entry_empty(key));
        }
    }
}

TEST(NodeSearch, PathsPastTheLastPlyGoToQuiescence) {
    // Open kings and queens give checks on almost every move: check extensions
    // would carry these lines on for ever. Under the sanitizers any access past
    // a per-ply array shows here.
    const char* fens[] = {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", "4k3/3q4/8/8/8/8/3Q4/4K3 b - - 0 1"};
    for (const char* fen : fens) {
        set_up_search(fen);
        const Chess_board before = bitboard;
        const Colour colour = bitboard.colour_move;
        for (const std::uint8_t pv_node : {1, 0}) {
            // Starting at ply 95 with a limit of 250, it is not the depth but the change to
            // quiescence at ply 99 that ends these lines.
            const std::int32_t v = pv_node ? search(colour, -inf, inf, 250, 95, 1, 0)
                                           : search(colour, -1, 0, 250, 95, 0, 0);
            EXPECT_GT(v, -inf);
            EXPECT_LT(v, inf);
            EXPECT_TRUE(boards_equal(bitboard, before)) << fen;
        }
        // Shows that moves were really searched before the last ply was reached.
        EXPECT_GT(nodes, 0u);
    }
}

TEST(NodeSearch, StopFlagEndsWhiteNodesOnly) {
    set_up_search("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const std::uint64_t key = bitboard.hash_key;
    stop_search = 1;
    PV_best_point.length = 5;
    // Returns before anything is counted, recorded or stored, in the PV node and in the
    // null-window node alike, as the checks below confirm.
    EXPECT_EQ(search_white(-inf, inf, 4, 1, move_quiet, 1, 0, 0), 0);
    EXPECT_EQ(search_white(-1, 0, 4, 1, move_quiet, 0, 0, 0), 0);
    EXPECT_EQ(nodes, 0u);
    EXPECT_EQ(poll_counter, 0u) << "a stopped entry is not counted";
    EXPECT_EQ(PV_best_point.length, 5);
    EXPECT_TRUE(entry_empty(key));

    set_up_search("4k3/8/8/3p4/4Q3/8/8/4K3 b - - 0 1");
    stop_search = 1;
    // The limit of 3 puts the white replies at ply 2, one short of the horizon. The returned score
    // is not checked, since it is built from replies cut short by the stop.
    search_black(-inf, inf, 3, 1, move_quiet, 1, 0, 0);
    EXPECT_GT(nodes, 0u) << "a black node searches its moves with white children returning 0";
    // The key is back to that of the searched position, so it leads to the entry this node stored.
    EXPECT_FALSE(entry_empty(bitboard.hash_key));
}

TEST(NodeSearch, CutOffReturnsTheChildScore) {
    // Fail-soft: a cut-off returns the score of the cutting move, far above beta.
    // A plain capture leaves killers and history alone; a promotion updates them.
    const struct {
        const char* fen;
        Colour colour;
        bool updates_killers;
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", colour_white, false},
        {"4k3/8/8/4p3/3Q4/8/8/4K3 b - - 0 1", colour_black, false},
        {"7k/1P6/8/8/8/8/8/K7 w - - 0 1", colour_white, true},
        {"k7/8/8/8/8/8/6p1/K7 b - - 0 1", colour_black, true},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        const std::uint64_t key = bitboard.hash_key;
        const Chess_board before = bitboard;
        const bool white = c.colour == colour_white;
        // Gives White the window 0 to 1 and Black -1 to 0. White cuts off at or above beta and
        // Black at or below alpha, so the two cases mirror each other.
        const std::int32_t alpha = white ? 0 : -1;
        const std::int32_t beta = alpha + 1;
        const std::int32_t v = search(c.colour, alpha, beta, 3, 1, 0);  // remaining depth 2
        if (white) {
            // The margin of 50 separates the true score of the move from one clamped to beta.
            EXPECT_GT(v, beta + 50) << c.fen;
        } else {
            EXPECT_LT(v, alpha - 50) << c.fen;
        }
        const Hash_move& e = table_entry(key);
        EXPECT_EQ(e.type_score, type_cutoff) << c.fen;
        EXPECT_EQ(e.score, v) << c.fen;
        // Limit 3 less ply 1; the table holds the remaining depth and not the limit.
        EXPECT_EQ(e.depth_score, 2) << c.fen;
        // History is indexed by moving piece and then by target square, with a table for each
        // colour.
        const std::int32_t(&history)[7][64] = white ? history_white : history_black;
        if (c.updates_killers) {
            EXPECT_EQ(killer_1[1], e.move) << c.fen;
            // A lower bound is enough, because the test does not mind which promotion causes the
            // cut-off.
            EXPECT_GE(move_kind(e.move), move_promotion_knight) << c.fen;
            EXPECT_EQ(history[piece_pawn][to_square(e.move)], 4) << c.fen;
        } else {
            EXPECT_EQ(move_kind(e.move), move_capture) << c.fen;
            EXPECT_EQ(killer_1[1], 0) << c.fen;
            EXPECT_EQ(history[piece_pawn][to_square(e.move)], 0) << c.fen;
        }
        EXPECT_TRUE(boards_equal(bitboard, before)) << c.fen;
    }
}

// The position scores well inside 5000 either way, so the window decides the type. For White an
// alpha of 5000 cannot be beaten and a beta of -5000 is passed at once; for Black, who wants low
// scores, the same two bounds swap roles.
TEST(NodeSearch, StoredTypeFollowsTheWindow) {
    const struct {
        Colour colour;
        std::int32_t alpha;
        std::int32_t beta;
        Score_type type;
    } cases[] = {
        {colour_white, -inf, inf, type_exact},
        {colour_white, 5000, inf, type_not_improved},
        {colour_white, -inf, -5000, type_cutoff},
        {colour_black, -inf, inf, type_exact},
        {colour_black, -inf, -5000, type_not_improved},
        {colour_black, 5000, inf, type_cutoff},
    };
    for (const auto& c : cases) {
        set_up_search(c.colour == colour_white ? "4k3/8/8/3p4/8/2N5/4P3/4K3 w - - 0 1"
                                               : "4k3/4p3/2n5/8/3P4/8/8/4K3 b - - 0 1");
        const std::uint64_t key = bitboard.hash_key;
        const std::int32_t v = search(c.colour, c.alpha, c.beta, 3, 1, 1);
        const Hash_move& e = table_entry(key);
        // The entry keeps the upper 32 bits of the key, which shows that it belongs to this
        // position.
        EXPECT_EQ(e.key_score, static_cast<std::uint32_t>(key >> 32));
        EXPECT_EQ(e.type_score, c.type) << int(c.colour) << " " << c.alpha << " " << c.beta;
        EXPECT_EQ(e.score, v);
        EXPECT_EQ(e.depth_score, 2);
        if (c.type == type_exact) {
            EXPECT_EQ(PV_best_point.score_move, v) << "the line carries the exact score";
            // One move led to ply 1, so a length of 2 means that the node added at least its own
            // best move.
            EXPECT_GE(PV_best_point.length, 2);
        }
        if (c.type == type_not_improved) {
            EXPECT_TRUE(c.colour == colour_white ? v <= c.alpha : v >= c.beta);
        }
    }
}

TEST(NodeSearch, ReducedTestSparesCapturesChecksKillersAndSpecialMoves) {
    // A white PV node at remaining depth 7 whose moves all fail low: a reduced test
    // that fails low is the move's only search, so its child stores remaining depth 5;
    // a move searched without one stores 6 (7 when it gives check).
    using White = Search_side<colour_white>;
    // The position offers a capture, promotions, castling, checks and plain moves, so one search
    // meets both the spared and the reduced kinds.
    set_up_search("4k3/1P6/8/4p3/3P4/8/8/4K2R w K - 0 1");
    null_move_allowed = 0;  // children store their results instead of cutting on a pass
    Move_list list;
    White::generate_captures(list);
    White::generate_quiet_moves(list);
    const auto find = [&](const char* text) {
        for (Move_index i = 0; i < list.end_moves; ++i) {
            if (move_is(list.move[i], text)) return list.move[i];
        }
        return Move_word{0};
    };
    // Killers are looked up by ply, hence index 1. Both are quiet moves that would otherwise be
    // reduced, and the loop below reads them again after the search, so they must still be in
    // place then.
    killer_1[1] = find("e1d2");
    killer_2[1] = find("h1h5");
    ASSERT_NE(killer_1[1], 0);
    ASSERT_NE(killer_2[1], 0);

    const std::int32_t v = search_white(5000, inf, 8, 1, move_quiet, 1, 0, 0);
    // The depths expected below hold only if no move raised alpha, because a reduced test that
    // succeeds is followed by a deeper search.
    ASSERT_LE(v, 5000);

    const std::uint64_t key = bitboard.hash_key;
    int reduced = 0;
    for (Move_index i = 0; i < list.end_moves; ++i) {
        // Replays each move to find the key under which its child was stored.
        White::make_move(i, 1, list);
        // The own king can be tested only once the move is on the board; an illegal move was not
        // searched and has no child entry.
        if (White::own_king_attacked() != 0) {
            White::unmake_move(i, 1, list);
            continue;
        }
        // Must be read before the unmake, while the move still stands on the board.
        const bool check = White::enemy_king_attacked() != 0;
        const Undo_state before = undo_state[1];
        // The key is updated after the make and needs the flags from before the move, which the
        // make left in undo_state[1].
        update_hash_key(i, list, before);
        const std::uint64_t child_key = bitboard.hash_key;
        White::unmake_move(i, 1, list);
        // Unmake does not touch the key, so without this line the next child key would be built on
        // the wrong one.
        bitboard.hash_key = key;

        const Move_word m = list.move[i];
        const bool spared = check || move_kind(m) != move_quiet || m == killer_1[1] || m == killer_2[1];
        reduced += spared ? 0 : 1;
        const Hash_move& e = table_entry(child_key);
        // Makes sure the slot holds this child and not another position before its depth is
        // judged.
        ASSERT_EQ(e.key_score, static_cast<std::uint32_t>(child_key >> 32));
        // The node has 8 - 1 = 7 plies left. A child normally gets 6, a reduced one 5, and a
        // checking move is extended to 7.
        EXPECT_EQ(e.depth_score, check ? 7 : spared ? 6 : 5)
            << "move " << int(from_square(m)) << "-" << int(to_square(m)) << " kind "
            << int(move_kind(m));
    }
    // Guards against a list in which nearly every move was spared, which would leave the reduction
    // untested.
    EXPECT_GT(reduced, 3);
}

TEST(NodeSearch, LeavesBoardAndKeyAsFoundAndCountsLegalMoves) {
    set_up_search("r3k2r/pppq1ppp/2np1n2/2b1p3/2B1P1b1/2NP1N2/PPPQ1PPP/R3K2R w KQkq - 0 1");
    const Chess_board before = bitboard;
    // The position is set up once, so the deeper searches run with table entries left by the
    // shallower ones and must still restore the board.
    for (std::uint8_t depth = 2; depth <= 5; ++depth) {
        nodes = 0;
        search_white(-inf, inf, depth, 1, move_quiet, 1, 0, 0);
        EXPECT_TRUE(boards_equal(bitboard, before)) << int(depth);
        EXPECT_GT(nodes, 0u);
        search_white(-1, 0, depth, 1, move_quiet, 0, 0, 0);
        EXPECT_TRUE(boards_equal(bitboard, before)) << int(depth);
    }
    // A node one ply from its horizon counts exactly its legal moves.
    set_up_search("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    search_white(-inf, inf, 2, 1, move_quiet, 1, 0, 0);
    // The children lie at the horizon, where quiescence adds nothing to nodes. Ke2 is missing
    // because the king's own pawn stands there.
    EXPECT_EQ(nodes, 6u);  // e3, e4, Kd1, Kd2, Kf1, Kf2
}

}  // namespace
