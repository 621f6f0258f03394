/*
 * Rebuilds the board from scratch on each call: sets up a position, then replays the listed moves
 * in order. The key is recomputed after each step, so history entry 0 holds the set-up position
 * and entry 3 the one after three moves.
 */
#include "uci/position.h"

#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "search/game_history.h"

namespace {

const char start_position_line[] = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

void record_key(unsigned entry) {
    const std::uint64_t key = compute_hash_key();
    bitboard.hash_key = key;
    game_hash_history[entry] = key;
    game_ply = static_cast<std::uint16_t>(entry);
}

}  // namespace

void handle_position(const std::string& line) {
    clear_board();
    const std::string text = line;
    // [0] stays a blank; [1..4] the squares, [5] the promotion letter or 0.
    char move_text[6] = {' ', ' ', ' ', ' ', ' ', ' '};

    if (text.compare(0, 12, "position fen") == 0)
        parse_fen(text);
    else
        parse_fen(start_position_line);

    // Distinct fillers replace keys left by an earlier call, so unused entries never equal one
    // another.
    for (unsigned i = 0; i < game_history_size; ++i) game_hash_history[i] = i;
    record_key(0);

    const std::string::size_type moves = text.find("moves");
    if (moves == std::string::npos) return;
    // The character right after "moves" is skipped whatever it is.
    std::string::size_type p = moves + 6;
    std::uint8_t move_counter = 0;  // counts modulo 256
    while (p + 4 <= text.size()) {
        for (int k = 0; k < 4; ++k) move_text[1 + k] = text[p + k];
        // A fifth character that is not a space is the promotion letter: e2e4 advances p by 5,
        // e7e8q by 6.
        if (p + 4 < text.size() && text[p + 4] != ' ') {
            move_text[5] = text[p + 4];
            ++p;
        } else {
            move_text[5] = '\0';
        }
        make_move_from_string(move_text);
        ++move_counter;
        record_key(move_counter);
        p += 5;
    }
}
