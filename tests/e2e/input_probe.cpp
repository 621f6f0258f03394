// Reports what the platform layer sees on standard input, one reply line per command line:
//   poll      -> "waiting 1" or "waiting 0" (one input test)
//   pollwait  -> tests until input is waiting (at most about 10 s): "waiting 1" or "waiting 0"
//   clock     -> "clocks_per_second <n>" and "clock <reading>"
//   other     -> "length <n>", the number of characters of the line as read
// Standard input is prepared as the engine prepares it.
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/platform.h"

namespace {

char line[line_buffer_size];

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

int main() {
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    platform_init_streams();
    while (read_input_line(line)) {
        if (starts_with(line, "pollwait")) {
            bool waiting = false;
            for (int i = 0; i < 1000 && !waiting; ++i) {
                waiting = input_waiting();
                if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::cout << "waiting " << (waiting ? 1 : 0) << std::endl;
        } else if (starts_with(line, "poll")) {
            std::cout << "waiting " << (input_waiting() ? 1 : 0) << std::endl;
        } else if (starts_with(line, "clock")) {
            std::cout << "clocks_per_second " << static_cast<long long>(platform_clocks_per_second())
                      << std::endl;
            std::cout << "clock " << platform_clock() << std::endl;
        } else {
            std::cout << "length " << std::strlen(line) << std::endl;
        }
    }
    return 0;
}
