#include <gtest/gtest.h>

#include "board/keys.h"
#include "eval/eval.h"
#include "search/pruning.h"
#include "search/quiescence.h"
#include "search/score.h"
#include "search_setup.h"

namespace {

// Kings only, with the material sums set by hand: the material balance is what
// the steps compare, and without captures the quiescence value is mat + eval.
void kings_with_balance(Colour colour, std::int32_t balance) {
    set_up_search(colour == colour_white ? "4k3/8/8/8/8/8/8/4K3 w - - 0 1"
                                         : "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    bitboard.value_white_material = static_cast<std::uint16_t>(3000 + balance);
    bitboard.value_black_material = 3000;
}

TEST(Pruning, ShallowStepsOnlyAtShallowQuietNonPvNodes) {
    EXPECT_TRUE(shallow_pruning_applies(1, 0, 0));
    EXPECT_TRUE(shallow_pruning_applies(4, 0, 0));
    EXPECT_FALSE(shallow_pruning_applies(5, 0, 0));
    EXPECT_FALSE(shallow_pruning_applies(2, 1, 0));
    EXPECT_FALSE(shallow_pruning_applies(2, 0, 1));
}

TEST(Pruning, MarginsAtEveryShallowDepth) {
    // The balances that lie on the two margins for white with the window 49, 50;
    // black's mirror them around the window -50, -49.
    const struct {
        std::int32_t remaining;
        std::int32_t razor_at;     // goes on; one centipawn further behind, razored
        std::int32_t futility_at;  // passes; one centipawn short, the node goes on
    } cases[] = {
        {1, -150, 250},  // 50 - 200 and 50 + 200
        {2, -250, 350},
        {3, -350, 450},
        {4, -450, 550},
    };
    for (const auto& c : cases) {
        for (const Colour colour : {colour_white, colour_black}) {
            const bool white = colour == colour_white;
            const std::int32_t sign = white ? 1 : -1;
            const std::int32_t alpha = white ? 49 : -50;
            const std::int32_t beta = alpha + 1;
            for (const std::int32_t beyond : {0, 1}) {
                const std::int32_t mat = sign * (c.razor_at - beyond);
                kings_with_balance(colour, mat);
                const std::int32_t q = white ? quiescence_white(alpha, beta, 2, 0) : quiescence_black(alpha, beta, 2, 0);
                std::int32_t balance = 0;
                const std::int32_t v = white ? razoring<colour_white>(alpha, beta, c.remaining, 2, balance)
                                             : razoring<colour_black>(alpha, beta, c.remaining, 2, balance);
                EXPECT_EQ(v, beyond ? q : score_none) << int(colour) << " d " << c.remaining << " balance " << mat;
                if (!beyond) {
                    EXPECT_EQ(balance, mat) << "the material balance goes on to the futility test";
                }
            }
            for (const std::int32_t short_by : {0, 1}) {
                const std::int32_t at = sign * (c.futility_at - short_by);
                kings_with_balance(colour, at);
                const std::int32_t s = at + eval_position();
                ASSERT_TRUE(white ? s >= beta : s <= alpha) << "the evaluation would cut";
                const std::int32_t v = white ? futility_pruning<colour_white>(alpha, beta, c.remaining, at)
                                             : futility_pruning<colour_black>(alpha, beta, c.remaining, at);
                EXPECT_EQ(v, short_by ? score_none : s) << int(colour) << " d " << c.remaining << " balance " << at;
            }
        }
    }
    // An evaluation that falls short of the bound lets the node go on.
    kings_with_balance(colour_white, 400);
    const std::int32_t high_beta = 400 + eval_position() + 1;
    EXPECT_EQ(futility_pruning<colour_white>(high_beta - 1, high_beta, 0, 400 + 200), score_none);
}

TEST(Pruning, RazoringThatReachesTheBoundHandsItsValueToFutility) {
    // White is a knight behind but wins a queen at once: the quiescence value
    // reaches beta, so the futility test compares that value (here too small),
    // and when it passes the node returns the static evaluation.
    set_up_search("1n2k3/8/8/8/8/8/q7/R3K2R w - - 0 1");
    ASSERT_LT(material_balance_white(), 50 - 200);
    const std::int32_t q = quiescence_white(49, 50, 2, 0);
    ASSERT_GE(q, 50);
    std::int32_t balance = 0;
    EXPECT_EQ(razoring<colour_white>(49, 50, 1, 2, balance), score_none);
    EXPECT_EQ(balance, q);
    const std::int32_t s = material_balance_white() + eval_position();
    ASSERT_LT(s, 50);
    EXPECT_EQ(futility_pruning<colour_white>(49, 50, 1, balance), score_none)
        << "the quiescence value " << q << " is below 50 + 200";
    // Had the quiescence value passed the margin, the evaluation would decide.
    EXPECT_EQ(futility_pruning<colour_white>(s - 1, s, 1, s + 200), s);
}

TEST(Pruning, NullMoveConditions) {
    struct Case {
        std::uint8_t allowed, depth;
        std::int32_t remaining, kind;
        std::uint8_t pv_node, in_check, after_null;
        bool expected;
    };
    const Case base{1, 6, 3, move_quiet, 0, 0, 0, true};
    auto with = [&](auto change) {
        Case c = base;
        change(c);
        return c;
    };
    const Case cases[] = {
        base,
        with([](Case& c) { c.allowed = 0, c.expected = false; }),
        with([](Case& c) { c.depth = 3, c.expected = false; }),  // the absolute target, not d
        with([](Case& c) { c.depth = 4; }),
        with([](Case& c) { c.remaining = 1, c.expected = false; }),
        with([](Case& c) { c.remaining = 2; }),
        with([](Case& c) { c.kind = move_capture, c.expected = false; }),
        with([](Case& c) { c.kind = move_taking_passage; }),
        with([](Case& c) { c.kind = move_capture_promotion_queen; }),
        with([](Case& c) { c.kind = move_short_castling; }),
        with([](Case& c) { c.pv_node = 1, c.expected = false; }),
        with([](Case& c) { c.in_check = 1, c.expected = false; }),
        with([](Case& c) { c.after_null = 1, c.expected = false; }),
    };
    for (const Case& c : cases) {
        null_move_allowed = c.allowed;
        EXPECT_EQ(null_move_applies(c.depth, c.remaining, c.kind, c.pv_node, c.in_check, c.after_null),
                  c.expected)
            << int(c.allowed) << " " << int(c.depth) << " " << c.remaining << " " << c.kind << " "
            << int(c.pv_node) << int(c.in_check) << int(c.after_null);
    }
}

TEST(Pruning, NullMoveCutsAtTheBoundAndPutsEverythingBack) {
    // The side to move is a queen and more ahead, with an en passant square set.
    const struct {
        const char* fen;
        std::int32_t remaining;
        bool verified;  // d > 5: a verification search runs and counts its moves
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 2, false},
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 5, false},
        // Verified at remaining depth d - 5, deep enough not to be pruned itself.
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 10, true},
        {"qq2k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 4, false},
        {"qq2k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 10, true},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        const bool white = bitboard.colour_move == colour_white;
        const Chess_board before = bitboard;
        const std::uint64_t key = bitboard.hash_key;
        // The key of the passed position, from scratch.
        bitboard.colour_move ^= 1;
        bitboard.taking_passage_yes = bitboard.taking_passage_x = bitboard.taking_passage_y = 0;
        const std::uint64_t passed_key = compute_hash_key();
        bitboard = before;

        const std::uint8_t ply = 2;
        const std::uint8_t depth = static_cast<std::uint8_t>(ply + c.remaining);
        const std::int32_t alpha = white ? 30 : -31;
        const std::int32_t beta = alpha + 1;
        nodes = 17;
        const std::int32_t v =
            white ? null_move_pruning<colour_white>(alpha, beta, depth, ply, move_quiet, key)
                  : null_move_pruning<colour_black>(alpha, beta, depth, ply, move_quiet, key);
        EXPECT_EQ(v, white ? beta : alpha) << c.fen << " d " << c.remaining;
        EXPECT_TRUE(boards_equal(bitboard, before)) << c.fen;
        if (c.verified) {
            EXPECT_GT(nodes, 17u) << "the verification's moves count";
        } else {
            EXPECT_EQ(nodes, 17u) << "nothing of the null-move subtree stays counted";
            // The verification's children overwrite this slot; without one it keeps the pass.
            EXPECT_EQ(search_hash_path[ply + 1], passed_key) << c.fen;
        }
    }
}

TEST(Pruning, VerificationSearchesTheNodeAtFiveLessDepth) {
    // A table entry for the node itself, failing low at a planted remaining depth:
    // the verification (same side, same ply, remaining d - 5) takes it only when the
    // entry is deep enough, and then the pass that succeeded does not cut.
    const struct {
        const char* fen;
        std::int32_t remaining;
        std::uint8_t planted_depth;
        bool cuts;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 10, 5, false},
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 10, 4, true},
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 6, 1, false},
        {"4k3/8/8/3pP3/8/8/8/QQ2K3 w - d6 0 1", 6, 0, true},
        {"qq2k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 10, 5, false},
        {"qq2k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 10, 4, true},
    };
    for (const auto& c : cases) {
        set_up_search(c.fen);
        const bool white = bitboard.colour_move == colour_white;
        const std::uint64_t key = bitboard.hash_key;
        const std::int32_t alpha = white ? 30 : -31;
        const std::int32_t beta = alpha + 1;
        Hash_move& e = hash_table.p_hash_moves[static_cast<std::uint32_t>(key) & hash_mask];
        e.key_score = static_cast<std::uint32_t>(key >> 32);
        e.type_score = type_not_improved;
        e.score = white ? alpha - 100 : beta + 100;
        e.depth_score = c.planted_depth;
        e.age_score = hash_age;

        const std::uint8_t ply = 2;
        const std::uint8_t depth = static_cast<std::uint8_t>(ply + c.remaining);
        const std::int32_t v =
            white ? null_move_pruning<colour_white>(alpha, beta, depth, ply, move_quiet, key)
                  : null_move_pruning<colour_black>(alpha, beta, depth, ply, move_quiet, key);
        EXPECT_EQ(v, c.cuts ? (white ? beta : alpha) : score_none)
            << c.fen << " d " << c.remaining << " planted " << int(c.planted_depth);
    }
}

TEST(Pruning, NullMoveDoesNotCutWhenThePassFails) {
    // Black is a queen behind: after the pass white stays far ahead. The child
    // searches at remaining depth 5 and counts its moves; none of them stays counted.
    set_up_search("4k3/8/8/4p3/3Q4/8/8/4K3 b - - 0 1");
    const Chess_board before = bitboard;
    nodes = 17;
    EXPECT_EQ(null_move_pruning<colour_black>(-31, -30, 11, 2, move_quiet, bitboard.hash_key),
              score_none);
    EXPECT_EQ(nodes, 17u);
    EXPECT_TRUE(boards_equal(bitboard, before));
    // A cut bound of score_none is never returned.
    set_up_search("4k3/8/8/3pP3/8/8/8/QQ2K3 w - - 0 1");
    EXPECT_EQ(null_move_pruning<colour_white>(score_none - 1, score_none, 6, 2, move_quiet,
                                              bitboard.hash_key),
              score_none);
}

}  // namespace
