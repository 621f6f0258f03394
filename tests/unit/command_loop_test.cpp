/*
 * Checks how numbers are read out of UCI command lines. value_after_keyword looks for a keyword,
 * skips one character and yields the number found there, or an empty optional if the keyword is
 * missing. read_number covers the text itself: leading white space, sign, digits and saturation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "uci/command_loop.h"

namespace {

// The to_blank flag picks where the value text ends: at the next blank if true, at the end of the
// line if false. For "12 34" both give 12, because reading stops at the first character that is
// not a digit.
struct Keyword_case {
    const char* line;
    const char* keyword;
    bool to_blank;
    std::int32_t expected;
};

TEST(ValueAfterKeyword, ReadsTheNumberAfterTheKeyword) {
    const Keyword_case cases[] = {
        {"setoption name Hash value 64", "Hash value", false, 64},
        {"go wtime 500 btime 400", "wtime", true, 500},
        {"go wtime 500 btime 400", "btime", true, 400},
        {"go depth 7x", "depth", false, 7},
        {"go wtime -1000 btime 5", "wtime", true, -1000},
        {"go depth    12", "depth", false, 12},  // leading blanks are skipped
        {"go depth +9", "depth", false, 9},
        {"go depth abc", "depth", false, 0},
        {"go depth 5\r", "depth", false, 5},  // a carriage return ends the digits
        {"go xdepth 3 depth 4", "depth", false, 3},  // first occurrence, also inside a word
        {"go depth_8", "depth", false, 8},  // the character after the keyword is skipped whatever it is
        // To the next blank, or to the end of the line.
        {"go wtime 12 34", "wtime", true, 12},
        {"go wtime 12 34", "wtime", false, 12},
        {"go btime 77", "btime", true, 77},
    };
    for (const Keyword_case& c : cases) {
        const auto value = value_after_keyword(c.line, c.keyword, c.to_blank);
        // Must stop the test here, since reading the value of an empty optional is undefined.
        ASSERT_TRUE(value.has_value()) << c.line;
        EXPECT_EQ(*value, c.expected) << c.line << " / " << c.keyword;
    }
}

// A keyword with nothing after it counts as present with value 0, unlike a missing one. In "go
// depth" the keyword ends at index 8, the length of the line, so skipping one more character gives
// 9, which is past the end and must not be used to cut the text.
TEST(ValueAfterKeyword, KeywordAtTheEndOfTheLineReadsZero) {
    const Keyword_case cases[] = {
        {"setoption name Hash value", "Hash value", false, 0},
        {"setoption name Hash value ", "Hash value", false, 0},
        {"go depth", "depth", false, 0},
        {"go wtime", "wtime", true, 0},
        {"go wtime ", "wtime", true, 0},
    };
    for (const Keyword_case& c : cases) {
        const auto value = value_after_keyword(c.line, c.keyword, c.to_blank);
        ASSERT_TRUE(value.has_value()) << c.line;
        EXPECT_EQ(*value, 0) << c.line;
    }
}

// The search is case-sensitive: "Hash Value" does not match "Hash value".
TEST(ValueAfterKeyword, MissingKeywordIsAbsent) {
    EXPECT_FALSE(value_after_keyword("go infinite", "depth", false).has_value());
    EXPECT_FALSE(value_after_keyword("setoption name Hash Value 64", "Hash value", false).has_value());
    EXPECT_FALSE(value_after_keyword("", "wtime", true).has_value());
}

TEST(ValueAfterKeyword, FarIntoALongLine) {
    // Positions past 32767 and 65535 are computed with the line's own size type.
    std::string line(70000, 'x');
    // The digit stands at index 70007. Cut to 16 bits that would be 4471, in the middle of the run
    // of x, and the result would be wrong.
    line += " depth 6";
    EXPECT_EQ(value_after_keyword(line, "depth", false).value_or(-1), 6);
}

// The cases sit on both sides of each limit, and the long digit strings would overflow 64 bits as
// well. Text without digits reads as 0, and leading zeros do not switch to octal: "0012" is 12,
// not 10.
TEST(ReadNumber, SaturatesAtTheSigned32BitLimits) {
    struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"65536", 65536},
        {"-1", -1},
        {"", 0},
        {"-", 0},
        {" \t\n\v\f\r42", 42},
        {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(read_number(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
