// Reading "stop"/"quit" during a search and the hard time limit.
#pragma once

#include <cstdint>

constexpr std::uint16_t poll_interval = 50000;

extern std::uint8_t stop_search;
extern std::uint16_t poll_counter;
extern char poll_buffer[65534];
extern double time_hard_limit;
extern std::int32_t clock_iteration_start;

// Counts a white-node entry; once every 50001 entries reads a waiting line and checks the clock.
void poll_input();
// Acts on the line in poll_buffer: "quit" ends the process, "stop" raises stop_search,
// "isready" is answered; anything else is dropped.
void act_on_poll_line();
// Raises stop_search once the current iteration has run past a positive hard limit.
void check_time();
