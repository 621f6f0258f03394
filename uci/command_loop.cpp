/*
 * Serves text commands from the input: each line goes to the first handler whose keyword begins
 * it. Numeric arguments pass through value_after_keyword, which locates the keyword and lets
 * read_number parse what follows. Streams and attack tables are set up before the first line is
 * taken, and the handlers work on the shared hash_table and hash_age. The loop returns 0 once no
 * line can be taken, whereas quit ends the process from inside its handler.
 */
#include "uci/command_loop.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "board/attacks.h"
#include "board/keys.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/table.h"
#include "uci/go.h"
#include "uci/position.h"

char command_buffer[line_buffer_size];

std::int32_t read_number(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate toward the sign's limit so that the value saturates there.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping after every digit keeps the next multiplication by ten within 64 bits.
        // "-3000000000" stops at 2147483648 and returns -2147483648; text without digits returns
        // 0.
        if (value > limit) value = limit;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> value_after_keyword(const std::string& line, const std::string& keyword,
                                                bool to_blank) {
    const std::string::size_type position = line.find(keyword);
    if (position == std::string::npos) return std::nullopt;
    // The character right after the keyword is skipped, whatever it is.
    const std::string::size_type start = position + keyword.size() + 1;
    // A keyword at the very end of the line counts as present and yields 0, not nullopt.
    if (start >= line.size()) return 0;
    std::string::size_type end = line.size();
    if (to_blank) {
        // The blank is looked for from start itself, so a second space after the keyword leaves
        // empty text, which reads as 0.
        const std::string::size_type blank = line.find(' ', start);
        if (blank != std::string::npos) end = blank;
    }
    return read_number(line.substr(start, end - start).c_str());
}

void handle_uci(const std::string&) {
    std::cout << "id name Tarsk_m1_6_Beta_9_may_2012_QZ" << "\n";
    std::cout << "id author Velmoran Tobrin" << "\n";
    std::cout << "option name Hash type spin default 1 min 1 max 1024" << "\n";
    init_zobrist_keys();
    hash_table.init_hash_moves();
    hash_age = 0;
    std::cout << "uciok " << "\n";
}

void handle_isready(const std::string&) { answer_isready(); }

void handle_setoption(const std::string& line) {
    // "setoption name Hash value 64" gives 64. A line without "Hash value" gives 0, which leaves
    // the table size alone.
    const std::int32_t n = value_after_keyword(line, "Hash value", false).value_or(0);
    const std::uint16_t megabytes = static_cast<std::uint16_t>(n);
    if (megabytes != 0) hash_table.set_hash_size(megabytes);
}

void handle_ucinewgame(const std::string&) {
    hash_age = 0;
    // The pointer is tested because this command can arrive while no table is allocated.
    if (hash_table.p_hash_moves != nullptr) hash_table.clear_hash_moves();
}

void handle_quit(const std::string&) {
    hash_table.free_hash_moves();
    std::exit(1);
}

namespace {

struct Command {
    const char* keyword;
    void (*handler)(const std::string&);
};

// Tested in this order: "ucinewgame" must come before its prefix "uci".
const Command command_table[] = {
    {"ucinewgame", handle_ucinewgame}, {"uci", handle_uci},           {"setoption", handle_setoption},
    {"isready", handle_isready},       {"position", handle_position}, {"go", handle_go},
    {"quit", handle_quit},
};

// Matches by prefix, so the handler receives the whole line with its keyword, and a line that
// matches no entry, even an empty one, gets the warning.
void dispatch(const std::string& line) {
    for (const Command& command : command_table) {
        const std::size_t length = std::strlen(command.keyword);
        if (line.compare(0, length, command.keyword) == 0 && line.size() >= length) {
            command.handler(line);
            return;
        }
    }
    std::cout << "WARNING ! Unknown command" << "\n";
}

}  // namespace

int run_engine() {
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    platform_init_streams();
    init_attack_tables();
    // Reads fail at end of input, on an error and for a line longer than the buffer.
    while (read_ahead.take_for_command_loop(command_buffer)) {
        const std::string line(command_buffer);
        dispatch(line);
    }
    return 0;
}
