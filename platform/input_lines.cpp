#include "platform/input_lines.h"

namespace {

constexpr char end_of_file_mark = '\x1a';
// What getline stores at most: the buffer less its terminating zero.
constexpr std::size_t longest_line = line_buffer_size - 1;

void fail(Line_splitter& splitter, std::vector<Input_line>& out) {
    out.push_back({splitter.line, false});
    splitter.line.clear();
    splitter.ended = true;
}

// One character of a line; a full buffer fails the read, leaving the character unread.
void store(Line_splitter& splitter, char c, std::vector<Input_line>& out) {
    if (splitter.line.size() == longest_line) {
        fail(splitter, out);
        return;
    }
    splitter.line.push_back(c);
}

}  // namespace

void split_input(Line_splitter& splitter, const char* bytes, std::size_t count,
                 std::vector<Input_line>& out) {
    for (std::size_t i = 0; i < count && !splitter.ended; ++i) {
        const char c = bytes[i];
        if (splitter.pending_cr) {
            splitter.pending_cr = false;
            if (c != '\n') {
                store(splitter, '\r', out);
                if (splitter.ended) return;
            }
        }
        if (c == '\n') {
            out.push_back({splitter.line, true});
            splitter.line.clear();
        } else if (c == '\r') {
            splitter.pending_cr = true;
        } else if (c == end_of_file_mark) {
            end_input(splitter, out);
        } else {
            store(splitter, c, out);
        }
    }
}

void end_input(Line_splitter& splitter, std::vector<Input_line>& out) {
    if (splitter.ended) return;
    if (splitter.pending_cr) {
        splitter.pending_cr = false;
        store(splitter, '\r', out);
        if (splitter.ended) return;
    }
    // A last line without its line feed is read; the read after it fails.
    if (!splitter.line.empty()) out.push_back({splitter.line, true});
    splitter.line.clear();
    out.push_back({std::string(), false});
    splitter.ended = true;
}
