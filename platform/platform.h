// What differs between the Linux and the Windows builds.
#pragma once

#include <cstdint>

// Size of a line buffer, terminating zero included.
constexpr unsigned line_buffer_size = 65534;

// Prepares standard input for polling (text mode on Windows, no C-level buffer).
void platform_init_streams();
// True when the operating system reports input waiting on standard input.
bool input_waiting();
// Reads one line of standard input as std::cin.getline would; false once a read has failed.
bool read_input_line(char (&buffer)[line_buffer_size]);
// The runtime library's clock and its unit.
std::int32_t platform_clock();
double platform_clocks_per_second();

// Seconds between two clock readings, wrapping like the 32-bit clock; at least 0.01.
inline double clock_seconds_since(std::int32_t start, std::int32_t now) {
    // The clock may wrap; take the difference modulo 2^32 and read it as signed.
    const std::uint32_t ticks = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start);
    const double seconds = static_cast<std::int32_t>(ticks) / platform_clocks_per_second();
    return seconds < 0.01 ? 0.01 : seconds;
}
