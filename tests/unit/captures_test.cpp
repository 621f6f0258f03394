/*
 * Checks the capture generators against full lists of move words, sort keys and their order. Each
 * table case loads a FEN into the global bitboard, runs the generator of the side to move and
 * compares its list with one built by the small helpers below. Two further tests change the board
 * record by hand after loading it, to reach states that a FEN does not give.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/captures.h"
#include "fixtures.h"
#include "perft.h"

namespace {

// One generated move with its sort key. Comparing both fields means that a right move with a wrong
// key still fails the test.
struct Entry {
    Move_word move;
    std::int32_t key;
    bool operator==(const Entry& other) const { return move == other.move && key == other.key; }
};

// Google Test finds this by argument-dependent lookup, so it must stay in the same namespace as
// Entry. Moves print in hex, where the word's fields are easier to pick out, and the stream goes
// back to decimal for the key.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << std::hex << "0x" << e.move << std::dec << " key " << e.key;
}

// Runs the generator that matches the side to move and returns its list in generation order. The
// position must be loaded first, since both generators read the global bitboard.
std::vector<Entry> captures_of(const char* fen) {
    set_up_position(fen);
    Move_list list;
    if (bitboard.colour_move == colour_white)
        generate_captures_white(list);
    else
        generate_captures_black(list);
    // When only captures are generated, the capture section must reach the end of the list.
    // Promotions without a capture fall inside that section too.
    EXPECT_EQ(list.end_captures, list.end_moves);
    std::vector<Entry> entries;
    for (unsigned i = 0; i < list.end_moves; ++i) entries.push_back({list.move[i], list.sort_key[i]});
    return entries;
}

// The key puts the most valuable victim first and, among equal victims, the least valuable
// attacker. A pawn taking a pawn gets 10 * 1 - 1 = 9, while a king, code 6, taking the same pawn
// gets 4.
Entry capture(Piece_code victim, Piece_code mover, const char* from, const char* to) {
    return {make_move_word(victim, move_capture, square_of(from), square_of(to), mover), 10 * victim - mover};
}

// Promotions and en passant are pawn moves that share one fixed key, whatever the victim is.
Entry special(Piece_code victim, Move_kind kind, const char* from, const char* to) {
    return {make_move_word(victim, kind, square_of(from), square_of(to), piece_pawn), special_sort_key};
}

// Queen, rook, bishop, knight promotions to one square.
std::vector<Entry> promotions(Piece_code victim, const char* from, const char* to) {
    // A victim of 0 means a plain step forward, which has its own set of promotion kinds.
    const Move_kind queen = victim ? move_capture_promotion_queen : move_promotion_queen;
    std::vector<Entry> four;
    // Relies on the four kinds having consecutive codes with the queen highest: the capturing ones
    // run 25, 24, 23, 22.
    for (int step = 0; step < 4; ++step)
        four.push_back(special(victim, static_cast<Move_kind>(queen - step), from, to));
    return four;
}

// Keeps the parts in the order given, which matters because the lists are compared element by
// element.
std::vector<Entry> join(std::initializer_list<std::vector<Entry>> parts) {
    std::vector<Entry> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Capture_case {
    const char* what;
    const char* fen;
    std::vector<Entry> expected;
};

TEST(GenerateCaptures, EntriesKeysAndOrder) {
    const Capture_case cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {}},
        {"1. e4 d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6", {{0x18dc081, 9}}},
        {"promotions ahead, then to each target", "3r1r1k/4P3/8/8/8/8/8/4K3 w - -",
         join({promotions(0, "e7", "e8"), promotions(piece_rook, "e7", "d8"),
               promotions(piece_rook, "e7", "f8")})},
        {"blocked promotion square", "3rnr1k/4P3/8/8/8/8/8/4K3 w - -",
         join({promotions(piece_rook, "e7", "d8"), promotions(piece_rook, "e7", "f8")})},
        {"en passant behind each pawn's own captures",
         "4k3/8/1n6/2PpP3/8/8/8/4K3 w - d6",
         {capture(piece_knight, piece_pawn, "c5", "b6"),
          special(piece_pawn, move_taking_passage, "c5", "d6"),
          {0x1ae4141, special_sort_key}}},
        {"black en passant onto e3",
         "4k3/8/8/8/3pP3/8/8/4K3 b - e3",
         {special(piece_pawn, move_taking_passage, "d4", "e3")}},
        {"en passant from the h-file",
         "4k3/8/8/6pP/8/8/8/4K3 w - g6",
         {special(piece_pawn, move_taking_passage, "h5", "g6")}},
        {"black promotions and capture promotions", "4k3/8/8/8/8/8/6p1/4K2R b - -",
         join({promotions(0, "g2", "g1"), promotions(piece_rook, "g2", "h1")})},
        {"knight takes king", "4k3/8/5N2/8/8/8/8/4K3 w - -", {capture(piece_king, piece_knight, "f6", "e8")}},
        {"pawns, knights, bishops, rooks, queens, king; targets ascending",
         "4k3/8/8/2p1p3/3K4/1n1Q4/P1BNR3/b2r4 w - -",
         {capture(piece_knight, piece_pawn, "a2", "b3"), capture(piece_knight, piece_knight, "d2", "b3"),
          capture(piece_rook, piece_bishop, "c2", "d1"), capture(piece_knight, piece_bishop, "c2", "b3"),
          capture(piece_pawn, piece_rook, "e2", "e5"), capture(piece_knight, piece_queen, "d3", "b3"),
          capture(piece_pawn, piece_king, "d4", "c5"), capture(piece_pawn, piece_king, "d4", "e5")}},
        {"only the lower of two kings",
         "4k3/8/8/8/8/8/1p1p4/2K1K3 w - -",
         {capture(piece_pawn, piece_king, "c1", "b2"), capture(piece_pawn, piece_king, "c1", "d2")}},
        {"a white set-up pawn on rank 8 captures nothing", "P1n1k3/8/8/8/8/8/8/4K3 w - -", {}},
        {"black set-up pawn on rank 8 captures nothing", "1p2k3/P1P5/8/8/8/8/8/4K3 b - -", {}},
    };
    // The vectors must match in length, order and content, so an extra, missing or misplaced move
    // fails. The trace names the case, as a failure would otherwise show just two lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(captures_of(c.fen), c.expected);
    }
}

TEST(GenerateCaptures, PassantDoesNotWrapAroundTheBoard) {
    // A target on h5 (only flags set by hand can give it) is sq + 7 from a5 but
    // on the far side of the board; the bytes are trusted otherwise.
    set_up_position("4k3/8/8/P6p/8/8/8/4K3 w - -");
    // Squares count from a1 = 0 along the ranks, so x = 7 and y = 4 give 4 * 8 + 7 = 39. The pawn
    // on a5 stands on 32 and 32 + 7 is also 39, so the difference alone looks like a diagonal
    // step. The generator has to compare files as well.
    bitboard.taking_passage_yes = 1;
    bitboard.taking_passage_x = 7;
    bitboard.taking_passage_y = 4;
    Move_list list;
    generate_captures_white(list);
    EXPECT_EQ(list.end_moves, 0);
}

TEST(GenerateCaptures, HiddenVictimsStillLeavePassantAndPromotions) {
    set_up_position("4k3/1P6/5p2/3pP3/8/8/8/4K3 w - d6");
    // Takes the black pawns out of the combined set but leaves them in their own. The ordinary
    // capture e5xf6 must then vanish, while en passant, which depends on the passant fields, and
    // the promotion on the empty b8 remain.
    bitboard.all_black_piece &= ~bitboard.black_piece[piece_pawn];
    Move_list list;
    generate_captures_white(list);
    // Puts the pawns back so that the global board is consistent again for whatever runs next.
    bitboard.all_black_piece |= bitboard.black_piece[piece_pawn];
    std::vector<Entry> entries;
    for (unsigned i = 0; i < list.end_moves; ++i) entries.push_back({list.move[i], list.sort_key[i]});
    EXPECT_EQ(entries,
              join({{special(piece_pawn, move_taking_passage, "e5", "d6")}, promotions(0, "b7", "b8")}));
}

}  // namespace
