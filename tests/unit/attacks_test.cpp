/*
 * Checks the bit helpers and the precomputed attack tables against hand-written square lists and
 * against a slow, independent slider walk. The tables are built once for the whole suite, and the
 * tests only read them. Small examples fix the rays, masks and step tables; slider look-ups are
 * then compared with the walk for every subset of every mask and for random full-board
 * occupancies. Squares are numbered from a1 = 0 to h8 = 63, rank times 8 plus file.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "board/attacks.h"
#include "fixtures.h"

namespace {

class Attacks : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so every test finds the
    // tables filled, even when it is run alone.
    static void SetUpTestSuite() { init_attack_tables(); }
};

// Slider attacks by walking each direction square by square.
Square_set walked_attacks(int sq, Square_set occupancy, bool rook) {
    // Each pair is a file step and a rank step.
    static const int straight[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const int diagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int (*directions)[2] = rook ? straight : diagonal;
    Square_set attacks = 0;
    for (int d = 0; d < 4; ++d) {
        // The walk starts one step away, so the slider's own square is never included. File and
        // rank are tested separately, which stops a ray at the board edge instead of letting it
        // run on into the next rank.
        for (int file = (sq & 7) + directions[d][0], rank = (sq >> 3) + directions[d][1];
             file >= 0 && file < 8 && rank >= 0 && rank < 8;
             file += directions[d][0], rank += directions[d][1]) {
            const Square_set bit = Square_set{1} << (rank * 8 + file);
            attacks |= bit;
            // The blocker is added before the walk stops: a rook on a1 with a piece on a3 attacks
            // a2 and a3 but not a4.
            if (occupancy & bit) break;
        }
    }
    return attacks;
}

// A xorshift generator: the same start value always gives the same sequence, so a failure can be
// repeated. The state must not be zero, because zero would stay zero.
std::uint64_t next_random(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

TEST_F(Attacks, BitScansAndPopCount) {
    struct Case {
        Square_set set;
        int forward, reverse, count;
    };
    // The squares c3, f6 and g2 are bits 18, 45 and 14, hence 14 forward and 45 in reverse. The
    // two hexadecimal sets have bits on both sides of the 32-bit boundary, which a scan working in
    // halves could get wrong.
    const Case cases[] = {
        {squares_of("h8"), 63, 63, 1},
        {squares_of("a1 h8"), 0, 63, 2},
        {squares_of("a1"), 0, 0, 1},
        {squares_of("c3 f6 g2"), 14, 45, 3},
        {0x8000000080000000ULL, 31, 63, 2},
        {0x00000001ffffffffULL, 0, 32, 33},
        {~Square_set{0}, 0, 63, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bit_scan_forward(c.set), c.forward) << std::hex << c.set;
        EXPECT_EQ(bit_scan_reverse(c.set), c.reverse) << std::hex << c.set;
        EXPECT_EQ(pop_count(c.set), c.count) << std::hex << c.set;
    }
    // An empty set scans forward to 0, the same answer as a1 alone, so callers must test for
    // emptiness themselves. The reverse scan is not checked on an empty set.
    EXPECT_EQ(bit_scan_forward(0), 0);
    EXPECT_EQ(pop_count(0), 0);
    // Every single bit, also with every lower bit set for the reverse scan.
    for (int i = 0; i < 64; ++i) {
        // For i = 63 the neighbour bit shifted left drops out of the 64 bits, leaving the single
        // bit, so the forward check still holds.
        const Square_set bit = Square_set{1} << i;
        EXPECT_EQ(bit_scan_forward(bit), i);
        EXPECT_EQ(bit_scan_forward(bit | (bit << 1)), i);
        EXPECT_EQ(bit_scan_reverse(bit), i);
        EXPECT_EQ(bit_scan_reverse(bit | (bit - 1)), i);
        EXPECT_EQ(pop_count(bit | (bit - 1)), i + 1);
    }
}

TEST_F(Attacks, RaysOfD4AndTheEdges) {
    struct Case {
        const Square_set* table;
        const char* square;
        const char* expected;
    };
    // A ray leaves out its own square and runs to the edge, so it is empty for a piece already
    // standing on that edge. The g7 and b1 rows check rays of just one square.
    const Case cases[] = {
        {ray_north, "d4", "d5 d6 d7 d8"},
        {ray_south, "d4", "d3 d2 d1"},
        {ray_east, "d4", "e4 f4 g4 h4"},
        {ray_west, "d4", "c4 b4 a4"},
        {ray_north_east, "d4", "e5 f6 g7 h8"},
        {ray_north_west, "d4", "c5 b6 a7"},
        {ray_south_east, "d4", "e3 f2 g1"},
        {ray_south_west, "d4", "c3 b2 a1"},
        {ray_north, "e8", ""},
        {ray_east, "h3", ""},
        {ray_north_west, "a5", ""},
        {ray_south_east, "h1", ""},
        {ray_north_east, "g7", "h8"},
        {ray_west, "b1", "a1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table[square_of(c.square)], squares_of(c.expected)) << c.square;
    for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(square_bit[sq], Square_set{1} << sq);
}

// A piece on the last square of a ray cannot hide anything behind it, so the masks drop that
// square and fewer occupancies need a table slot.
TEST_F(Attacks, MasksLeaveOutTheEnds) {
    EXPECT_EQ(bishop_mask[square_of("d4")], squares_of("b2 c3 e5 f6 g7 b6 c5 e3 f2"));
    EXPECT_EQ(rook_mask[square_of("d4")], squares_of("d2 d3 d5 d6 d7 b4 c4 e4 f4 g4"));
    EXPECT_EQ(rook_mask[square_of("a1")], squares_of("a2 a3 a4 a5 a6 a7 b1 c1 d1 e1 f1 g1"));
    EXPECT_EQ(bishop_mask[square_of("a1")], squares_of("b2 c3 d4 e5 f6 g7"));
    EXPECT_EQ(rook_mask[square_of("e8")], squares_of("e2 e3 e4 e5 e6 e7 b8 c8 d8 f8 g8"));
    for (int sq = 0; sq < 64; ++sq) {
        // A bishop mask has 9 squares only on d4, e4, d5 and e5, and a rook mask has 12 only in
        // the corners, where two rays of 6 remain. These sizes fix the number of subsets, at most
        // 2^12 = 4096.
        const int bishop = pop_count(bishop_mask[sq]), rook = pop_count(rook_mask[sq]);
        EXPECT_GE(bishop, 5);
        EXPECT_LE(bishop, 9);
        EXPECT_GE(rook, 10);
        EXPECT_LE(rook, 12);
        const bool centre = sq == 27 || sq == 28 || sq == 35 || sq == 36;
        EXPECT_EQ(bishop == 9, centre) << sq;
        const bool corner = sq == 0 || sq == 7 || sq == 56 || sq == 63;
        EXPECT_EQ(rook == 12, corner) << sq;
    }
}

// Every subset of every mask looks up the walked attack set, so no two subsets
// with different attacks share a slot.
TEST_F(Attacks, EveryMaskSubsetGivesTheWalkedAttacks) {
    for (int sq = 0; sq < 64; ++sq) {
        for (bool rook : {false, true}) {
            const Square_set mask = rook ? rook_mask[sq] : bishop_mask[sq];
            Square_set subset = 0;
            int failures = 0;
            // The body runs before the test because the empty subset comes first and is also the
            // value that ends the loop.
            do {
                const Square_set got = rook ? rook_attacks_from(static_cast<std::uint8_t>(sq), subset)
                                            : bishop_attacks_from(static_cast<std::uint8_t>(sq), subset);
                // At most three mismatches are reported for each square and slider, so one bad
                // table does not flood the output.
                if (got != walked_attacks(sq, subset, rook) && ++failures <= 3)
                    ADD_FAILURE() << (rook ? "rook" : "bishop") << " on " << sq << " occupancy " << std::hex
                                  << subset;
                // Steps to the next subset by letting the borrow run through the bits outside the
                // mask. For mask 101 in binary the values are 000, 001, 100, 101 and then 000
                // again.
                subset = (subset - mask) & mask;
            } while (subset != 0);
        }
    }
}

TEST_F(Attacks, SquaresOffTheLinesDoNotMatter) {
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    for (int i = 0; i < 20000; ++i) {
        // Combining two random words with AND leaves each square occupied about one time in four,
        // closer to a real board than half full.
        const Square_set occupancy = next_random(state) & next_random(state);
        const auto sq = static_cast<std::uint8_t>(next_random(state) & 63);
        // These occupancies include edge squares and squares off the lines, which the look-up has
        // to ignore. ASSERT ends the test at the first mismatch instead of repeating it for
        // thousands of boards.
        ASSERT_EQ(rook_attacks_from(sq, occupancy), walked_attacks(sq, occupancy, true));
        ASSERT_EQ(bishop_attacks_from(sq, occupancy), walked_attacks(sq, occupancy, false));
    }
    const std::uint8_t d4 = square_of("d4");
    // Takes in every square the d4 sliders cannot reach, and d4 itself, since neither rays nor
    // masks contain it. Filling them all must give the same attacks as an empty board.
    const Square_set off_lines = ~(rook_mask[d4] | bishop_mask[d4] | ray_north[d4] | ray_south[d4] |
                                   ray_east[d4] | ray_west[d4] | ray_north_east[d4] | ray_north_west[d4] |
                                   ray_south_east[d4] | ray_south_west[d4]);
    EXPECT_EQ(rook_attacks_from(d4, off_lines), rook_attacks_from(d4, 0));
    EXPECT_EQ(bishop_attacks_from(d4, off_lines), bishop_attacks_from(d4, 0));
}

TEST_F(Attacks, SliderExamples) {
    const std::uint8_t a1 = square_of("a1");
    const std::uint8_t d4 = square_of("d4");
    // From d4 the diagonals have 4 + 3 + 3 + 3 = 13 squares; a rook in the corner has 7 + 7 = 14.
    EXPECT_EQ(pop_count(bishop_attacks_from(d4, 0)), 13);
    EXPECT_EQ(pop_count(rook_attacks_from(a1, 0)), 14);
    EXPECT_EQ(rook_attacks_from(a1, squares_of("a3 c1")), squares_of("a2 a3 b1 c1"));
    // The far end of a line is attacked whether or not it is occupied, so a piece there changes
    // nothing.
    EXPECT_EQ(rook_attacks_from(a1, squares_of("a8")), rook_attacks_from(a1, 0));
    EXPECT_EQ(rook_attacks_from(a1, squares_of("h1")), rook_attacks_from(a1, 0));
    EXPECT_EQ(bishop_attacks_from(d4, squares_of("f6 b2 c5 e3")), squares_of("e5 f6 c3 b2 c5 e3"));
    // The blocker is attacked whatever its colour; the square itself never.
    EXPECT_EQ(rook_attacks_from(d4, squares_of("d4 d5 d3 c4 e4")), squares_of("d5 d3 c4 e4"));
}

TEST_F(Attacks, StepTables) {
    struct Case {
        const Square_set* table;
        const char* square;
        const char* expected;
    };
    // Squares on the a and h files show that steps do not wrap round the board: a white pawn on a2
    // captures on b3 only.
    const Case cases[] = {
        {knight_attacks, "a1", "b3 c2"},
        {knight_attacks, "h8", "g6 f7"},
        {knight_attacks, "d4", "c2 e2 b3 f3 b5 f5 c6 e6"},
        {knight_attacks, "g2", "e1 e3 f4 h4"},
        {king_attacks, "a1", "a2 b1 b2"},
        {king_attacks, "h5", "h4 h6 g4 g5 g6"},
        {king_attacks, "e4", "d3 e3 f3 d4 f4 d5 e5 f5"},
        {pawn_captures_white, "a2", "b3"},
        {pawn_captures_white, "h7", "g8"},
        {pawn_captures_white, "e4", "d5 f5"},
        {pawn_captures_black, "a2", "b1"},
        {pawn_captures_black, "h7", "g6"},
        {pawn_captures_black, "e4", "d3 f3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table[square_of(c.square)], squares_of(c.expected)) << c.square;
    int knight_total = 0, king_total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        knight_total += pop_count(knight_attacks[sq]);
        king_total += pop_count(king_attacks[sq]);
        // The king zone is expected to be just the king's own attack set, without the king's
        // square.
        EXPECT_EQ(king_zone[sq], king_attacks[sq]);
        // Pawns on rank 1 or rank 8 capture nothing.
        if (sq < 8 || sq >= 56) {
            EXPECT_EQ(pawn_captures_white[sq], 0u) << sq;
            EXPECT_EQ(pawn_captures_black[sq], 0u) << sq;
        }
    }
    // Knight moves by square are 4 x 2 + 8 x 3 + 20 x 4 + 16 x 6 + 16 x 8 = 336; king moves are 4
    // x 3 + 24 x 5 + 36 x 8 = 420. The sums cover the squares that have no example above.
    EXPECT_EQ(knight_total, 336);
    EXPECT_EQ(king_total, 420);
}

}  // namespace
