/*
 * Exercises the global transposition table: its sizes, clearing, replacement, score probes, moving
 * a stored move to the front of a list, and the exits taken without a table or memory. An entry
 * has a move part and a score part, each with its own lock, depth and age, so one store may
 * replace one part and leave the other. The low bits of a key choose the slot and its high 32 bits
 * are the lock. Stores receive the key as an argument, while probes read it from
 * bitboard.hash_key, which a test must therefore set first. Results also depend on the global
 * hash_age, so the fixture starts each test with a new default table and age 1.
 */
#include <gtest/gtest.h>

#if defined(__linux__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>
// The memory test relies on a limit on address space. AddressSanitizer reserves a huge range of
// addresses for itself, so such a limit cannot be used together with it.
#define TABLE_TEST_LIMITS_MEMORY 1
#endif

#include <iostream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "search/score.h"
#include "search/table.h"

namespace {

// Two keys of one slot: same low half, different locks.
constexpr std::uint64_t key_a = 0x1234567800000abcULL;
// With the default mask 0x7fff both keys select slot 0xabc, so a store under one competes with an
// entry of the other.
constexpr std::uint64_t key_b = 0x0badf00d00000abcULL;

// Counting from a1 = 0, these are e2-e4 and g1-f3. The tests only need two words that differ.
const Move_word move_1 = make_move_word(0, move_quiet, 12, 28, piece_pawn);
const Move_word move_2 = make_move_word(0, move_quiet, 6, 21, piece_knight);

// Builds a list in the given order with falling sort keys 1000, 999 and so on. The other elements
// stay zero.
Move_list list_of(std::initializer_list<Move_word> moves, Move_index end_captures = 0) {
    Move_list list{};
    for (Move_word m : moves) {
        list.sort_key[list.end_moves] = 1000 - list.end_moves;
        list.move[list.end_moves++] = m;
    }
    list.end_captures = end_captures;
    return list;
}

// Finds the slot as the table does, by masking the low half of the key. The result refers to the
// live entry, so a reference taken once also shows later stores; it must not be used after a
// resize.
const Hash_move& entry(std::uint64_t key) {
    return hash_table.p_hash_moves[static_cast<std::uint32_t>(key) & hash_mask];
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        hash_table.init_hash_moves();
        hash_age = 0;
        // Raises the age from 0 to 1, as the start of a first search would.
        hash_table.step_age();
    }
    void TearDown() override { hash_table.free_hash_moves(); }
};

// The counts follow 32768 entries per megabyte, brought to a power of two so that hash_mask can
// select a slot. 3 MB would be 98304 and becomes 131072, 5 MB would be 163840 and becomes 131072
// too. From 1000 MB on the count stays at 33554432.
TEST(HashSize, EntriesFromMegabytes) {
    const struct {
        std::uint16_t megabytes;
        std::uint64_t entries;
    } cases[] = {
        {1, 32768},       {2, 65536},       {3, 131072},      {4, 131072},      {5, 131072},
        {8, 262144},      {16, 524288},     {32, 1048576},    {64, 2097152},    {100, 4194304},
        {128, 4194304},   {256, 8388608},   {512, 16777216},  {1000, 33554432}, {1024, 33554432},
        {2000, 33554432}, {65535, 33554432},
    };
    for (const auto& c : cases) EXPECT_EQ(hash_entries_for(c.megabytes), c.entries) << c.megabytes;
}

TEST_F(TableTest, DefaultAndResizedTables) {
    EXPECT_EQ(hash_mask, 0x7fffu);
    // An age other than the fixture's 1 and an occupied slot make it visible that a resize keeps
    // the age but not the entries.
    hash_age = 9;
    hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 5, type_exact, 0, 4);

    std::ostringstream out;
    // set_hash_size must print nothing on success. The old buffer goes back before the first
    // check, because std::cout must not keep pointing to the local stream.
    std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
    hash_table.set_hash_size(3);
    std::cout.rdbuf(old);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(hash_mask, 131071u);
    EXPECT_EQ(hash_age, 9) << "resizing keeps the age";
    // Both locks of each slot must be zero, since a zero lock is what marks a part as empty.
    // ASSERT stops at the first bad slot and avoids up to 131072 messages.
    for (std::uint64_t i = 0; i <= hash_mask; ++i)
        ASSERT_TRUE(hash_table.p_hash_moves[i].key_move == 0 && hash_table.p_hash_moves[i].key_score == 0);

    hash_table.set_hash_size(1);
    EXPECT_EQ(hash_mask, 0x7fffu) << "1 MiB is the default size";
    hash_table.set_hash_size(3);
    hash_table.init_hash_moves();
    EXPECT_EQ(hash_mask, 0x7fffu) << "a new default table drops the chosen size";
}

// Clearing resets only the locks, so the old move and score are still readable in the entry. The
// first store has remaining depth 7 - 2 = 5 and the second only 1. At the same age the second
// would be refused if the locks had not been zeroed.
TEST_F(TableTest, ClearEmptiesBothLocksOnly) {
    hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 77, type_cutoff, 2, 7);
    hash_table.clear_hash_moves();
    const Hash_move& e = entry(key_a);
    EXPECT_EQ(e.key_move, 0u);
    EXPECT_EQ(e.key_score, 0u);
    EXPECT_EQ(e.move, move_1);
    EXPECT_EQ(e.score, 77);
    // An emptied part takes any store, however shallow.
    hash_table.save_best_hash_move(0, key_a, list_of({move_2}), 3, type_exact, 0, 1);
    EXPECT_EQ(e.move, move_2);
    EXPECT_EQ(e.score, 3);
}

// Index 1 selects the second move of the list, move_1. The remaining depth is the last argument
// minus the one before it, 8 - 3 = 5, and both parts receive the same lock, depth and age.
TEST_F(TableTest, StoreIntoEmptyEntryFillsBothParts) {
    hash_age = 17;
    hash_table.save_best_hash_move(1, key_a, list_of({move_2, move_1}), -250, type_cutoff, 3, 8);
    const Hash_move& e = entry(key_a);
    EXPECT_EQ(e.key_move, 0x12345678u);
    EXPECT_EQ(e.move, move_1);
    EXPECT_EQ(e.depth_move, 5);
    EXPECT_EQ(e.age_move, 17);
    EXPECT_EQ(e.key_score, 0x12345678u);
    EXPECT_EQ(e.score, -250);
    EXPECT_EQ(e.type_score, type_cutoff);
    EXPECT_EQ(e.depth_score, 5);
    EXPECT_EQ(e.age_score, 17);
}

// Within one age, a store needs at least the depth already held to replace either part. A
// different age always frees the move part. The score part is freed only when the new age is more
// than one above the stored one: with 5 stored, 7 replaces it, while 6 and 2 do not.
TEST_F(TableTest, ReplacementByAgeAndDepth) {
    const struct {
        const char* name;
        std::uint8_t first_age, first_depth, second_age, second_depth;
        bool move_replaced, score_replaced;
    } cases[] = {
        {"same search, shallower", 5, 6, 5, 4, false, false},
        {"next search, shallower", 5, 6, 6, 4, true, false},
        {"two searches later, shallower", 5, 6, 7, 4, true, true},
        {"same search, equal depth", 5, 6, 5, 6, true, true},
        {"same search, deeper", 5, 6, 5, 7, true, true},
        {"earlier age counts as recent", 5, 6, 2, 4, true, false},
        // After the wrap from 251 to 1 an old entry still counts as recent.
        {"age wrapped 251 to 1", 251, 6, 1, 4, true, false},
        {"age 250 then 251", 250, 6, 251, 4, true, false},
    };
    for (const auto& c : cases) {
        // Empties the slot so that the first store of the case is accepted whatever the previous
        // case left there.
        hash_table.clear_hash_moves();
        hash_age = c.first_age;
        hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 100, type_exact, 0, c.first_depth);
        hash_age = c.second_age;
        hash_table.save_best_hash_move(0, key_a, list_of({move_2}), 200, type_cutoff, 0, c.second_depth);
        const Hash_move& e = entry(key_a);
        // The two parts are judged separately, because in the cases marked true, false the entry
        // ends with the new move beside the old score.
        EXPECT_EQ(e.move == move_2, c.move_replaced) << c.name;
        EXPECT_EQ(e.depth_move, c.move_replaced ? c.second_depth : c.first_depth) << c.name;
        EXPECT_EQ(e.score == 200, c.score_replaced) << c.name;
        EXPECT_EQ(e.type_score, c.score_replaced ? type_cutoff : type_exact) << c.name;
        EXPECT_EQ(e.age_score, c.score_replaced ? c.second_age : c.first_age) << c.name;
    }
}

// Replacement ignores which position owns the slot. At depth 3 against 6 key_b is refused at
// first; after one age step it takes the move part only, leaving one entry that serves two
// positions.
TEST_F(TableTest, DeeperMoveOfAnotherPositionKeepsTheSlotWithinASearch) {
    hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 10, type_exact, 0, 6);
    hash_table.save_best_hash_move(0, key_b, list_of({move_2}), 20, type_exact, 0, 3);
    const Hash_move& e = entry(key_a);
    EXPECT_EQ(e.key_move, 0x12345678u);
    EXPECT_EQ(e.move, move_1);
    EXPECT_EQ(e.key_score, 0x12345678u);

    hash_table.step_age();
    hash_table.save_best_hash_move(0, key_b, list_of({move_2}), 20, type_exact, 0, 3);
    EXPECT_EQ(e.key_move, 0x0badf00du) << "a move of an earlier search is always replaced";
    EXPECT_EQ(e.move, move_2);
    EXPECT_EQ(e.key_score, 0x12345678u) << "the deeper score of the previous search stays";
}

// The subtraction 3 - 5 is stored in eight bits and gives 254 instead of -2.
TEST_F(TableTest, RemainingDepthWrapsAsAByte) {
    hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 10, type_exact, 5, 3);
    EXPECT_EQ(entry(key_a).depth_move, 254);
    EXPECT_EQ(entry(key_a).depth_score, 254);
}

// A stored score is used only if its depth covers the remaining depth of the probe, depth minus
// ply: 6 - 2 = 4 is enough here, 7 - 2 = 5 is not. For White a cutoff score must reach beta, and a
// score that is exact or not improved must lie strictly below alpha. Black mirrors this, with
// cutoffs at or below alpha and exact scores strictly above beta. Mate scores come back unchanged,
// with no adjustment for ply.
TEST_F(TableTest, ScoreProbes) {
    enum Side { white, black };
    const struct {
        const char* name;
        Side side;
        Score_type type;
        std::int32_t stored;
        std::int32_t alpha, beta;
        std::uint8_t depth, ply;  // of the probe; the store has remaining depth 4
        std::int32_t expected;
    } cases[] = {
        {"white cutoff at beta", white, type_cutoff, 50, 10, 50, 6, 2, 50},
        {"white cutoff below beta", white, type_cutoff, 49, 10, 50, 6, 2, score_none},
        {"white cutoff below alpha", white, type_cutoff, 5, 10, 50, 6, 2, score_none},
        {"white exact at alpha", white, type_exact, 10, 10, 50, 6, 2, score_none},
        {"white exact below alpha", white, type_exact, 9, 10, 50, 6, 2, 9},
        {"white not improved below alpha", white, type_not_improved, -900, 10, 50, 6, 2, -900},
        {"white not improved above beta", white, type_not_improved, 900, 10, 50, 6, 2, score_none},
        {"white shallower than needed", white, type_cutoff, 60, 10, 50, 7, 2, score_none},
        {"white shallower depth suffices", white, type_cutoff, 60, 10, 50, 3, 0, 60},
        {"black cutoff at alpha", black, type_cutoff, 10, 10, 50, 6, 2, 10},
        {"black cutoff above alpha", black, type_cutoff, 11, 10, 50, 6, 2, score_none},
        {"black exact at beta", black, type_exact, 50, 10, 50, 6, 2, score_none},
        {"black exact above beta", black, type_exact, 51, 10, 50, 6, 2, 51},
        {"black not improved below alpha", black, type_not_improved, 0, 10, 50, 6, 2, score_none},
        {"black shallower than needed", black, type_exact, 70, 10, 50, 9, 4, score_none},
        {"white mate score", white, type_cutoff, 999000, 10, 50, 6, 2, 999000},
        {"black mate score", black, type_cutoff, -998000, 10, 50, 6, 2, -998000},
    };
    for (const auto& c : cases) {
        hash_table.clear_hash_moves();
        hash_table.save_best_hash_move(0, key_a, list_of({move_1}), c.stored, c.type, 0, 4);
        // The probes take no key argument, so the board must carry the key of the store.
        bitboard.hash_key = key_a;
        const std::int32_t got = c.side == white
                                     ? hash_table.look_hash_score_white(c.alpha, c.beta, c.depth, c.ply)
                                     : hash_table.look_hash_score_black(c.alpha, c.beta, c.depth, c.ply);
        EXPECT_EQ(got, c.expected) << c.name;
        // key_b leads to the same slot, so it is the lock comparison and not an empty slot that
        // yields score_none.
        bitboard.hash_key = key_b;  // another lock never matches
        EXPECT_EQ(hash_table.look_hash_score_white(c.alpha, c.beta, c.depth, c.ply), score_none) << c.name;
        EXPECT_EQ(hash_table.look_hash_score_black(c.alpha, c.beta, c.depth, c.ply), score_none) << c.name;
    }
}

// A key whose high half is zero has the lock that marks an empty part, so probes match a slot
// never written. White gets score 0 because 0 is below alpha 5, Black because 0 is above beta -5;
// with alpha 0 the strict comparison fails.
TEST_F(TableTest, KeyWithZeroHighHalfMatchesEmptyEntries) {
    const std::uint64_t key_zero_lock = 0x0000000000000777ULL;
    bitboard.hash_key = key_zero_lock;
    // An empty entry: lock 0, depth 0, score 0, type 0 (not a cutoff type).
    EXPECT_EQ(hash_table.look_hash_score_white(5, 6, 3, 3), 0);
    EXPECT_EQ(hash_table.look_hash_score_black(-6, -5, 3, 3), 0);
    EXPECT_EQ(hash_table.look_hash_score_white(0, 6, 3, 3), score_none);

    // Its own store writes lock 0, which the next store takes for an empty part.
    hash_table.save_best_hash_move(0, key_zero_lock, list_of({move_1}), 40, type_exact, 0, 9);
    // Depth 1 replaces depth 9 at the same age, because the zero lock is read as empty.
    hash_table.save_best_hash_move(0, key_zero_lock, list_of({move_2}), 30, type_exact, 0, 1);
    EXPECT_EQ(entry(key_zero_lock).move, move_2);
    EXPECT_EQ(entry(key_zero_lock).score, 30);
}

// look_hash_move takes the move stored for the board's key, searches the list for it and rotates
// it to index 0 together with its sort key. The list stays as it was if the move is already first,
// absent, stored under another lock or beyond end_moves.
TEST_F(TableTest, HashMoveGoesToTheFront) {
    Move_list list{};
    for (unsigned i = 0; i < 8; ++i) {
        list.move[i] = make_move_word(0, i < 3 ? move_capture : move_quiet, i, 40 + i, piece_rook);
        list.sort_key[i] = 100 - static_cast<std::int32_t>(i);
    }
    list.end_captures = 3;
    list.end_moves = 8;
    // Kept for three uses: as the list to store from, to restore the list after the rotation, and
    // as the reference for the comparisons.
    const Move_list original = list;
    bitboard.hash_key = key_a;

    // Stored move at index 5 (a quiet move): pair 5 to the front, 0..4 up by one.
    hash_table.save_best_hash_move(5, key_a, original, 0, type_exact, 0, 2);
    hash_table.look_hash_move(list);
    // order[i] is the old index of the pair now at i. The moves passed over keep their relative
    // order, so this is a rotation and not a swap of 0 and 5.
    const unsigned order[] = {5, 0, 1, 2, 3, 4, 6, 7};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(list.move[i], original.move[order[i]]) << i;
        EXPECT_EQ(list.sort_key[i], original.sort_key[order[i]]) << i;
    }
    // The counters do not follow the rotation, even though a quiet move now stands before the
    // captures.
    EXPECT_EQ(list.end_captures, 3);
    EXPECT_EQ(list.end_moves, 8);

    // Compares all eight elements, including those beyond end_moves when a case shortens the list.
    const auto unchanged = [&](const char* name) {
        for (unsigned i = 0; i < 8; ++i) {
            EXPECT_EQ(list.move[i], original.move[i]) << name << " " << i;
            EXPECT_EQ(list.sort_key[i], original.sort_key[i]) << name << " " << i;
        }
    };
    // Already first.
    list = original;
    // The stores here rise through depths 2, 3 and 4, because at an unchanged age a shallower one
    // would be refused and the old move would stay in the entry.
    hash_table.save_best_hash_move(0, key_a, original, 0, type_exact, 0, 3);
    hash_table.look_hash_move(list);
    unchanged("at index 0");
    // Not in the list.
    hash_table.save_best_hash_move(0, key_a, list_of({move_1}), 0, type_exact, 0, 4);
    hash_table.look_hash_move(list);
    unchanged("absent");
    // Another position's move.
    hash_table.step_age();
    hash_table.save_best_hash_move(6, key_b, original, 0, type_exact, 0, 4);
    hash_table.look_hash_move(list);
    unchanged("other lock");
    // Beyond the end of the list.
    hash_table.step_age();
    hash_table.save_best_hash_move(6, key_a, original, 0, type_exact, 0, 4);
    // The stored move stands at index 6, so with six moves the search over 0 to 5 must not find
    // it, although the word is still in the array.
    list.end_moves = 6;
    hash_table.look_hash_move(list);
    unchanged("past end_moves");
    // An empty list.
    list.end_moves = 0;
    hash_table.look_hash_move(list);
    unchanged("empty list");
}

// The age returns to 1 and not to 0, so a stepped age is never the 0 that the fixture and the
// command handlers assign before a first search.
TEST_F(TableTest, AgeStepRunsFromOneTo251) {
    hash_age = 0;
    for (int search = 1; search <= 251; ++search) {
        hash_table.step_age();
        ASSERT_EQ(hash_age, search);
    }
    hash_table.step_age();
    EXPECT_EQ(hash_age, 1);
    hash_age = 255;  // any stray value above 250 starts over too
    hash_table.step_age();
    EXPECT_EQ(hash_age, 1);
}

#if GTEST_HAS_DEATH_TEST

// The child writes its standard output to standard error, where the death test reads it.
#define EXPECT_EXITS_WITH_MESSAGE(statement, message)                                   \
    EXPECT_EXIT(                                                                        \
        {                                                                               \
            std::cout.rdbuf(std::cerr.rdbuf());                                         \
            statement;                                                                  \
        },                                                                              \
        ::testing::ExitedWithCode(1), message)

// Uses no fixture because it needs the table to be absent. Each statement runs in a child process,
// so its exit with status 1 leaves this process and its null table pointer unchanged for the next
// check.
TEST(TableFailure, OperationsWithoutATableExit) {
    hash_table.free_hash_moves();
    ASSERT_EQ(hash_table.p_hash_moves, nullptr);
    Move_list list = list_of({move_1});
    EXPECT_EXITS_WITH_MESSAGE(hash_table.save_best_hash_move(0, key_a, list, 0, type_exact, 0, 1),
                              "^Transposition_table::save_best_hash_move  p_hash_moves == NULL ");
    EXPECT_EXITS_WITH_MESSAGE(hash_table.look_hash_move(list),
                              "^Transposition_table::look_hash_move  p_hash_moves == NULL ");
    EXPECT_EXITS_WITH_MESSAGE(hash_table.look_hash_score_white(0, 1, 2, 0),
                              "^Transposition_table::look_hash_score_white  p_hash_moves == NULL ");
    EXPECT_EXITS_WITH_MESSAGE(hash_table.look_hash_score_black(0, 1, 2, 0),
                              "^Transposition_table::look_hash_score_black  p_hash_moves == NULL ");
    // "nothing to release", in Windows-1251.
    EXPECT_EXITS_WITH_MESSAGE(hash_table.set_hash_size(4),
                              "^\xee\xf1\xe2\xee\xe1\xee\xe6\xe4\xe0\xf2\xfc \xed\xe5\xf7\xe5\xe3\xee ");
}

#ifdef TABLE_TEST_LIMITS_MEMORY
// A table must exist first, because set_hash_size without one exits with a different message.
TEST(TableFailure, FailedAllocationExits) {
    hash_table.init_hash_moves();
    // The child may not grow past 600 MiB, so the largest table (800 MiB) cannot be had.
    const auto limit_memory = [] {
        // 600u << 20 is 629145600 bytes, which still fits in 32 unsigned bits. Soft and hard limit
        // are equal, and since the function is called only within the death test, the parent is
        // not limited.
        const rlimit limit{600u << 20, 600u << 20};
        setrlimit(RLIMIT_AS, &limit);
    };
    // The extra parentheses keep the comma expression together as one macro argument.
    EXPECT_EXITS_WITH_MESSAGE((limit_memory(), hash_table.set_hash_size(1024)),
                              "^\xef\xe0\xec\xff\xf2\xe8 \xed\xe5\xf2 ");
    hash_table.free_hash_moves();
}
#endif

#endif

}  // namespace
