// Linux builds: select on the standard input descriptor, the C library's clock.
#include "platform/platform.h"

#include <sys/select.h>

#include <cstdio>
#include <ctime>
#include <iostream>

void platform_init_streams() {
    // Without this the C library reads ahead, and a poll would miss lines already buffered.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

bool input_waiting() {
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(fileno(stdin), &read_set);
    timeval timeout{0, 0};
    select(16, &read_set, nullptr, nullptr, &timeout);
    return FD_ISSET(fileno(stdin), &read_set) != 0;
}

bool read_input_line(char (&buffer)[line_buffer_size]) {
    return static_cast<bool>(std::cin.getline(buffer, line_buffer_size));
}

std::int32_t platform_clock() { return static_cast<std::int32_t>(std::clock()); }

double platform_clocks_per_second() { return static_cast<double>(CLOCKS_PER_SEC); }
