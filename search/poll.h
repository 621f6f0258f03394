// Reading "stop"/"quit" during a search and the hard time limit.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr std::uint16_t poll_interval = 50000;
// Quiescence work (captures generated) between two of its own polls.
constexpr std::uint32_t quiescence_poll_interval = 262144;

extern std::uint8_t stop_search;
extern std::uint16_t poll_counter;
extern std::uint32_t quiescence_work;
extern char poll_buffer[line_buffer_size];
extern double time_hard_limit;
extern std::int32_t clock_iteration_start;

// Counts a white-node entry; once every 50001 entries reads a waiting line and checks the clock.
// Restarts the quiescence work count.
void poll_input();
// Reads a waiting line and acts on it, then checks the clock.
void listen_for_input();
// Quiescence can grow without bound on walls of captures, below any white node: it
// listens too, on its own counter, so that the node search's polls stay where they are.
// The count starts again at every white node entry, so only a capture search far larger
// than any in a normal position (a few tens of thousands) polls by itself.
inline void count_quiescence_work(std::uint32_t work) {
    quiescence_work += work;
    if (quiescence_work >= quiescence_poll_interval) {
        quiescence_work = 0;
        listen_for_input();
    }
}
// Acts on the line in poll_buffer: "quit" ends the process, "stop" raises stop_search,
// "isready" is answered; anything else is dropped.
void act_on_poll_line();
// Raises stop_search once the current iteration has run past a positive hard limit.
void check_time();
