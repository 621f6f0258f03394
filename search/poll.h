// Reading "stop"/"quit" during a search and the hard time limit.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr std::uint16_t poll_interval = 50000;
// Quiescence work (captures generated) after which quiescence polls by itself. A normal
// search does about 7 per white node entry, so the white node search polls long before;
// the most seen in the bench positions between two of its polls is about 0.9 million.
constexpr std::uint32_t quiescence_poll_interval = 1u << 20;

extern std::uint8_t stop_search;
extern std::uint16_t poll_counter;
extern std::uint32_t quiescence_work;
extern char poll_buffer[line_buffer_size];
extern double time_hard_limit;
extern std::int32_t clock_iteration_start;

// Counts a white-node entry; once every 50001 entries reads a waiting line and checks the clock.
void poll_input();
// Reads a waiting line and acts on it, then checks the clock; restarts the work count.
// With read_ahead_lines (the capture search's poll) it reads every waiting line, acts on
// "stop", "quit" and "isready" at once, and keeps the others, in order, for the white
// node search's polls and then the command loop, which take them as they would have
// read them: the capture search's polls change nothing in how input is used.
void listen_for_input(bool read_ahead_lines);
// The next line read ahead that the command loop still has to act on, if any.
bool take_read_ahead_line(char (&buffer)[line_buffer_size]);
// Quiescence can grow without bound on walls of captures, below any white node, or take
// long below each of them: it polls too, once its work since the last poll is far beyond
// what a normal search does.
inline void count_quiescence_work(std::uint32_t work) {
    quiescence_work += work;
    if (quiescence_work >= quiescence_poll_interval) listen_for_input(true);
}
// Acts on the line in poll_buffer: "quit" ends the process, "stop" raises stop_search,
// "isready" is answered; anything else is dropped.
void act_on_poll_line();
// The answer to "isready", the same from the command loop and from a poll in a search.
void answer_isready();
// Raises stop_search once the current iteration has run past a positive hard limit.
void check_time();
