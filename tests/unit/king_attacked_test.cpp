#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/king_attacked.h"
#include "fixtures.h"

namespace {

class KingAttacked : public ::testing::Test {
protected:
    static void SetUpTestSuite() { init_attack_tables(); }
    void SetUp() override { clear_board(); }
};

struct King_case {
    const char* pieces;
    int white_king, black_king;  // expected results of the two king tests
};

TEST_F(KingAttacked, KingTests) {
    const King_case cases[] = {
        {"Ke1 re8 kh8", 4, 0},
        {"Ke1 re8 Ne5 kh8", 0, 0},         // a piece between blocks the ray
        {"Ke1 re8 ne5 kh8", 0, 0},         // also a piece of the attacker's own colour
        {"Ke1 qe8 bb4 ka8", 5, 0},         // queens on files come before bishops
        {"Ke1 bb4 ka8", 3, 0},
        {"Ke1 qa5 nf3 kh8", 5, 0},         // queens on diagonals come before knights
        {"Ke1 nf3 kh8", 2, 0},
        {"Ke4 pd5 kh8", 1, 0},
        {"Ke4 pf5 kh8", 1, 0},
        {"Ke4 pe5 kh8", 0, 0},
        {"Ke4 pd3 kh8", 0, 0},
        {"Ka4 ph4 kh8", 0, 0},             // no wrap to the far edge
        {"Kh4 pa6 kh8", 0, 0},
        {"Ka4 pb5 kh8", 1, 0},
        {"Kh4 pg5 kh8", 1, 0},
        {"Ke4 ke5", 6, 6},
        {"kg2 Ph1 Ka8", 0, 1},             // white pawns on rank 1 are seen from g2
        {"kh2 Pg1 Ka8", 0, 1},
        {"kc2 Pb1 Ka8", 0, 0},             // but never from a2 to f2
        {"kf2 Pe1 Ka8", 0, 0},
        {"kg2 Pf1 Ka8", 0, 1},
        {"ke5 Pd4 Ka1", 0, 1},
        {"ke5 Pe4 Ka1", 0, 0},
        {"ka5 Ph3 Kc1", 0, 0},             // no wrap for white pawns either
        {"kh5 Pa5 Kc1", 0, 0},
        {"ra8 kh8", 4, 0},                 // without a white king a1 is tested
        {"ra8 Pa4 kh8", 0, 0},
        {"Ka1 Kh1 rh8 kd8", 0, 0},         // the lower king is tested
        {"Kh1 Ka1 ra8 kd8", 4, 0},
        {"Kd1 Rd8 kd5", 0, 4},
        {"Kd1 Qh1 kd5", 0, 5},
        {"Ka1 Bb3 kd5", 0, 3},
        {"Ka1 Nc3 kd5", 0, 2},
        {"Ka1 Qd8 Rd7 kd5", 0, 4},         // rooks before queens on the same file
    };
    for (const King_case& c : cases) {
        clear_board();
        place_all(c.pieces);
        EXPECT_EQ(white_king_attacked(), c.white_king) << c.pieces;
        EXPECT_EQ(black_king_attacked(), c.black_king) << c.pieces;
    }
}

TEST_F(KingAttacked, BlackPawnsAreNotLookedForOnRank8) {
    // Nothing beyond the name array is read: the bytes after it hold 1, the pawn's code.
    for (int file = 0; file < 8; ++file) {
        clear_board();
        const std::string king = std::string(1, static_cast<char>('a' + file)) + "8";
        place_all("K" + king + " pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 kd1");
        bitboard.colour_move = colour_white;
        bitboard.taking_passage_yes = bitboard.taking_passage_x = bitboard.taking_passage_y = 1;
        bitboard.castling_Q = bitboard.castling_K = bitboard.castling_q = bitboard.castling_k = 1;
        EXPECT_EQ(white_king_attacked(), 0) << king;
    }
}

TEST_F(KingAttacked, StartPositionSquares) {
    place_all("Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
              "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7");
    struct Case {
        const char* square;
        int by_black, by_white;
    };
    const Case cases[] = {
        {"f3", 0, 2},  // g1 knight found before the pawns
        {"f6", 2, 0},
        {"d3", 0, 1},
        {"d6", 1, 0},
        {"e4", 0, 0},
        {"a3", 0, 2},
        {"h6", 2, 0},
        {"e2", 0, 3},  // own pieces are attacked too: the f1 bishop guards e2 ...
        {"e7", 3, 0},  // ... and the f8 bishop e7, before the queen on d8
        {"d7", 5, 0},
    };
    for (const Case& c : cases) {
        const std::uint8_t sq = square_of(c.square);
        EXPECT_EQ(square_attacked_by_black(sq), c.by_black) << c.square;
        EXPECT_EQ(square_attacked_by_white(sq), c.by_white) << c.square;
    }
    EXPECT_EQ(white_king_attacked(), 0);
    EXPECT_EQ(black_king_attacked(), 0);
}

}  // namespace
