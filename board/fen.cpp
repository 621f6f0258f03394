#include "board/fen.h"

#include <cstddef>

#include "board/attacks.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/colour_traits.h"

namespace {

constexpr std::size_t fen_start = 13;  // after "position fen" and one more character
constexpr unsigned off_board = 8;      // rows and files stop here, so nothing wraps back on

Piece_code piece_of_letter(char letter) {
    switch (letter) {
        case 'P': case 'p': return piece_pawn;
        case 'N': case 'n': return piece_knight;
        case 'B': case 'b': return piece_bishop;
        case 'R': case 'r': return piece_rook;
        case 'Q': case 'q': return piece_queen;
        case 'K': case 'k': return piece_king;
        default: return piece_none;
    }
}

unsigned capped_add(unsigned value, unsigned by) { return value + by < off_board ? value + by : off_board; }

template <Colour C>
void put_piece(Piece_code piece, unsigned square) {
    using Sd = Side<C>;
    Sd::own_piece()[piece] |= square_bit[square];
    Sd::own_all() |= square_bit[square];
    Sd::own_name()[square] = piece;
}

// Handles one placement character at (row, file); a digit 2 to 8 moves the file
// on by its value less one. A square off the board places nothing.
void place_character(char c, unsigned row, unsigned& file) {
    if (c >= '2' && c <= '8') {
        file = capped_add(file, static_cast<unsigned>(c - '1'));
        return;
    }
    const Piece_code piece = piece_of_letter(c);
    if (piece == piece_none || row >= off_board || file >= off_board) return;
    const unsigned square = (7 - row) * 8 + file;
    if (c >= 'a')
        put_piece<colour_black>(piece, square);
    else
        put_piece<colour_white>(piece, square);
}

// Reads the placement from fen_start; returns the index of the blank that ends
// it, or the line's length when the line ends first.
std::size_t read_placement(const std::string& line) {
    unsigned row = 0, file = 0;
    bool row_start = true;
    std::size_t i = fen_start;
    for (; i < line.size() && line[i] != ' '; ++i) {
        const char c = line[i];
        if (c == '/') {
            row = capped_add(row, 1);
            row_start = true;
            continue;
        }
        file = row_start ? 0 : capped_add(file, 1);
        row_start = false;
        place_character(c, row, file);
    }
    return i;
}

std::size_t skip_blanks(const std::string& line, std::size_t i) {
    while (i < line.size() && line[i] == ' ') ++i;
    return i;
}

// Side, castling and en passant after the placement; the end of the line ends
// whatever is being read.
void read_fields(const std::string& line, std::size_t i) {
    i = skip_blanks(line, i);
    if (i >= line.size()) return;
    bitboard.colour_move = line[i] == 'w' ? colour_white : colour_black;

    // The castling field begins two characters after the side letter.
    for (i += 2; i < line.size() && line[i] != ' '; ++i) {
        switch (line[i]) {
            case 'K': bitboard.castling_K = 1; break;
            case 'Q': bitboard.castling_Q = 1; break;
            case 'k': bitboard.castling_k = 1; break;
            case 'q': bitboard.castling_q = 1; break;
            default: break;
        }
    }

    i = skip_blanks(line, i);
    if (i >= line.size() || line[i] == '-') return;
    bitboard.taking_passage_yes = 1;
    const char file = line[i];
    bitboard.taking_passage_x = file >= 'a' && file <= 'h' ? static_cast<std::uint8_t>(file - 'a') : 255;
    const char rank = i + 1 < line.size() ? line[i + 1] : '\0';
    bitboard.taking_passage_y = rank >= '1' && rank <= '8' ? static_cast<std::uint8_t>(rank - '1') : 255;
}

// Keeps an en passant square only where a pawn of the side not to move has just
// passed over it: on rank 6 with white to move (rank 3 with black), empty, with
// that pawn behind it. Make and unmake trust the square.
void keep_sound_taking_passage() {
    Chess_board& b = bitboard;
    if (!b.taking_passage_yes) return;
    const bool white_to_move = b.colour_move == colour_white;
    bool sound = b.taking_passage_x < 8 && b.taking_passage_y == (white_to_move ? 5 : 2);
    if (sound) {
        const unsigned square = b.taking_passage_y * 8u + b.taking_passage_x;
        const bool empty = (b.all_piece & square_bit[square]) == 0;
        const bool pawn_behind = white_to_move ? b.black_name_from_coord[square - 8] == piece_pawn
                                               : b.white_name_from_coord[square + 8] == piece_pawn;
        sound = empty && pawn_behind;
    }
    if (!sound) b.taking_passage_yes = b.taking_passage_x = b.taking_passage_y = 0;
}

// Keeps a castling right only with the own king on e1 (e8) and an own rook on
// that right's corner, the pieces that castling moves.
template <Colour C>
void keep_sound_castling() {
    using Cs = Castling<C>;
    const std::uint8_t* names = Side<C>::own_name();
    const bool king_home = names[Cs::king_square] == piece_king;
    std::uint8_t& long_right = bitboard.*Cs::long_right;
    std::uint8_t& short_right = bitboard.*Cs::short_right;
    long_right = long_right && king_home && names[Cs::queen_corner] == piece_rook;
    short_right = short_right && king_home && names[Cs::king_corner] == piece_rook;
}

}  // namespace

void parse_fen(std::string line) {
    clear_board();
    const std::size_t placement_end = read_placement(line);
    bitboard.all_piece = bitboard.all_white_piece | bitboard.all_black_piece;
    read_fields(line, placement_end);
    keep_sound_castling<colour_white>();
    keep_sound_castling<colour_black>();
    keep_sound_taking_passage();
}
