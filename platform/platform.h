// What differs between the Linux and the Windows builds.
#pragma once

#include <cstdint>

// Prepares standard input for polling (text mode on Windows, no C-level buffer).
void platform_init_streams();
// True when the operating system reports input waiting on standard input.
bool input_waiting();
// The runtime library's clock and its unit.
std::int32_t platform_clock();
double platform_clocks_per_second();
