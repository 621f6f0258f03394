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
// With keep_other_lines a line other than "stop", "quit" and "isready" is kept, unread
// as it were, for the next poll of the white node search or else for the command loop,
// and no further line is read while it is kept.
void listen_for_input(bool keep_other_lines);
// Hands over the kept line, if there is one.
bool take_held_line(char (&buffer)[line_buffer_size]);
// Quiescence can grow without bound on walls of captures, below any white node, or take
// long below each of them: it polls too, once its work since the last poll is far beyond
// what a normal search does. Its polls take away no line that the search would not have
// read, so that input is used exactly as by the white node search's polls alone.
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
