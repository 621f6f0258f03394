// Windows builds: console-or-pipe input test, the runtime's clock, text-mode input.
#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <utility>
#include <vector>

#include "platform/input_lines.h"

namespace {

int input_init = 0;
HANDLE input_handle = nullptr;
int input_is_pipe = 0;

// A pipe that cannot be peeked (a Linux pipe under wine): no readiness test works on it,
// so a thread reads it and hands over whole lines. Everywhere else the one thread reads.
struct Input_reader {
    HANDLE handle = nullptr;
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE line_arrived;
    CONDITION_VARIABLE line_taken;
    std::deque<Input_line> lines;
    bool failed = false;  // the failing read has been taken: every later read fails
};
// Made once the thread is to start, and never destroyed: exit() runs the static
// destructors while the thread may still be queueing a line that keeps arriving.
Input_reader* reader = nullptr;

// The reader reads no further while this many lines wait, so that input is not taken
// faster than it is used; the lines of one read are queued together, past it if need be.
constexpr std::size_t reader_queue_limit = 64;

DWORD WINAPI read_input(LPVOID parameter) {
    Input_reader& shared = *static_cast<Input_reader*>(parameter);
    Line_splitter splitter;
    std::vector<Input_line> lines;
    static char bytes[4096];
    while (!splitter.ended) {
        DWORD got = 0;
        if (ReadFile(shared.handle, bytes, sizeof bytes, &got, nullptr) && got != 0) {
            split_input(splitter, bytes, got, lines);
        } else {
            end_input(splitter, lines);
        }
        if (lines.empty()) continue;
        // All at once: a poll between two of them would find nothing waiting.
        EnterCriticalSection(&shared.lock);
        while (shared.lines.size() >= reader_queue_limit) {
            SleepConditionVariableCS(&shared.line_taken, &shared.lock, INFINITE);
        }
        for (Input_line& line : lines) shared.lines.push_back(std::move(line));
        WakeConditionVariable(&shared.line_arrived);
        LeaveCriticalSection(&shared.lock);
        lines.clear();
    }
    // Never return: under wine a thread that ends by itself while the process exits can
    // hang that exit until the process is killed. Only the exit ends this one.
    for (;;) Sleep(INFINITE);
}

bool peek_unsupported(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_PIPE) return false;
    DWORD available = 0;
    return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) &&
           GetLastError() == ERROR_NOT_SUPPORTED;
}

void start_reader(HANDLE handle) {
    Input_reader* made = new Input_reader;
    made->handle = handle;
    InitializeCriticalSection(&made->lock);
    InitializeConditionVariable(&made->line_arrived);
    InitializeConditionVariable(&made->line_taken);
    HANDLE thread = CreateThread(nullptr, 0, read_input, made, 0, nullptr);
    if (thread == nullptr) {
        // Then the pipe is read as any other.
        DeleteCriticalSection(&made->lock);
        delete made;
        return;
    }
    CloseHandle(thread);
    reader = made;
}

bool reader_has_line() {
    EnterCriticalSection(&reader->lock);
    const bool waiting = reader->failed || !reader->lines.empty();
    LeaveCriticalSection(&reader->lock);
    return waiting;
}

bool reader_take_line(char (&buffer)[line_buffer_size]) {
    // As std::cin tied to std::cout: what was written goes out before the wait.
    std::cout.flush();
    EnterCriticalSection(&reader->lock);
    while (!reader->failed && reader->lines.empty()) {
        SleepConditionVariableCS(&reader->line_arrived, &reader->lock, INFINITE);
    }
    bool ok = false;
    if (!reader->failed) {
        const Input_line& line = reader->lines.front();
        std::memcpy(buffer, line.text.data(), line.text.size());
        buffer[line.text.size()] = '\0';
        ok = line.ok;
        reader->failed = !ok;
        reader->lines.pop_front();
        WakeConditionVariable(&reader->line_taken);
    } else {
        buffer[0] = '\0';
    }
    LeaveCriticalSection(&reader->lock);
    return ok;
}

}  // namespace

void platform_init_streams() {
    // Text mode drops the CR of CR LF; no C-level buffer so that polls see every unread line.
    _setmode(_fileno(stdin), _O_TEXT);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (peek_unsupported(handle)) start_reader(handle);
}

bool input_waiting() {
    if (reader != nullptr) return reader_has_line();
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

bool read_input_line(char (&buffer)[line_buffer_size]) {
    if (reader != nullptr) return reader_take_line(buffer);
    return static_cast<bool>(std::cin.getline(buffer, line_buffer_size));
}

std::int32_t platform_clock() { return static_cast<std::int32_t>(std::clock()); }

double platform_clocks_per_second() { return static_cast<double>(CLOCKS_PER_SEC); }
