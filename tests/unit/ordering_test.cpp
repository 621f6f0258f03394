/*
 * Pins down the exact move order and table contents that the ordering code must produce, including
 * ties and boundaries. Lists are built from keys, with the quiet section starting at a chosen
 * index, and are read back as strings of letters, so one comparison checks a whole order. Moves
 * and sort keys sit in parallel arrays, and the tests check that the two travel together. The
 * killer and history tests work on global tables, which their fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/ordering.h"

namespace {

// Move names A, B, C, ... stand for distinct quiet moves of a knight.
Move_word named(char name) { return make_move_word(0, move_quiet, 0, name - 'A' + 1, piece_knight); }

// Fills list entries [first, first + keys.size()) with the moves A, B, C, ...
// and the given keys; entries before first hold the move Z.
Move_list make_list(const std::vector<std::int32_t>& keys, unsigned first = 0) {
    Move_list list{};
    for (unsigned i = 0; i < first; ++i) {
        list.move[i] = named('Z');
        list.sort_key[i] = 1000;
    }
    for (unsigned i = 0; i < keys.size(); ++i) {
        list.move[first + i] = named(static_cast<char>('A' + i));
        list.sort_key[first + i] = keys[i];
    }
    // Everything before first counts as captures and the rest as quiet moves; with first = 0 the
    // capture section is empty.
    list.end_captures = static_cast<Move_index>(first);
    list.end_moves = static_cast<Move_index>(first + keys.size());
    return list;
}

std::string names(const Move_list& list, unsigned first, unsigned end) {
    std::string text;
    // Reverses named(): letter C was given target square 3, and 'A' + 3 - 1 gives C again.
    for (unsigned i = first; i < end; ++i) text += static_cast<char>('A' + to_square(list.move[i]) - 1);
    return text;
}

// The letter of a move tells its original index, so its starting key can be looked up after any
// reordering. A swap that moved only one of the two arrays shows up here.
void expect_keys_follow_moves(const Move_list& list, const std::vector<std::int32_t>& keys, unsigned first,
                              unsigned end) {
    for (unsigned i = first; i < end; ++i)
        EXPECT_EQ(list.sort_key[i], keys[to_square(list.move[i]) - 1]) << "entry " << i;
}

TEST(SortMoves, ExchangeSortOrder) {
    struct Case {
        std::vector<std::int32_t> keys;
        const char* order;
    };
    // The orders fit a descending sort that swaps whenever a later key is greater. For {5, 7, 7,
    // 3}, B changes places with A (BACD), then C with A (BCAD). Ties are not stable: in {2, 2, 3},
    // C changes places with A and so lands A behind B.
    const Case cases[] = {
        {{5, 7, 7, 3}, "BCAD"},
        {{2, 2, 3}, "CBA"},  // the equal keys change places
        {{1, 2, 3, 4}, "DCBA"},
        {{4, 4, 4}, "ABC"},  // equal keys alone are never swapped
        {{3, 1, 3, 2}, "ACDB"},
        {{-5, 0, -1, 110000}, "DBCA"},  // signed comparison
        {{0, 9}, "BA"},
        {{7}, "A"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        Move_list list = make_list(c.keys);
        sort_moves(list, 0, list.end_moves);
        EXPECT_EQ(names(list, 0, list.end_moves), c.order);
        expect_keys_follow_moves(list, c.keys, 0, list.end_moves);
    }
}

TEST(SortMoves, SortsOnlyItsSection) {
    const std::vector<std::int32_t> keys = {1, 8, 3, 9, 2};
    Move_list list = make_list(keys);
    list.move[5] = named('Y');
    list.sort_key[5] = 100;  // beyond end: left alone
    // Only B8, C3 and D9 take part and become D, B, C. A keeps index 0 despite its low key, and
    // the key 100 at index 5 would come forward if the sort reached it.
    sort_moves(list, 1, 4);
    EXPECT_EQ(names(list, 0, 5), "ADBCE");
    EXPECT_EQ(list.move[5], named('Y'));
}

TEST(SortMoves, EmptySectionAtIndexZeroDoesNotWrap) {
    Move_list list = make_list({4, 9});
    // An unsigned end - 1 would wrap to a huge bound here. The keys 4 and 9 are out of order, so
    // any sorting at all would give "BA".
    sort_moves(list, 0, 0);
    sort_moves(list, 2, 2);
    EXPECT_EQ(names(list, 0, 2), "AB");
}

TEST(SortMoves, FullListOf256) {
    Move_list list{};
    for (unsigned i = 0; i < max_moves; ++i) {
        // These are not real moves: the word only records the original index plus one, from which
        // the key can be computed again after the sort.
        list.move[i] = static_cast<Move_word>(i + 1);
        // The remainders take at most 101 values over the 256 entries, so many keys tie.
        list.sort_key[i] = static_cast<std::int32_t>((i * 37) % 101);
    }
    // The end index 256 does not fit in eight bits, so it has to be carried in a wider type.
    sort_moves(list, 0, max_moves);
    for (unsigned i = 0; i + 1 < max_moves; ++i) ASSERT_GE(list.sort_key[i], list.sort_key[i + 1]);
    for (unsigned i = 0; i < max_moves; ++i)
        EXPECT_EQ(list.sort_key[i], static_cast<std::int32_t>(((list.move[i] - 1) * 37) % 101));
}

TEST(PutKillersFirst, MovesKillersToTheHeadOfTheQuietSection) {
    // killer_1 goes to the head, then killer_2 to the second place unless it already stands at the
    // head; the moves passed over shift down by one. With C and D, ABCD becomes CABD, then CDAB.
    // Without killer_1 the second place still applies, so D alone gives ADBC.
    struct Case {
        char killer_1;  // '-' for no killer (0)
        char killer_2;
        const char* order;
    };
    // Two capture entries Z Z, then the quiet moves A B C D.
    const Case cases[] = {
        {'C', 'D', "CDAB"},
        {'-', 'A', "ABCD"},  // killer_2 already at the head stays there
        {'A', 'B', "ABCD"},
        {'B', 'A', "BACD"},
        {'D', '-', "DABC"},
        {'-', 'D', "ADBC"},
        {'X', 'C', "ACBD"},  // a killer that is not in the list is left alone
        {'C', 'X', "CABD"},
        {'-', '-', "ABCD"},
    };
    for (const Case& c : cases) {
        // The keys start in descending order and end up unsorted once a killer moves: CDAB carries
        // 20, 10, 40, 30. Sorting the section again afterwards would undo the placement.
        const std::vector<std::int32_t> keys = {40, 30, 20, 10};
        Move_list list = make_list(keys, 2);
        const Move_word k1 = c.killer_1 == '-' ? 0 : named(c.killer_1);
        const Move_word k2 = c.killer_2 == '-' ? 0 : named(c.killer_2);
        put_killers_first(list, k1, k2, list.end_captures);
        EXPECT_EQ(names(list, 2, 6), c.order) << c.killer_1 << c.killer_2;
        expect_keys_follow_moves(list, keys, 2, 6);
        EXPECT_EQ(list.move[0], named('Z'));
        EXPECT_EQ(list.move[1], named('Z'));
        EXPECT_EQ(list.end_captures, 2);
        EXPECT_EQ(list.end_moves, 6);
    }
}

TEST(PutKillersFirst, KillersInTheCaptureSectionOrAnEmptyQuietSectionChangeNothing) {
    Move_list list = make_list({5, 6, 7}, 0);
    list.end_captures = 3;  // all three are captures, no quiet moves
    put_killers_first(list, named('B'), named('C'), list.end_captures);
    EXPECT_EQ(names(list, 0, 3), "ABC");

    Move_list two = make_list({5, 6, 7}, 0);
    // Only C is quiet here. B at index 1 lies before the start index passed in, so it must not be
    // found or moved.
    two.end_captures = 2;  // the killer B stands among the captures
    put_killers_first(two, named('B'), 0, two.end_captures);
    EXPECT_EQ(names(two, 0, 3), "ABC");
}

class KillersAndHistory : public ::testing::Test {
protected:
    // Also called directly by a test that needs empty tables for each of its cases.
    void SetUp() override {
        std::memset(history_white, 0, sizeof history_white);
        std::memset(history_black, 0, sizeof history_black);
        std::memset(killer_1, 0, sizeof killer_1);
        std::memset(killer_2, 0, sizeof killer_2);
    }
};

TEST_F(KillersAndHistory, CreditIsTheSquareOfTheRemainingDepth) {
    const Move_word knight = make_move_word(0, move_quiet, 6, 21, piece_knight);
    // The credits add up in one entry: 3 * 3 = 9, then 10 * 10 makes 109. The caller picks the
    // side by passing its table, so black's entry stays 0.
    update_killers_and_history(knight, 4, 3, history_white);
    EXPECT_EQ(history_white[piece_knight][21], 9);
    update_killers_and_history(knight, 4, 10, history_white);
    EXPECT_EQ(history_white[piece_knight][21], 109);
    update_killers_and_history(knight, 4, 255, history_white);
    EXPECT_EQ(history_white[piece_knight][21], 109 + 65025);
    EXPECT_EQ(history_black[piece_knight][21], 0);
}

TEST_F(KillersAndHistory, KillerSlotsShiftAndIgnoreRepeats) {
    const Move_word a = make_move_word(0, move_quiet, 6, 21, piece_knight);
    const Move_word b = make_move_word(0, move_short_castling, 4, 6, piece_king);
    const Move_word c = make_move_word(0, move_quiet, 12, 28, piece_pawn);
    update_killers_and_history(a, 7, 1, history_black);
    EXPECT_EQ(killer_1[7], a);
    EXPECT_EQ(killer_2[7], 0);
    update_killers_and_history(b, 7, 1, history_black);
    EXPECT_EQ(killer_1[7], b);
    EXPECT_EQ(killer_2[7], a);
    // If a repeat shifted the slots, b would fill both and a would be lost.
    update_killers_and_history(b, 7, 1, history_black);  // the same move again
    EXPECT_EQ(killer_1[7], b);
    EXPECT_EQ(killer_2[7], a);
    update_killers_and_history(c, 7, 1, history_black);
    EXPECT_EQ(killer_1[7], c);
    EXPECT_EQ(killer_2[7], b);
    // The neighbouring plies stay empty, as each ply has its own pair of slots.
    EXPECT_EQ(killer_1[6], 0);
    EXPECT_EQ(killer_1[8], 0);
}

TEST_F(KillersAndHistory, WhichMoveKindsCount) {
    struct Case {
        Move_word move;
        bool counts;
    };
    // Of these kinds only the plain capture is skipped; a promotion counts even when it captures,
    // and so does en passant.
    const Case cases[] = {
        {make_move_word(piece_rook, move_capture, 28, 35, piece_knight), false},
        {make_move_word(piece_rook, move_capture_promotion_knight, 52, 59, piece_pawn), true},
        {make_move_word(0, move_promotion_queen, 52, 60, piece_pawn), true},
        {make_move_word(piece_pawn, move_taking_passage, 36, 43, piece_pawn), true},
        {make_move_word(0, move_long_castling, 4, 2, piece_king), true},
        {make_move_word(0, move_quiet, 1, 18, piece_knight), true},
    };
    for (const Case& c : cases) {
        SetUp();
        update_killers_and_history(c.move, 2, 3, history_white);
        EXPECT_EQ(killer_1[2], c.counts ? c.move : 0) << std::hex << c.move;
        // History is indexed by the piece that moves, so a promotion is credited to the pawn on
        // its target square.
        EXPECT_EQ(history_white[moving_piece(c.move)][to_square(c.move)], c.counts ? 9 : 0)
            << std::hex << c.move;
    }
}

TEST_F(KillersAndHistory, PassingTheLimitHalvesTheWholeTableOfThatSide) {
    for (int p = 0; p < 7; ++p)
        for (int s = 0; s < 64; ++s) {
            history_white[p][s] = p * 1000 + s * 3 + 1;  // odd values: halving rounds down
            history_black[p][s] = 77;
        }
    // The credit is added before the halving: 99990 + 4 * 4 = 100006 passes the limit, and half of
    // that is 50003. The largest filler value is 6190, so no other entry is near the limit.
    history_white[piece_bishop][40] = 99990;
    update_killers_and_history(make_move_word(0, move_quiet, 12, 40, piece_bishop), 0, 4, history_white);
    EXPECT_EQ(history_white[piece_bishop][40], 50003);
    for (int p = 0; p < 7; ++p)
        for (int s = 0; s < 64; ++s) {
            if (p != piece_bishop || s != 40) {
                EXPECT_EQ(history_white[p][s], (p * 1000 + s * 3 + 1) / 2);
            }
            // Black's 77 would read 38 if both tables were halved.
            EXPECT_EQ(history_black[p][s], 77);
        }
}

TEST_F(KillersAndHistory, ReachingTheLimitExactlyDoesNotHalve) {
    // Adding 3 * 3 lands exactly on the limit, which is still allowed. The pawn entry of 11 would
    // drop to 5 if the table were halved.
    history_black[piece_rook][0] = history_limit - 9;
    history_black[piece_pawn][5] = 11;
    update_killers_and_history(make_move_word(0, move_quiet, 7, 0, piece_rook), 1, 3, history_black);
    EXPECT_EQ(history_black[piece_rook][0], history_limit);
    EXPECT_EQ(history_black[piece_pawn][5], 11);
}

}  // namespace
