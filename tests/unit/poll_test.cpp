#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "captured_output.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/table.h"

#ifndef _WIN32
#include <fcntl.h>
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
        // Room for an over-long line: the writes below must not block.
        EXPECT_GE(fcntl(fds[1], F_SETPIPE_SZ, 1 << 20), 1 << 20);
        add(input);
        saved_stdin = dup(0);
        EXPECT_EQ(dup2(fds[0], 0), 0);
        platform_init_streams();
        std::clearerr(stdin);  // an earlier poll may have met the end of the old input
        std::cin.clear();
        time_hard_limit = -15.0;
        stop_search = 0;
        end_of_input_stops = 0;
    }
    // More input, after what is there.
    void add(const std::string& input) {
        EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    // The writer closes its end: the input ends after what is there.
    void end() {
        close(fds[1]);
        fds[1] = -1;
    }
    ~Piped_stdin() {
        dup2(saved_stdin, 0);
        close(saved_stdin);
        close(fds[0]);
        if (fds[1] != -1) close(fds[1]);
        std::clearerr(stdin);
        std::cin.clear();
        stop_search = 0;
        end_of_input_stops = 0;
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

int readyok_count(const std::string& output) {
    int count = 0;
    for (std::size_t at = output.find("readyok \n\n"); at != std::string::npos;
         at = output.find("readyok \n\n", at + 1)) {
        ++count;
    }
    return count;
}

// What the command loop reads from here on: the test adds the line "end" to the input
// and ends it, so that the kept lines must come before everything still to arrive.
std::vector<std::string> command_lines(Read_ahead& ahead, Piped_stdin& input) {
    input.add("end\n");
    input.end();
    std::vector<std::string> got;
    static char line[line_buffer_size];
    while (ahead.take_for_command_loop(line) && std::strcmp(line, "end") != 0) got.push_back(line);
    return got;
}

using Lines = std::vector<std::string>;

// Reading past the store, one quiescence poll hears a stop behind any number of lines,
// answers each isready once and leaves the line after the stop to the command loop.
// Without, it holds at most 8 lines ahead and leaves the rest, a stop among them too,
// where they were.
TEST(ReadAhead, QuiescencePollHearsStopBehindAnyNumberOfLines) {
    const char* fillers[] = {"foo", "isready", "position startpos", "ucinewgame"};
    for (const bool past_the_store : {true, false}) {
        for (const int k : {0, 1, 7, 8, 9, 20, 1000}) {
            Lines input_lines;
            for (int i = 0; i < k; ++i) input_lines.push_back(fillers[i % 4]);
            input_lines.push_back("stop");
            input_lines.push_back("go depth 2");
            std::string text;
            for (const std::string& line : input_lines) text += line + "\n";
            // It reads up to the stop, or, holding, the first 8 lines: the command loop
            // then gets the line after the stop, or every line but the answered ones.
            const bool hears_stop = past_the_store || k < 8;
            const int read = hears_stop ? k + 1 : 8;
            int answered = 0;
            Lines left;
            for (int i = 0; i < static_cast<int>(input_lines.size()); ++i) {
                const bool answered_here = i < read && input_lines[i] == "isready";
                answered += answered_here ? 1 : 0;
                if (!answered_here) left.push_back(input_lines[i]);
            }
            if (hears_stop) left = {"go depth 2"};

            Piped_stdin input(text);
            auto ahead = std::make_unique<Read_ahead>();
            const std::string out =
                captured_output([&] { ahead->read_for_quiescence_poll(past_the_store); });
            const std::string name = std::to_string(k) + (past_the_store ? " past" : " held");
            EXPECT_EQ(stop_search, hears_stop ? 1 : 0) << name;
            EXPECT_EQ(readyok_count(out), answered) << name;
            EXPECT_EQ(out.size(), 10u * answered) << name;
            EXPECT_EQ(command_lines(*ahead, input), left) << name;
        }
    }
}

// The quiescence search's poll reads past the store only where the node search's poll, at
// the pace it went since the last poll, is far off.
TEST(ReadAhead, QuiescencePollReadsPastTheStoreWhereTheNodePollIsFarOff) {
    const struct {
        std::uint16_t counter;     // white-node entries since the node search's last poll
        std::uint16_t at_quiescence;  // the same at the last quiescence poll
        bool reads_past;
    } cases[] = {
        {0, 0, true},  // no white node since the search began
        {5, 1, true},
        {1515, 0, true},   // 32 x 1515 < 50002 - 1515 entries to the node poll
        {1516, 0, false},  // 32 x 1516 > 50002 - 1516
        {3351, 0, false},
        {40000, 10000, false},
        {50001, 50000, false},  // the next entry polls
    };
    for (const auto& c : cases) {
        Piped_stdin input("a\nb\nc\nd\ne\nf\ng\nh\ni\nstop\n");
        poll_counter = c.counter;
        poll_counter_at_quiescence_poll = c.at_quiescence;
        poll_in_quiescence();
        EXPECT_EQ(stop_search, c.reads_past ? 1 : 0) << c.counter << " " << c.at_quiescence;
        EXPECT_EQ(poll_counter_at_quiescence_poll, c.counter);
        EXPECT_EQ(poll_counter, c.counter) << "the node search's count is its own";
        input.end();
        static char line[line_buffer_size];
        while (read_ahead.take_for_command_loop(line)) {
        }
    }
    poll_counter = 0;
    poll_counter_at_quiescence_poll = 0;
}

// One poll reads a bounded number of lines; the next poll goes on where it ended.
TEST(ReadAhead, QuiescencePollReadsABoundedNumberOfLines) {
    std::string text;
    for (unsigned i = 0; i < Read_ahead::lines_per_quiescence_poll + 100; ++i) text += "x\n";
    Piped_stdin input(text + "stop\n");
    auto ahead = std::make_unique<Read_ahead>();
    ahead->read_for_quiescence_poll(true);
    EXPECT_EQ(stop_search, 0);
    ahead->read_for_quiescence_poll(true);
    EXPECT_EQ(stop_search, 1);
}

void write_all(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

// Once the hard limit has passed a quiescence poll reads on only briefly: long lines are
// slow to read, and the search must stop on time whatever arrives. A few short lines are
// read whole, as before.
TEST(ReadAhead, QuiescencePollStopsReadingSoonAfterTheHardLimit) {
    for (const bool flood : {false, true}) {
        Piped_stdin input(flood ? "" : "a\nb\nc\nstop\n");
        // 12 MB of long lines and then a stop, seconds of reading a byte at a time.
        std::atomic<bool> read_enough{false};
        std::thread writer([&] {
            if (!flood) return;
            const std::string long_line = std::string(60000, 'x') + "\n";
            for (int i = 0; i < 200 && !read_enough; ++i) write_all(input.fds[1], long_line);
            if (!read_enough) write_all(input.fds[1], "stop\n");
            input.end();
        });
        while (flood && !input_waiting()) std::this_thread::yield();
        auto ahead = std::make_unique<Read_ahead>();
        time_hard_limit = 0.001;  // passed at once: elapsed time is at least 0.01 s
        clock_iteration_start = platform_clock();
        ahead->read_for_quiescence_poll(true);
        time_hard_limit = -15.0;
        EXPECT_EQ(stop_search, flood ? 0 : 1) << flood;
        read_enough = true;
        static char sink[1 << 16];
        while (flood && read(input.fds[0], sink, sizeof sink) > 0) {
        }
        writer.join();
    }
}

// Holding, answered lines count as held: a poll reads at most `capacity` lines of isready
// alone, and the node polls take that many before a stop behind them is read.
TEST(ReadAhead, HoldingCountsAnsweredLines) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "isready\n";
    Piped_stdin input(text + "stop\n");
    auto ahead = std::make_unique<Read_ahead>();
    const std::string out = captured_output([&] { ahead->read_for_quiescence_poll(false); });
    EXPECT_EQ(readyok_count(out), static_cast<int>(Read_ahead::capacity));
    EXPECT_EQ(stop_search, 0);
    for (unsigned poll = 1; poll <= Read_ahead::capacity; ++poll) {
        EXPECT_EQ(captured_output([&] { ahead->take_for_node_poll(); }), "") << poll;
    }
    EXPECT_EQ(captured_output([&] { ahead->take_for_node_poll(); }), "readyok \n\n");
}

// A node poll starts the pace anew: a few entries after it the next node poll is far off,
// so the quiescence poll reads past the store, whatever the count stood at before.
TEST(ReadAhead, NodePollStartsThePaceAnew) {
    Piped_stdin input("");
    poll_counter = poll_interval + 1;
    poll_counter_at_quiescence_poll = 40000;
    for (int entry = 0; entry < 5; ++entry) poll_input();  // the node poll, then 4 entries
    ASSERT_EQ(poll_counter, 5u);
    input.add("a\nb\nc\nd\ne\nf\ng\nh\ni\nstop\n");
    poll_in_quiescence();
    EXPECT_EQ(stop_search, 1);
    input.end();
    static char line[line_buffer_size];
    while (read_ahead.take_for_command_loop(line)) {
    }
    poll_counter = 0;
    poll_counter_at_quiescence_poll = 0;
}

TEST(ReadAheadDeathTest, QuiescencePollHearsQuitBehindOtherLines) {
    EXPECT_EXIT(
        {
            Piped_stdin input("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nisready\nk\nquit\nstop\n");
            auto ahead = std::make_unique<Read_ahead>();
            std::cout.rdbuf(std::cerr.rdbuf());
            ahead->read_for_quiescence_poll(true);
        },
        ::testing::ExitedWithCode(1),
        "^readyok \n\nTarsk: quit command\\. I am terminated\\.\n$");
}

// The lines the quiescence poll kept are taken in input order: one per node poll, answered
// isready lines included, then by the command loop, which never sees an answered line
// and gets the kept lines before any later input.
TEST(ReadAhead, KeptLinesAreTakenInInputOrder) {
    const struct {
        int node_polls;
        Lines command_loop;
    } cases[] = {
        {0, {"position startpos", "setoption name Hash value 2", "go depth 3", "later"}},
        {1, {"setoption name Hash value 2", "go depth 3", "later"}},
        {2, {"setoption name Hash value 2", "go depth 3", "later"}},  // took the isready
        {3, {"go depth 3", "later"}},
        {4, {"later"}},
        {5, {"later"}},  // nothing left to take, nothing waiting
    };
    for (const auto& c : cases) {
        Piped_stdin input("position startpos\nisready\nsetoption name Hash value 2\ngo depth 3\n");
        auto ahead = std::make_unique<Read_ahead>();
        std::string out = captured_output([&] { ahead->read_for_quiescence_poll(false); });
        EXPECT_EQ(out, "readyok \n\n") << c.node_polls;
        EXPECT_EQ(stop_search, 0);
        out = captured_output([&] {
            for (int i = 0; i < c.node_polls; ++i) ahead->take_for_node_poll();
        });
        EXPECT_EQ(out, "") << c.node_polls;
        input.add("later\n");
        EXPECT_EQ(command_lines(*ahead, input), c.command_loop) << c.node_polls;
    }
}

// Answered lines count for the node polls of the search that read them only: once the
// command loop reads, a new search's node poll reads the input.
TEST(ReadAhead, AnsweredLinesEndWithTheSearch) {
    for (const char* held : {"isready\n", "isready\nucinewgame\nisready\n"}) {
        Piped_stdin input(held);
        auto ahead = std::make_unique<Read_ahead>();
        captured_output([&] { ahead->read_for_quiescence_poll(false); });
        input.add("go depth 3\n");
        static char line[line_buffer_size];
        do {
            ASSERT_TRUE(ahead->take_for_command_loop(line));
        } while (std::strcmp(line, "go depth 3") != 0);
        input.add("stop\n");
        ahead->take_for_node_poll();
        EXPECT_EQ(stop_search, 1) << held;
    }
}

// Past the store lines are still read and acted on, then forgotten: neither the node
// polls nor the command loop get them. Holding, the poll leaves them where they were.
TEST(ReadAhead, LinesPastTheStoreAreDropped) {
    std::string text;
    Lines all, kept;
    for (int i = 1; i <= 12; ++i) {
        all.push_back("l" + std::to_string(i));
        if (i <= static_cast<int>(Read_ahead::capacity)) kept.push_back(all.back());
        text += all.back() + "\n";
    }
    text += "isready\nl13\n";
    for (const bool past_the_store : {true, false}) {
        Piped_stdin input(text);
        auto ahead = std::make_unique<Read_ahead>();
        EXPECT_EQ(captured_output([&] { ahead->read_for_quiescence_poll(past_the_store); }),
                  past_the_store ? "readyok \n\n" : "");
        input.add("later\n");
        Lines expected = kept;
        if (!past_the_store) {
            expected = all;
            expected.insert(expected.end(), {"isready", "l13"});
        }
        expected.push_back("later");
        EXPECT_EQ(command_lines(*ahead, input), expected) << past_the_store;
    }
    {
        // 8 lines are held: the 9th node poll is the first to read the input again.
        Piped_stdin input(text);
        auto ahead = std::make_unique<Read_ahead>();
        captured_output([&] { ahead->read_for_quiescence_poll(true); });
        input.add("isready\n");
        for (int poll = 1; poll <= 9; ++poll) {
            const std::string out = captured_output([&] { ahead->take_for_node_poll(); });
            EXPECT_EQ(out, poll == 9 ? "readyok \n\n" : "") << poll;
        }
    }
}

// The end of the input, or a read that fails, stops a search that nothing else would
// end, as a stop there would: what was kept is dropped. Other searches go on, and the
// command loop gets what was kept.
TEST(ReadAhead, EndOfInputStopsOnlyASearchNothingElseEnds) {
    const std::string overlong(line_buffer_size + 10, 'x');
    const struct {
        const char* name;
        std::string input;
        bool ends;  // the writer closes the pipe after the input
        bool quiescence_poll;
        int polls;
        Lines kept_lines;  // what the command loop gets when the search is not stopped
    } cases[] = {
        {"quiescence poll at the end", "position startpos\ngo depth 3\n", true, true, 1,
         {"position startpos", "go depth 3"}},
        {"node polls at the end", "position startpos\ngo depth 3\n", true, false, 3, {}},
        {"overlong line", overlong + "\nstop\n", false, true, 1, {}},
        {"overlong line, node poll", overlong + "\nstop\n", false, false, 1, {}},
    };
    for (const auto& c : cases) {
        for (const std::uint8_t stops : {0, 1}) {
            Piped_stdin input(c.input);
            if (c.ends) input.end();
            end_of_input_stops = stops;
            auto ahead = std::make_unique<Read_ahead>();
            for (int i = 0; i < c.polls; ++i) {
                if (c.quiescence_poll) {
                    ahead->read_for_quiescence_poll(false);
                } else {
                    ahead->take_for_node_poll();
                }
            }
            EXPECT_EQ(stop_search, stops) << c.name;
            static char line[line_buffer_size];
            Lines got;
            while (ahead->take_for_command_loop(line)) got.push_back(line);
            EXPECT_EQ(got, stops ? Lines{} : c.kept_lines) << c.name << " " << int(stops);
        }
    }
}
#endif

}  // namespace
