#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "captured_output.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/table.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

void set_poll_line(const char* text) {
    std::strncpy(poll_buffer, text, sizeof poll_buffer - 1);
    poll_buffer[sizeof poll_buffer - 1] = '\0';
}

TEST(Poll, LinesAreComparedExactly) {
    const struct {
        const char* line;
        bool stops;
        const char* output;
    } cases[] = {
        {"stop", true, ""},
        {"stop ", false, ""},
        {"STOP", false, ""},
        {"stop now", false, ""},
        {"stop\r", false, ""},
        {" stop", false, ""},
        {"", false, ""},
        {"isready", false, "readyok \n\n"},  // answered, and the search goes on
        {"isready ", false, ""},
        {"isready\r", false, ""},
        {"quit ", false, ""},
        {"quitting", false, ""},
        {"position startpos moves e2e4", false, ""},
        {"go depth 3", false, ""},
        {"uci", false, ""},
    };
    for (const auto& c : cases) {
        stop_search = 0;
        set_poll_line(c.line);
        const std::string out = captured_output([] { act_on_poll_line(); });
        EXPECT_EQ(stop_search, c.stops ? 1 : 0) << '"' << c.line << '"';
        EXPECT_EQ(out, c.output) << '"' << c.line << '"';
    }
}

TEST(PollDeathTest, QuitEndsTheProcessWithStatusOne) {
    EXPECT_EXIT(
        {
            hash_table.init_hash_moves();
            std::cout.rdbuf(std::cerr.rdbuf());  // the message is matched on the error stream
            set_poll_line("quit");
            act_on_poll_line();
        },
        ::testing::ExitedWithCode(1), "^Tarsk: quit command\\. I am terminated\\.\n$");
}

TEST(Poll, EntriesAreOnlyCountedBetweenPolls) {
    // Up to 50000 an entry only counts; nothing is read and the clock is not looked at,
    // even with a hard limit that the first real poll would find passed.
    time_hard_limit = 0.001;
    clock_iteration_start = platform_clock();
    stop_search = 0;
    poll_counter = 0;
    for (int i = 0; i < 50001; ++i) poll_input();
    EXPECT_EQ(poll_counter, 50001u);
    EXPECT_EQ(stop_search, 0);
    time_hard_limit = -15.0;
}

TEST(Poll, HardLimit) {
    const double second = platform_clocks_per_second();
    const struct {
        double limit;
        double started_ago;  // seconds before now
        bool stops;
    } cases[] = {
        {-15.0, 100.0, false},  // no time budget: never
        {0.0, 100.0, false},
        {0.001, 0.0, true},     // below the 0.01 s floor: the first poll stops
        {0.009, 0.0, true},
        {0.5, 0.0, false},
        {5.0, 10.0, true},
        {5.0, 4.0, false},
        {5.0, -10.0, false},    // a start in the future reads as the floor
    };
    for (const auto& c : cases) {
        stop_search = 0;
        time_hard_limit = c.limit;
        const std::uint32_t ago = static_cast<std::uint32_t>(static_cast<std::int32_t>(c.started_ago * second));
        clock_iteration_start =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(platform_clock()) - ago);
        check_time();
        EXPECT_EQ(stop_search, c.stops ? 1 : 0) << c.limit << " " << c.started_ago;
    }
    time_hard_limit = -15.0;
    stop_search = 0;
}

#ifndef _WIN32
// Standard input replaced by a pipe holding `input`, for the life of the record.
struct Piped_stdin {
    int fds[2] = {-1, -1};
    int saved_stdin = -1;

    explicit Piped_stdin(const std::string& input) {
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        saved_stdin = dup(0);
        EXPECT_EQ(dup2(fds[0], 0), 0);
        platform_init_streams();
        std::clearerr(stdin);  // an earlier poll may have met the end of the old input
        std::cin.clear();
        time_hard_limit = -15.0;
        stop_search = 0;
    }
    ~Piped_stdin() {
        dup2(saved_stdin, 0);
        close(saved_stdin);
        close(fds[0]);
        close(fds[1]);
        std::clearerr(stdin);
        std::cin.clear();
        stop_search = 0;
    }
};

// The poll reads what waits on the standard input descriptor, one line per poll.
TEST(Poll, ReadsOneWaitingLinePerPoll) {
    Piped_stdin input("isready\ngo depth 9\nstop\n");
    const char* outputs[] = {"readyok \n\n", "", ""};
    const int stops[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        poll_counter = poll_interval + 1;
        const std::string out = captured_output([] { poll_input(); });
        EXPECT_EQ(out, outputs[i]) << i;
        EXPECT_EQ(stop_search, stops[i]) << i;
        EXPECT_EQ(poll_counter, 1u);
    }
    // Nothing more waits: the poll reads nothing.
    poll_counter = poll_interval + 1;
    poll_input();
    EXPECT_EQ(poll_counter, 1u);
}

// The capture search's poll acts on "stop", "quit" and "isready" at once and keeps every
// other line, in order, for whoever would have read it without that poll: the node
// search's polls (which drop it) or the command loop.
TEST(Poll, CaptureSearchPollReadsAheadInOrder) {
    char line[line_buffer_size];
    {
        // Lines before a stop are the node polls' to drop.
        Piped_stdin input("ucinewgame\nposition startpos\nstop\ngo depth 2\n");
        listen_for_input(true);
        EXPECT_EQ(stop_search, 1);
        EXPECT_FALSE(take_read_ahead_line(line));
        ASSERT_TRUE(read_input_line(line)) << "the line after the stop is left unread";
        EXPECT_STREQ(line, "go depth 2");
    }
    {
        // "isready" is answered once, and still counts as the line a node poll takes.
        Piped_stdin input("position startpos\nisready\nsetoption name Hash value 2\ngo depth 3\n");
        EXPECT_EQ(captured_output([] { listen_for_input(true); }), "readyok \n\n");
        EXPECT_EQ(stop_search, 0);
        poll_counter = poll_interval + 1;
        EXPECT_EQ(captured_output([] { poll_input(); }), "") << "takes the position line";
        EXPECT_EQ(captured_output([] { poll_input(); }), "") << "poll_counter only counts now";
        poll_counter = poll_interval + 1;
        EXPECT_EQ(captured_output([] { poll_input(); }), "") << "takes the answered isready";
        ASSERT_TRUE(take_read_ahead_line(line));
        EXPECT_STREQ(line, "setoption name Hash value 2");
        ASSERT_TRUE(take_read_ahead_line(line));
        EXPECT_STREQ(line, "go depth 3");
        EXPECT_FALSE(take_read_ahead_line(line));
    }
    {
        // Eight lines at most are read ahead; the rest wait in the input.
        Piped_stdin input("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nstop\n");
        listen_for_input(true);
        EXPECT_EQ(stop_search, 0);
        for (const char* expected : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
            ASSERT_TRUE(take_read_ahead_line(line));
            EXPECT_STREQ(line, expected);
        }
        EXPECT_FALSE(take_read_ahead_line(line));
        listen_for_input(true);
        EXPECT_EQ(stop_search, 1);
        EXPECT_FALSE(take_read_ahead_line(line));
    }
}
#endif

}  // namespace
