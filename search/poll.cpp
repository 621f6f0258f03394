#include "search/poll.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/platform.h"
#include "search/table.h"
#include "uci/command_loop.h"
#include "uci/deepening.h"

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
        handle_isready(poll_buffer);
        std::cout.flush();
    }
}

void check_time() {
    const double elapsed = clock_seconds_since(clock_iteration_start, platform_clock());
    if (time_hard_limit > 0.0 && elapsed > time_hard_limit) stop_search = 1;
}

void listen_for_input() {
    if (input_waiting()) {
        // At end of input, or once the stream has failed, the read yields an empty line.
        poll_buffer[0] = '\0';
        read_input_line(poll_buffer);
        act_on_poll_line();
    }
    check_time();
}

void poll_input() {
    quiescence_work = 0;
    if (poll_counter <= poll_interval) {
        ++poll_counter;
        return;
    }
    listen_for_input();
    poll_counter = 1;
}
