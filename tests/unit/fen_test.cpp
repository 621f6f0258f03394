#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "fixtures.h"

namespace {

class Fen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { init_attack_tables(); }
};

const std::string start_line = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

// The sets and the name arrays tell the same story, and the colours do not overlap.
void expect_consistent_board() {
    const Chess_board& b = bitboard;
    Square_set white = 0, black = 0;
    for (int p = 1; p <= 6; ++p) {
        white |= b.white_piece[p];
        black |= b.black_piece[p];
        for (int sq = 0; sq < 64; ++sq) {
            EXPECT_EQ((b.white_piece[p] >> sq & 1) != 0, b.white_name_from_coord[sq] == p) << sq;
            EXPECT_EQ((b.black_piece[p] >> sq & 1) != 0, b.black_name_from_coord[sq] == p) << sq;
        }
    }
    EXPECT_EQ(b.white_piece[0], 0u);
    EXPECT_EQ(b.black_piece[0], 0u);
    EXPECT_EQ(b.all_white_piece, white);
    EXPECT_EQ(b.all_black_piece, black);
    EXPECT_EQ(white & black, 0u);
    EXPECT_EQ(b.all_piece, white | black);
}

// The placement as a piece text in the form of place_all, squares a1 to h8.
std::string placement() {
    const char* letters = " PNBRQK";
    std::string text;
    for (int sq = 0; sq < 64; ++sq) {
        const std::string name{static_cast<char>('a' + (sq & 7)), static_cast<char>('1' + (sq >> 3))};
        if (bitboard.white_name_from_coord[sq]) text += " " + std::string(1, letters[bitboard.white_name_from_coord[sq]]) + name;
        if (bitboard.black_name_from_coord[sq])
            text += " " + std::string(1, static_cast<char>(letters[bitboard.black_name_from_coord[sq]] - 'A' + 'a')) + name;
    }
    return text.empty() ? text : text.substr(1);
}

struct Flags {
    int colour, K, Q, k, q, passage_yes, passage_x, passage_y;
};

void expect_flags(const Flags& f) {
    const Chess_board& b = bitboard;
    EXPECT_EQ(b.colour_move, f.colour);
    EXPECT_EQ(b.castling_K, f.K);
    EXPECT_EQ(b.castling_Q, f.Q);
    EXPECT_EQ(b.castling_k, f.k);
    EXPECT_EQ(b.castling_q, f.q);
    EXPECT_EQ(b.taking_passage_yes, f.passage_yes);
    EXPECT_EQ(b.taking_passage_x, f.passage_x);
    EXPECT_EQ(b.taking_passage_y, f.passage_y);
}

TEST_F(Fen, StartPosition) {
    place_all("Ke1 Kd8");  // a stale board: everything is replaced
    bitboard.hash_key = 77;
    bitboard.value_white_material = 5;
    parse_fen(start_line);
    EXPECT_EQ(placement(),
              "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
              "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8");
    expect_consistent_board();
    expect_flags({colour_white, 1, 1, 1, 1, 0, 0, 0});
    EXPECT_EQ(bitboard.hash_key, 0u);
    EXPECT_EQ(bitboard.value_white_material, 0);
    EXPECT_EQ(bitboard.value_black_material, 0);
}

struct Fen_case {
    const char* fen;  // after "position fen "
    const char* pieces;
    Flags flags;
};

TEST_F(Fen, FieldsAsRead) {
    const Fen_case cases[] = {
        {"8/8/8/8/8/8/8/4K2k w - -", "Ke1 kh1", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"8/8/8/8/8/8/8/4K2k b - - 12 40", "Ke1 kh1", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"8/8/8/8/8/8/8/4K2k x - -", "Ke1 kh1", {0, 0, 0, 0, 0, 0, 0, 0}},  // other side letters: black
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 1, 1, 1, 1, 0, 0, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 1, 0, 0, 1, 0, 0, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w -Qx -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 0, 1, 0, 0, 0, 0, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 0, 0, 0, 0, 0, 0, 0}},
        // En passant as the last character of the line, after a real double push.
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3", "Ke1 Pe4 ke8", {0, 0, 0, 0, 0, 1, 4, 2}},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "Ke1 pd5 Pe5 ke8", {1, 0, 0, 0, 0, 1, 3, 5}},
        // Written even though no pawn can take: kept.
        {"4k3/8/8/8/P7/8/8/4K3 b - a3", "Ke1 Pa4 ke8", {0, 0, 0, 0, 0, 1, 0, 2}},
        // "9", "0" and "1" take one square each, like any other odd character.
        {"4k3/8/8/8/8/8/8/9K6 w - -", "Kb1 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/8/0x1K4 w - -", "Kd1 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/8/1K6 w - -", "Kb1 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        // Extra blanks before the side letter are skipped.
        {"4k3/8/8/8/8/8/8/4K2R    w K   -", "Ke1 Rh1 ke8", {1, 1, 0, 0, 0, 0, 0, 0}},
        // A second blank after the side letter empties the castling field, and
        // the castling text is read as the en passant field (and dropped).
        {"r3k2r/8/8/8/8/8/8/R3K2R w  KQkq -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 0, 0, 0, 0, 0, 0, 0}},
        // The character after the side letter is not looked at.
        {"r3k2r/8/8/8/8/8/8/R3K2R wxkq -", "Ra1 Ke1 Rh1 ra8 ke8 rh8", {1, 0, 0, 1, 1, 0, 0, 0}},
        // A "/" at the start of a row skips that row.
        {"4k3//8/8/8/8/4K3/8 w - -", "Ke2 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 Ph2 Pe4 "
         "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8",
         {0, 1, 1, 1, 1, 1, 4, 2}},
    };
    for (const Fen_case& c : cases) {
        SCOPED_TRACE(c.fen);
        parse_fen(std::string("position fen ") + c.fen);
        EXPECT_EQ(placement(), c.pieces);
        expect_consistent_board();
        expect_flags(c.flags);
    }
}

// Rights and en passant squares that make and unmake could not undo are dropped.
TEST_F(Fen, UnsoundFlagsAreDropped) {
    const Fen_case cases[] = {
        {"4k3/8/3N4/4P3/8/8/8/4K3 w - d6", "Ke1 Pe5 Nd6 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},   // square taken
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", "Ke1 Pe5 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},         // no pawn behind
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", "Ke1 Pd5 Pe5 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},    // own pawn behind
        {"4k3/8/8/8/3pP3/8/8/4K3 w - e3", "Ke1 pd4 Pe4 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},    // wrong rank for white
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", "Ke1 pd5 Pe5 ke8", {0, 0, 0, 0, 0, 0, 0, 0}},    // wrong rank for black
        {"4k3/8/8/3pP3/8/8/8/4K3 w - i6", "Ke1 pd5 Pe5 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},    // bad file
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d9", "Ke1 pd5 Pe5 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},    // bad rank
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d", "Ke1 pd5 Pe5 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},     // line ends
        {"4k3/8/8/8/8/8/8/7K w K -", "Kh1 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/8/3K3R w K -", "Kd1 Rh1 ke8", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/8/R3K2N w KQ -", "Ra1 Ke1 Nh1 ke8", {1, 0, 1, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/8/r3K2R w KQ -", "ra1 Ke1 Rh1 ke8", {1, 1, 0, 0, 0, 0, 0, 0}},   // enemy rook
        {"r3k2r/8/8/8/8/8/8/4K3 b kq -", "Ke1 ra8 ke8 rh8", {0, 0, 0, 1, 1, 0, 0, 0}},
        {"r2k3r/8/8/8/8/8/8/4K3 b kq -", "Ke1 ra8 kd8 rh8", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"r3k2R/8/8/8/8/8/8/4K3 b kq -", "Ke1 ra8 ke8 Rh8", {0, 0, 0, 0, 1, 0, 0, 0}},
        {"4K3/8/8/8/8/8/8/R3k2R w KQ -", "Ra1 ke1 Rh1 Ke8", {1, 0, 0, 0, 0, 0, 0, 0}},   // kings swapped
    };
    for (const Fen_case& c : cases) {
        SCOPED_TRACE(c.fen);
        parse_fen(std::string("position fen ") + c.fen);
        EXPECT_EQ(placement(), c.pieces);
        expect_flags(c.flags);
    }
}

// Hostile lines: nothing outside the board or the line is touched, the board
// stays consistent and keeps what was read before the line ended.
TEST_F(Fen, HostileLines) {
    const std::string long_blanks(300, ' ');
    const std::string many_eights(100, '8');
    struct Case {
        std::string line;
        const char* pieces;
        int colour, K;
    };
    const Case cases[] = {
        {"position fen K7/8/8/8/8/8/8/8/k7 w - -", "Ka8", 1, 0},              // a ninth row places nothing
        {"position fen K7/8/8/8/8/8/8/8/8/8/8/8/8/8/kkkkkkkk w - -", "Ka8", 1, 0},
        {"position fen KKKKKKKKkkkk/8/8/8/8/8/8/8 w - -",
         "Ka8 Kb8 Kc8 Kd8 Ke8 Kf8 Kg8 Kh8", 1, 0},                              // a row of twelve squares
        {"position fen 7K8k/8/8/8/8/8/8/8 b - -", "Kh8", 0, 0},
        {"position fen " + many_eights + "k/8/8/8/8/8/8/8 w - -", "", 1, 0},   // the file never wraps back
        {"position fen " + std::string(70000, 'k') + " w - -", "ka8 kb8 kc8 kd8 ke8 kf8 kg8 kh8", 1, 0},
        {"position fen " + std::string(2000, '/') + "K w - -", "", 1, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R" + long_blanks + "w" + " K" + long_blanks + "-",
         "Ke1 Rh1 ke8", 1, 1},                                                 // read past character 255
        {"position fen 4k3/8/8/8/8/8/8/4K2R", "Ke1 Rh1 ke8", 0, 0},            // the line ends in the placement
        {"position fen 4k3/8/8/8/8/8/8/4K2R ", "Ke1 Rh1 ke8", 0, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R   ", "Ke1 Rh1 ke8", 0, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w", "Ke1 Rh1 ke8", 1, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w ", "Ke1 Rh1 ke8", 1, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K", "Ke1 Rh1 ke8", 1, 1},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K ", "Ke1 Rh1 ke8", 1, 1},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K   ", "Ke1 Rh1 ke8", 1, 1},
        {"position fen ", "", 0, 0},
        {"position fen", "", 0, 0},
        {"", "", 0, 0},
        {std::string("position fen 4k3/8/8/8/8/8/8/4K3\0 w - -", 35), "Ke1 ke8", 1, 0},
        {"position fen \xff\x80\x01/8 w - -", "", 1, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K e", "Ke1 Rh1 ke8", 1, 1},
        // Not chess, but accepted: no kings, two kings, pawns on the end ranks.
        {"position fen PPPPPPPP/8/8/8/8/8/8/pppppppp b - -",
         "pa1 pb1 pc1 pd1 pe1 pf1 pg1 ph1 Pa8 Pb8 Pc8 Pd8 Pe8 Pf8 Pg8 Ph8", 0, 0},
        {"position fen 8/8/8/8/8/8/8/KK6 w - -", "Ka1 Kb1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        place_all("Qd4 qd5");  // left over from an earlier position
        bitboard.castling_q = 1;
        parse_fen(c.line);
        EXPECT_EQ(placement(), c.pieces);
        expect_consistent_board();
        EXPECT_EQ(bitboard.colour_move, c.colour);
        EXPECT_EQ(bitboard.castling_K, c.K);
        EXPECT_EQ(bitboard.castling_q, 0);
        EXPECT_EQ(bitboard.taking_passage_yes, 0);
    }
}

}  // namespace
