#include "search/poll.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/platform.h"
#include "search/table.h"

std::uint8_t stop_search;
std::uint16_t poll_counter;
std::uint32_t quiescence_work;
char poll_buffer[line_buffer_size];
double time_hard_limit;
std::int32_t clock_iteration_start;

void act_on_poll_line() {
    if (std::strcmp(poll_buffer, "quit") == 0) {
        std::cout << "Tarsk: quit command. I am terminated." << "\n";
        hash_table.free_hash_moves();
        std::exit(1);
    }
    if (std::strcmp(poll_buffer, "stop") == 0) {
        stop_search = 1;
    } else if (std::strcmp(poll_buffer, "isready") == 0) {
        // A GUI may wait for this at any time; the search goes on.
        answer_isready();
        std::cout.flush();
    }
}

void answer_isready() {
    std::cout << "readyok " << "\n";
    std::cout << "\n";
}

void check_time() {
    const double elapsed = clock_seconds_since(clock_iteration_start, platform_clock());
    if (time_hard_limit > 0.0 && elapsed > time_hard_limit) stop_search = 1;
}

namespace {

// A line that the capture search's poll read but only the command loop acts on.
char held_line[line_buffer_size];
bool line_held = false;

bool is_search_command(const char* line) {
    return std::strcmp(line, "stop") == 0 || std::strcmp(line, "quit") == 0 ||
           std::strcmp(line, "isready") == 0;
}

}  // namespace

void listen_for_input(bool keep_other_lines) {
    quiescence_work = 0;
    if (line_held) {
        // The node search's poll takes the kept line as it would have read it.
        if (!keep_other_lines) {
            std::strcpy(poll_buffer, held_line);
            line_held = false;
            act_on_poll_line();
        }
    } else if (input_waiting()) {
        // At end of input, or once the stream has failed, the read yields an empty line.
        poll_buffer[0] = '\0';
        const bool read = read_input_line(poll_buffer);
        if (keep_other_lines && read && !is_search_command(poll_buffer)) {
            std::strcpy(held_line, poll_buffer);
            line_held = true;
        } else {
            act_on_poll_line();
        }
    }
    check_time();
}

bool take_held_line(char (&buffer)[line_buffer_size]) {
    if (!line_held) return false;
    std::strcpy(buffer, held_line);
    line_held = false;
    return true;
}

void poll_input() {
    if (poll_counter <= poll_interval) {
        ++poll_counter;
        return;
    }
    listen_for_input(false);
    poll_counter = 1;
}
