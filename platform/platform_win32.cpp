// Windows builds: console-or-pipe input test, the runtime's clock, text-mode input.
#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <ctime>

namespace {

int input_init = 0;
HANDLE input_handle = nullptr;
int input_is_pipe = 0;

}  // namespace

void platform_init_streams() {
    // Text mode drops the CR of CR LF; no C-level buffer so that polls see every unread line.
    _setmode(_fileno(stdin), _O_TEXT);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

bool input_waiting() {
    if (!input_init) {
        input_init = 1;
        input_handle = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        input_is_pipe = !GetConsoleMode(input_handle, &mode);
        if (!input_is_pipe) {
            SetConsoleMode(input_handle, mode & ~(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
            FlushConsoleInputBuffer(input_handle);
        }
    }
    if (input_is_pipe) {
        DWORD available = 0;
        if (!PeekNamedPipe(input_handle, nullptr, 0, nullptr, &available, nullptr)) return true;
        return available != 0;
    }
    DWORD events = 0;
    GetNumberOfConsoleInputEvents(input_handle, &events);
    return events > 1;
}

std::int32_t platform_clock() { return static_cast<std::int32_t>(std::clock()); }

double platform_clocks_per_second() { return static_cast<double>(CLOCKS_PER_SEC); }
