// pipe_host PROGRAM: starts PROGRAM with a Windows pipe as its standard input, copies this
// program's standard input into that pipe (closing it at end of input), passes standard
// output and error straight through, and returns PROGRAM's exit status.
// Under wine a program reading a Linux pipe cannot peek it; this gives it a real one.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE pipe_write = nullptr;

// Copies until our input ends or the program stops reading, then closes the pipe.
void copy_until_done() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got != 0) {
        DWORD offset = 0;
        while (offset < got) {
            DWORD put = 0;
            if (!WriteFile(pipe_write, buffer + offset, got - offset, &put, nullptr)) {
                CloseHandle(pipe_write);
                return;
            }
            offset += put;
        }
    }
    CloseHandle(pipe_write);
}

DWORD WINAPI copy_input(LPVOID) {
    copy_until_done();
    // Never return: under wine a thread that ends by itself while the process exits can
    // hang that exit until the process is killed. ExitProcess ends this one.
    for (;;) Sleep(INFINITE);
}

bool start(const char* program, STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
    std::string command_line = std::string("\"") + program + "\"";
    return CreateProcessA(program, &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pipe_host PROGRAM\n");
        return 2;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    HANDLE pipe_read = nullptr;
    if (!CreatePipe(&pipe_read, &pipe_write, &attributes, 0)) {
        std::fprintf(stderr, "pipe_host: CreatePipe failed (%lu)\n", GetLastError());
        return 2;
    }
    // Only the reading end goes to the child.
    SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipe_read;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    bool started = start(argv[1], startup, process);
    if (!started && GetLastError() == ERROR_INTERNAL_ERROR) {
        // Under load wine now and then fails to set up a new process; only this is retried.
        std::fprintf(stderr, "pipe_host: wine could not start %s (%lu); starting it once more\n",
                     argv[1], GetLastError());
        started = start(argv[1], startup, process);
    }
    if (!started) {
        std::fprintf(stderr, "pipe_host: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(pipe_read);
    CloseHandle(process.hThread);

    HANDLE copier = CreateThread(nullptr, 0, copy_input, nullptr, 0, nullptr);
    if (copier == nullptr) {
        std::fprintf(stderr, "pipe_host: CreateThread failed (%lu)\n", GetLastError());
        TerminateProcess(process.hProcess, 2);
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    // The copier may still wait on our input, or wait forever; ending the process ends it.
    ExitProcess(status);
}
