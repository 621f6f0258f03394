#include "board/move_text.h"

#include <iostream>

#include "board/side_to_move.h"

namespace {

constexpr unsigned no_square = 64;

unsigned square_from_text(char file, char rank) {
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return no_square;
    return static_cast<unsigned>(rank - '1') * 8 + static_cast<unsigned>(file - 'a');
}

// Places after the first matching entry: promotions of one pawn to one square
// stand together as queen, rook, bishop, knight. Negative: not a letter we read.
int promotion_offset(char letter) {
    switch (letter) {
        case '\0':
        case 'q': return 0;
        case 'r': return 1;
        case 'b': return 2;
        case 'n': return 3;
        default: return -1;
    }
}

bool is_promotion(Move_word move) {
    const Move_kind kind = move_kind(move);
    return (kind >= move_promotion_knight && kind <= move_promotion_queen) ||
           (kind >= move_capture_promotion_knight && kind <= move_capture_promotion_queen);
}

// The index of the entry the text names, or end_moves when it names none.
unsigned find_move(const Move_list& list, const char* move_text) {
    const unsigned end = list.end_moves;
    const unsigned from = square_from_text(move_text[1], move_text[2]);
    const unsigned to = square_from_text(move_text[3], move_text[4]);
    const int offset = promotion_offset(move_text[5]);
    if (from == no_square || to == no_square || offset < 0) return end;
    unsigned i = 0;
    while (i < end && (from_square(list.move[i]) != from || to_square(list.move[i]) != to)) ++i;
    if (i == end || offset == 0) return i;
    // A letter other than "q" selects among the four promotions only.
    const unsigned chosen = i + static_cast<unsigned>(offset);
    if (!is_promotion(list.move[i]) || chosen >= end || from_square(list.move[chosen]) != from ||
        to_square(list.move[chosen]) != to)
        return end;
    return chosen;
}

// Letter after the squares by move kind; '\0' writes nothing.
char kind_letter(Move_kind kind, bool root_info) {
    static const char piece_letter[] = "xpnbrqk";
    if (kind <= move_short_castling) return root_info ? ' ' : '\0';
    if (kind == move_taking_passage) return '\0';
    if (kind >= 10 && kind <= 15) return piece_letter[kind - 10];
    if (kind >= 20 && kind <= 26) return piece_letter[kind - 20];
    return ' ';
}

void write_move(Move_word move, bool root_info) {
    const unsigned from = from_square(move);
    const unsigned to = to_square(move);
    std::cout << static_cast<char>('a' + (from & 7)) << (from >> 3) + 1;
    std::cout << static_cast<char>('a' + (to & 7)) << (to >> 3) + 1;
    const char letter = kind_letter(move_kind(move), root_info);
    if (letter != '\0') std::cout << letter;
}

}  // namespace

void make_move_from_string(const char* move_text) {
    const Move_list list = generate_all_moves();
    const unsigned index = find_move(list, move_text);
    if (index >= list.end_moves) {
        std::cout << "WARNING ! moves error" << "\n";
        return;
    }
    make_move_of_side_to_move(static_cast<Move_index>(index), list);
}

void print_move(Move_word move) { write_move(move, false); }

void print_root_info_move(Move_word move) { write_move(move, true); }
