// Reading "stop"/"quit" during a search and the hard time limit.
#pragma once

#include <cstdint>

constexpr std::uint16_t poll_interval = 50000;

extern std::uint8_t stop_search;
extern std::uint16_t poll_counter;
extern char poll_buffer[65534];
extern double time_hard_limit;
extern std::int32_t clock_iteration_start;

void poll_input();
void check_time();
