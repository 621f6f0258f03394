// Reading "stop", "quit" and "isready" during a search, and the hard time limit.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr std::uint16_t poll_interval = 50000;
// Quiescence work (captures generated) after which quiescence polls by itself. A normal
// search does about 7 per white node entry, so the white node search mostly polls first;
// positions rich in captures reach this between two of its polls now and then.
constexpr std::uint32_t quiescence_poll_interval = 1u << 20;

extern std::uint8_t stop_search;
extern std::uint16_t poll_counter;
extern std::uint32_t quiescence_work;
extern char poll_buffer[line_buffer_size];
extern double time_hard_limit;
extern std::int32_t clock_iteration_start;
// Set by "go" for a search that only a stop would end, with neither a depth nor a time
// limit ("go infinite", or clock figures that give no budget): the end of the input, or a
// read that fails, stops it too. Other searches run to their own end.
extern std::uint8_t end_of_input_stops;

// The input as the search and then the command loop use it, in its order.
// The white node search's poll takes one line per poll and drops it unless it acts on it.
// The quiescence search's poll reads ahead: it acts on "stop", "quit" and "isready" there and
// then, and keeps the other lines for whoever would have read them, the node search's
// polls or, after the search, the command loop. It holds at most `capacity` lines (kept
// or answered) ahead of the node polls, so that input is used as they use it. Where the
// node search's poll does not come (walls of captures), it reads on past that: then
// "stop", "quit" and "isready" are heard behind any number of lines, and the lines past
// the store are acted on and forgotten: neither kept nor taken by a node poll.
struct Read_ahead {
    // Lines held ahead of the node polls, the answered ones included.
    static constexpr unsigned capacity = 8;
    // Lines one quiescence search's poll reads at most, so that endless input cannot hold
    // up the search.
    static constexpr unsigned lines_per_quiescence_poll = 1024;
    // Long lines are slow to read: once the hard limit has passed, a poll that has read
    // for this long reads no further line, so that the limit holds whatever arrives.
    // Ordinary input takes far less and is read whole.
    static constexpr double reading_seconds_past_hard_limit = 0.1;

    // The white node search's poll: the next line in input order. A line read ahead is
    // dropped, as the poll drops it; else a waiting line is read and acted on.
    void take_for_node_poll();
    // The quiescence search's poll: reads waiting lines while fewer than `capacity` are held,
    // or, with past_the_store, while any wait. A stop drops what is held: the node polls
    // would have dropped it.
    void read_for_quiescence_poll(bool past_the_store);
    // The command loop's read: the next kept line, else the next line of the input.
    // False once the input has ended or failed.
    bool take_for_command_loop(char (&buffer)[line_buffer_size]);

  private:
    struct Kept_line {
        char text[line_buffer_size];
        // Answered "isready" lines read before it: a node poll takes them, the command
        // loop never sees them.
        unsigned answered_before;
    };
    unsigned held() const;
    void keep(const char* text);
    void drop_front();
    void drop_all();
    void meet_end_of_input();

    Kept_line lines[capacity];
    unsigned first = 0;
    unsigned count = 0;
    unsigned answered_after = 0;  // answered lines after the last kept one
};
extern Read_ahead read_ahead;

// How far the node search had come (its poll_counter) at the last quiescence search's poll,
// or at its own last poll if that came later.
extern std::uint16_t poll_counter_at_quiescence_poll;
// The quiescence search reads past the store when, at the pace the node search went since
// then, its poll is more than this many quiescence search's polls away.
constexpr std::uint32_t node_poll_horizon = 32;

// Counts a white-node entry; once every 50001 entries takes the next line and checks the clock.
void poll_input();
// The quiescence search's poll: reads lines ahead, then checks the clock; restarts the work
// count.
void poll_in_quiescence();
// Quiescence can grow without bound on walls of captures, below any white node, or take
// long below each of them: it polls too, once its work since the last poll is far beyond
// what a normal search does.
inline void count_quiescence_work(std::uint32_t work) {
    quiescence_work += work;
    if (quiescence_work >= quiescence_poll_interval) poll_in_quiescence();
}

// What the poll made of the line in poll_buffer.
enum class Poll_line { other, stop, answered };
// Acts on the line in poll_buffer: "quit" ends the process, "stop" raises stop_search,
// "isready" is answered; any other line is left to the caller.
Poll_line act_on_poll_line();
// The answer to "isready", the same from the command loop and from a poll in a search.
void answer_isready();
// True once the current iteration has run past a positive hard limit.
bool hard_limit_passed();
// Raises stop_search once the hard limit has passed.
void check_time();
