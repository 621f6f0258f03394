// Standard input cut into lines the way std::cin.getline reads Windows text-mode input,
// for a reader that gets raw bytes: CR LF ends a line like LF, a Ctrl-Z ends the input,
// and a line that does not fit the buffer fails the stream.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Input_line {
    std::string text;
    bool ok;  // false: the read fails (end of input, or a line too long for the buffer)
};

struct Line_splitter {
    std::string line;
    bool pending_cr = false;  // a CR whose next byte has not arrived yet
    bool ended = false;       // the failing read has been given; later bytes are ignored
};

// Adds the lines that bytes complete to out.
void split_input(Line_splitter& splitter, const char* bytes, std::size_t count,
                 std::vector<Input_line>& out);
// The input has ended: the unfinished line, if any, then the failing read.
void end_input(Line_splitter& splitter, std::vector<Input_line>& out);
