#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_lines.h"

namespace {

// The lines a byte stream gives when it arrives in pieces of `step` bytes, then ends.
std::vector<Input_line> split(const std::string& bytes, std::size_t step) {
    Line_splitter splitter;
    std::vector<Input_line> out;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        split_input(splitter, bytes.data() + at, std::min(step, bytes.size() - at), out);
    }
    end_input(splitter, out);
    return out;
}

std::string describe(const std::vector<Input_line>& lines) {
    std::string text;
    for (const Input_line& line : lines) text += (line.ok ? "+" : "-") + line.text + "|";
    return text;
}

TEST(InputLines, ReadAsGetlineReadsTextModeInput) {
    const std::string longest(line_buffer_size - 1, 'x');
    const struct {
        std::string bytes;
        std::string lines;  // "+text|" per line read, "-text|" for the failing read
    } cases[] = {
        {"", "-|"},
        {"uci\nisready\n", "+uci|+isready|-|"},
        {"uci\r\nisready\r\n", "+uci|+isready|-|"},      // CR LF ends a line
        {"a\rb\n\r\r\n", "+a\rb|+\r|-|"},                // a lone CR is a character
        {"quit", "+quit|-|"},                            // a last line without its line feed
        {"go\r", "+go\r|-|"},
        {"\n\n", "+|+|-|"},
        {"is\x1aready\nuci\n", "+is|-|"},                // Ctrl-Z ends the input
        {"\x1a", "-|"},
        {longest + "\nuci\n", "+" + longest + "|+uci|-|"},
        {longest + "\r\n", "+" + longest + "|-|"},
        {longest, "+" + longest + "|-|"},
        {longest + "y\nuci\n", "-" + longest + "|"},     // too long: the read fails, and stays failed
        {longest + "\ry\n", "-" + longest + "|"},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
            EXPECT_EQ(describe(split(c.bytes, step)), c.lines)
                << "bytes " << c.bytes.substr(0, 20) << " (" << c.bytes.size() << ") in steps of " << step;
        }
    }
}

}  // namespace
