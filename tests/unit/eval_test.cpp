/*
 * Checks the evaluation in two ways: against exact hand-worked scores, and by symmetry, where a
 * position and its colour-swapped mirror must score opposite. The exact cases set up a FEN, then
 * overwrite the material sums to choose middlegame or endgame, and compare either the whole sum or
 * what the piece terms alone add. The symmetry test plays random legal moves from several
 * positions and checks the mirror after each one. Everything works on the global bitboard, so
 * helpers that change it for a check must put it back before play goes on. The attack tables have
 * to be filled before any of this runs.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/attacks.h"
#include "board/board.h"
#include "board/captures.h"
#include "board/king_attacked.h"
#include "board/make_unmake.h"
#include "board/quiet_moves.h"
#include "eval/eval.h"
#include "eval/piece_terms.h"
#include "eval/tables.h"
#include "fixtures.h"
#include "search/search_side.h"

namespace {

// Above the 1918 threshold, so a case that gives it to both sides is scored as middlegame.
constexpr std::uint16_t opening = 5060;  // material of each side at the start

// The phase and the tables follow the material sums, so the cases set them by hand.
void set_up_with_material(const char* fen, std::uint16_t white_material, std::uint16_t black_material) {
    // Must come first: it counts the material of the FEN itself, which would overwrite the two
    // sums set below.
    set_up_position(fen);
    bitboard.value_white_material = white_material;
    bitboard.value_black_material = black_material;
}

// The set with its ranks reversed (rank r to rank 9 - r).
Square_set mirrored(Square_set set) {
    Square_set result = 0;
    // Each byte is one rank; rank index 1 (a2 to h2, bits 8 to 15) moves up to bits 48 to 55,
    // which is a7 to h7. Files keep their order.
    for (int rank = 0; rank < 8; ++rank) result |= ((set >> (8 * rank)) & 0xff) << (8 * (7 - rank));
    return result;
}

// Turns the position into its colour-swapped vertical mirror.
void flip_colours() {
    // A copy is needed because each side is filled from the other, which the loops below have
    // already overwritten. Castling rights, en passant and the hash key are left as they were, so
    // the result serves evaluation, not further play.
    const Chess_board original = bitboard;
    for (int p = 0; p < 7; ++p) {
        bitboard.white_piece[p] = mirrored(original.black_piece[p]);
        bitboard.black_piece[p] = mirrored(original.white_piece[p]);
    }
    for (int s = 0; s < 64; ++s) {
        // XOR 56 reverses the rank and keeps the file, as mirrored does for sets: a2 is 8, and 8 ^
        // 56 is 48, a7.
        bitboard.white_name_from_coord[s] = original.black_name_from_coord[s ^ 56];
        bitboard.black_name_from_coord[s] = original.white_name_from_coord[s ^ 56];
    }
    bitboard.all_white_piece = mirrored(original.all_black_piece);
    bitboard.all_black_piece = mirrored(original.all_white_piece);
    bitboard.all_piece = mirrored(original.all_piece);
    bitboard.value_white_material = original.value_black_material;
    bitboard.value_black_material = original.value_white_material;
    bitboard.colour_move = original.colour_move == colour_white ? colour_black : colour_white;
}

class Eval : public testing::Test {
protected:
    static void SetUpTestSuite() { init_attack_tables(); }
};

struct Position_case {
    const char* what;
    const char* fen;
    std::uint16_t white_material, black_material;
    std::int32_t sum;  // 1/32 centipawn
    // The sum divided by 32 and truncated toward zero: -1779 / 32 is -55.6 and gives -55, where
    // rounding down would give -56.
    std::int32_t centipawns;
};

TEST_F(Eval, ScoresPositionsExactly) {
    // Expected sums are spelled out term by term, black's terms negated. King f1 with rook h1
    // gives 938 - 960 + 464 = 442, so 13 centipawns; the same set-up for black gives -442 and -13.
    const Position_case cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", opening, opening, 0, 0},
        // Mirrored corner kings cancel in the endgame, leaving the pawn terms.
        {"a2 pawn: own file, file b, missing file a counts free, passed bonus 0", "7k/8/8/8/8/8/P7/7K w - -", 0, 0, 640, 20},
        {"e6 against d7: not passed; d7 blocked on file e", "7k/3p4/4P3/8/8/8/8/7K w - -", 0, 0, 895 - 821, 2},
        {"e6 against d6 level with it: passed", "7k/8/3pP3/8/8/8/8/7K w - -", 0, 0, 2815 - 1141, 52},
        {"pawns blocked on their file get no structure term", "4k3/8/8/8/4p3/8/4P3/4K3 w - -", opening, opening, 181 - 255, -2},
        {"three pawns on a file: doubled once, terms one by one", "7k/8/8/8/4P3/4P3/4P3/7K w - -", 0, 0, 3446, 107},
        {"king f1 shuts in rook h1", "4k3/8/8/8/8/8/8/5K1R w - -", opening, opening, 938 - 960 + 464, 13},
        {"no rook penalty in the endgame", "4k3/8/8/8/8/8/8/5K1R w - -", 0, 0, -1203 + 802 + 464, 1},
        {"king e1 with rook h1: no penalty", "4k3/8/8/8/8/8/8/4K2R w - -", opening, opening, 548, 17},
        {"king c1 shuts in rook a1", "4k3/8/8/8/8/8/8/R1K5 w - -", opening, opening, 938 - 640 + 464, 23},
        {"black king f8 shuts in rook h8", "5k1r/8/8/8/8/8/8/4K3 w - -", opening, opening, -(938 - 960 + 464), -13},
        {"phase: 1919 against 1918 is endgame", "4k3/8/8/8/8/8/8/6K1 w - -", 1919, 1918, -1604 + 802, -25},
        {"phase: 1918 against 1919 is endgame", "4k3/8/8/8/8/8/8/6K1 w - -", 1918, 1919, -1604 + 802, -25},
        {"phase: both 1919 is middlegame", "4k3/8/8/8/8/8/8/6K1 w - -", 1919, 1919, 1876, 58},
        {"phase: wrapped material reads as unsigned", "4k3/8/8/8/8/8/8/6K1 w - -", 65535, 1919, 1876, 58},
        {"queen d1 reaching the zone of e8", "4k3/8/8/8/8/7K/8/3Q4 w - -", 1268, 0, -1203 + 802 + 1269, 27},
        {"king wing: e5 pawn with 255", "6k1/8/8/4P3/8/8/8/6K1 w - -", opening, opening, 255 + 960 + 255, 45},
        {"king wing of black: e4 pawn with 181", "6k1/8/8/8/4p3/8/8/6K1 w - -", opening, opening, -(181 + 960 + 255), -43},
        {"king wing: files a to c are 0", "6k1/8/8/8/8/P7/8/6K1 w - -", opening, opening, 640, 20},
        {"king in the centre: middle table", "6k1/8/8/8/8/P7/8/4K3 w - -", opening, opening, -543 + 640 - 1876, -55},
        {"no white king: no king term, zone of a1 for black", "1r5k/8/8/8/8/8/8/8 w - -", 0, 650, 2406 - (-104 + 84 * 13 + 665), 23},
        {"no white king: queen-wing pawn table in the middlegame", "4k3/8/8/3P4/8/8/8/8 w - -", opening, opening, 181 + 960 + 255, 43},
        {"no black king: zone of a1 for white, truncated toward zero", "8/8/8/8/8/2N5/8/7K w - -", 423, 0, -2406 + 8 * 14 + 941, -42},
        {"empty board", "8/8/8/8/8/8/8/8 w - -", 0, 0, 0, 0},
    };
    for (const Position_case& c : cases) {
        set_up_with_material(c.fen, c.white_material, c.black_material);
        EXPECT_EQ(eval_position_sum(), c.sum) << c.what;
        EXPECT_EQ(eval_position(), c.centipawns) << c.what;
    }
}

struct Piece_case {
    const char* what;
    const char* fen;
    // The king squares are passed to eval_pieces by the caller, so a case can name a1 for a king
    // that is not on the board.
    const char* white_king;
    const char* black_king;
    std::int32_t added;
};

TEST_F(Eval, PieceTermsAddWhiteAndSubtractBlack) {
    // Enemy-occupied targets count as reachable and own ones do not. The bishop on a1 reaches six
    // squares up to an enemy on g7 and earns the zone bonus 418; with an own piece on g7 it keeps
    // five squares and no bonus.
    const Piece_case cases[] = {
        {"knight a1, two free targets", "7k/8/8/8/8/8/8/N6K w - -", "h1", "h8", -3492 + 2 * 14},
        {"knight a1, enemy pieces on its targets", "7k/8/8/8/8/1p6/2p5/N6K w - -", "h1", "h8", -3492 + 2 * 14},
        {"knight a1, own pieces on its targets", "7k/8/8/8/8/1P6/2P5/N6K w - -", "h1", "h8", -3492},
        {"rook a1 hemmed in", "7k/8/8/8/8/8/P7/RK6 w - -", "b1", "h8", -208},
        {"queen d1: 21 squares and the zone once", "4k3/8/8/8/8/7K/8/3Q4 w - -", "h3", "e8", 1269},
        {"bishop: enemy piece on the only zone square", "7k/6p1/8/8/8/8/8/B6K w - -", "h1", "h8", -755 + 6 * 149 + 418},
        {"bishop: own piece on the only zone square", "7k/6P1/8/8/8/8/8/B6K w - -", "h1", "h8", -755 + 5 * 149},
        {"rook giving check reaches no square next to the king", "7k/6PR/8/8/8/8/8/K7 w - -", "a1", "h8", -208 + 7 * 84},
        {"black knight a8 with the black table", "n6k/8/8/8/8/8/8/7K w - -", "h1", "h8", 3492 - 28},
        {"black rook b8 reaching the zone of a missing king", "1r5k/8/8/8/8/8/8/8 w - -", "a1", "h8", -(-104 + 84 * 13 + 665)},
        {"kings and pawns only", "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -", "e1", "e8", 0},
    };
    for (const Piece_case& c : cases) {
        set_up_with_material(c.fen, 0, 0);
        // A non-zero start shows that eval_pieces adds to the running sum instead of replacing it.
        std::int32_t sum = 1000;
        eval_pieces(square_of(c.white_king), square_of(c.black_king), sum);
        EXPECT_EQ(sum - 1000, c.added) << c.what;
    }
}

// What the mirror of a position adds to its sum: black's king-wing pawn table
// is not the mirror of white's, so pawns under a castled king differ.
std::int32_t king_wing_difference() {
    // Has to agree with the phase rule of the evaluation: both sides need at least 1919, otherwise
    // the king-wing tables play no part.
    const bool middlegame = bitboard.value_white_material > 1918 && bitboard.value_black_material > 1918;
    if (!middlegame) return 0;
    std::int32_t difference = 0;
    const Square_set white_king = bitboard.white_piece[piece_king];
    const Square_set black_king = bitboard.black_piece[piece_king];
    // Bits 5 to 7 are f1, g1 and h1; shifted by 56 they are f8, g8 and h8 for black.
    if (white_king & 0xe0ULL)
        for (Square_set set = bitboard.white_piece[piece_pawn]; set; set &= set - 1) {
            const int s = bit_scan_forward(set);
            // The pawn adds white's table value here and, mirrored, subtracts black's at s ^ 56,
            // so the two sums leave the gap between them. A pawn on e5 leaves 255 - 181 = 74.
            difference += pst_white_pawn_king_wing[s] - pst_black_pawn_king_wing[s ^ 56];
        }
    if (black_king & 0xe0ULL << 56)
        for (Square_set set = bitboard.black_piece[piece_pawn]; set; set &= set - 1) {
            const int s = bit_scan_forward(set);
            // Signs follow the mirror again: this black pawn becomes a white one at s ^ 56, which
            // adds white's value there.
            difference += pst_white_pawn_king_wing[s ^ 56] - pst_black_pawn_king_wing[s];
        }
    return difference;
}

void expect_mirror_opposite(const std::string& where) {
    // Serves twice: to prove that evaluating leaves the board untouched, and to restore it after
    // the flip.
    const Chess_board before = bitboard;
    const std::int32_t sum = eval_position_sum();
    const std::int32_t score = eval_position();
    ASSERT_TRUE(boards_equal(before, bitboard)) << "evaluation changed the board: " << where;
    // Must be taken before the flip, since it reads the kings, pawns and material of the
    // unmirrored position.
    const std::int32_t difference = king_wing_difference();
    flip_colours();
    EXPECT_EQ(sum + eval_position_sum(), difference) << where;
    // Centipawns are compared only when the sums are exact opposites; truncation toward zero then
    // keeps the scores opposite too. With a difference, the lost remainders make the scores
    // unpredictable from it.
    if (difference == 0) {
        EXPECT_EQ(score, -eval_position()) << where;
    }
    bitboard = before;
}

// Plays a random legal move for the side to move; false when there is none.
template <Colour C>
bool play_random_move(std::mt19937& random, std::uint8_t ply) {
    using Ss = Search_side<C>;
    Move_list list;
    Ss::generate_captures(list);
    Ss::generate_quiet_moves(list);
    // Also guards the modulo below against division by zero.
    if (list.end_moves == 0) return false;
    const unsigned start = random() % list.end_moves;
    for (unsigned i = 0; i < list.end_moves; ++i) {
        // Starts at a random move and wraps round, so each move is tried at most once: with 20
        // moves and start 18 the order is 18, 19, 0, 1 and so on.
        const auto index = static_cast<Move_index>((start + i) % list.end_moves);
        Ss::make_move(index, ply, list);
        // The generated moves may leave the own king attacked, which shows only once the move is
        // made. A legal move stays on the board for the caller.
        if (Ss::own_king_attacked() == 0) return true;
        // Takes the illegal move back with the same index, ply and list, so the next try starts
        // from the same position.
        Ss::unmake_move(index, ply, list);
    }
    return false;
}

TEST_F(Eval, MirroredPositionsScoreOpposite) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "r2q1rk1/5ppp/8/3PP3/8/8/5PPP/R2Q1RK1 w - -",
    };
    // The fixed seed repeats the same walks on every run, so a failure can be reproduced; sharing
    // one generator lets the walks from one FEN differ.
    std::mt19937 random(20121);
    for (const char* fen : fens) {
        for (int walk = 0; walk < 12; ++walk) {
            set_up_position(fen);
            expect_mirror_opposite(fen);
            for (std::uint8_t ply = 0; ply < 60; ++ply) {
                // The side is a template argument, so the runtime colour has to be turned into one
                // of two calls.
                const bool moved = bitboard.colour_move == colour_white
                                       ? play_random_move<colour_white>(random, ply)
                                       : play_random_move<colour_black>(random, ply);
                if (!moved) break;
                // Captures and promotions change the material, and both the phase and
                // king_wing_difference read these sums, so they are counted again before the
                // check.
                count_material();
                expect_mirror_opposite(std::string(fen) + " after " + std::to_string(ply + 1) + " plies");
            }
        }
    }
}

}  // namespace
