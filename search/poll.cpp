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

// Lines the capture search's poll read ahead, in their order. The node search's polls
// and then the command loop take them as they would have read them from the input.
constexpr unsigned read_ahead_capacity = 8;
struct Read_ahead_line {
    char text[line_buffer_size];
    bool answered;  // an "isready" already answered: taking it does nothing more
};
Read_ahead_line read_ahead[read_ahead_capacity];
unsigned read_ahead_first = 0;
unsigned read_ahead_count = 0;

Read_ahead_line& read_ahead_front() { return read_ahead[read_ahead_first]; }

void drop_read_ahead_front() {
    read_ahead_first = (read_ahead_first + 1) % read_ahead_capacity;
    --read_ahead_count;
}

// The node search's poll: the next line in input order, read ahead or waiting.
void take_next_line() {
    if (read_ahead_count != 0) {
        // Read ahead are only lines this poll drops, and answered "isready" lines.
        drop_read_ahead_front();
        return;
    }
    if (input_waiting()) {
        // At end of input, or once the stream has failed, the read yields an empty line.
        poll_buffer[0] = '\0';
        read_input_line(poll_buffer);
        act_on_poll_line();
    }
}

// The capture search's poll: acts on "stop", "quit" and "isready" at once and keeps
// every other line.
void read_lines_ahead() {
    while (read_ahead_count < read_ahead_capacity && input_waiting()) {
        poll_buffer[0] = '\0';
        if (!read_input_line(poll_buffer)) {
            act_on_poll_line();  // input has ended: the later reads fail as well
            return;
        }
        if (std::strcmp(poll_buffer, "stop") == 0) {
            // The node search's polls would have dropped every line before it.
            read_ahead_count = 0;
            act_on_poll_line();
            return;
        }
        act_on_poll_line();  // "quit" ends here, "isready" is answered
        Read_ahead_line& line = read_ahead[(read_ahead_first + read_ahead_count) % read_ahead_capacity];
        std::strcpy(line.text, poll_buffer);
        line.answered = std::strcmp(poll_buffer, "isready") == 0;
        ++read_ahead_count;
    }
}

}  // namespace

void listen_for_input(bool read_ahead_lines) {
    quiescence_work = 0;
    if (read_ahead_lines) {
        read_lines_ahead();
    } else {
        take_next_line();
    }
    check_time();
}

bool take_read_ahead_line(char (&buffer)[line_buffer_size]) {
    while (read_ahead_count != 0) {
        const Read_ahead_line& line = read_ahead_front();
        const bool answered = line.answered;
        if (!answered) std::strcpy(buffer, line.text);
        drop_read_ahead_front();
        if (!answered) return true;
    }
    return false;
}

void poll_input() {
    if (poll_counter <= poll_interval) {
        ++poll_counter;
        return;
    }
    listen_for_input(false);
    poll_counter = 1;
}
