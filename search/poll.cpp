#include "search/poll.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/platform.h"
#include "search/table.h"

std::uint8_t stop_search;
std::uint16_t poll_counter;
std::uint32_t quiescence_work;
char poll_buffer[line_buffer_size];
double time_hard_limit;
std::int32_t clock_iteration_start;
std::uint8_t end_of_input_stops;
Read_ahead read_ahead;
std::uint16_t poll_counter_at_quiescence_poll;

Poll_line act_on_poll_line() {
    if (std::strcmp(poll_buffer, "quit") == 0) {
        std::cout << "Tarsk: quit command. I am terminated." << "\n";
        hash_table.free_hash_moves();
        std::exit(1);
    }
    if (std::strcmp(poll_buffer, "stop") == 0) {
        stop_search = 1;
        return Poll_line::stop;
    }
    if (std::strcmp(poll_buffer, "isready") == 0) {
        // A GUI may wait for this at any time; the search goes on.
        answer_isready();
        std::cout.flush();
        return Poll_line::answered;
    }
    return Poll_line::other;
}

void answer_isready() {
    std::cout << "readyok " << "\n";
    std::cout << "\n";
}

bool hard_limit_passed() {
    const double elapsed = clock_seconds_since(clock_iteration_start, platform_clock());
    return time_hard_limit > 0.0 && elapsed > time_hard_limit;
}

void check_time() {
    if (hard_limit_passed()) stop_search = 1;
}

unsigned Read_ahead::held() const {
    unsigned lines_held = count + answered_after;
    for (unsigned i = 0; i < count; ++i) lines_held += lines[(first + i) % capacity].answered_before;
    return lines_held;
}

void Read_ahead::keep(const char* text) {
    Kept_line& line = lines[(first + count) % capacity];
    std::strcpy(line.text, text);
    line.answered_before = answered_after;
    answered_after = 0;
    ++count;
}

void Read_ahead::drop_front() {
    first = (first + 1) % capacity;
    --count;
}

void Read_ahead::drop_all() {
    count = 0;
    answered_after = 0;
}

void Read_ahead::meet_end_of_input() {
    // The end of the input stands where a stop would: the lines before it are dropped.
    if (end_of_input_stops == 0) return;
    drop_all();
    stop_search = 1;
}

void Read_ahead::take_for_node_poll() {
    if (count != 0) {
        Kept_line& front = lines[first];
        if (front.answered_before != 0) {
            --front.answered_before;
        } else {
            drop_front();
        }
        return;
    }
    if (answered_after != 0) {
        --answered_after;
        return;
    }
    if (!input_waiting()) return;
    poll_buffer[0] = '\0';
    if (!read_input_line(poll_buffer)) {
        meet_end_of_input();  // every later read fails as well
        return;
    }
    act_on_poll_line();
}

void Read_ahead::read_for_quiescence_poll(bool past_the_store) {
    const std::int32_t started = platform_clock();
    for (unsigned n = 0; n < lines_per_quiescence_poll && (past_the_store || held() < capacity) &&
                         input_waiting();
         ++n) {
        if (clock_seconds_since(started, platform_clock()) > reading_seconds_past_hard_limit &&
            hard_limit_passed()) {
            return;  // the caller's check_time stops the search
        }
        poll_buffer[0] = '\0';
        if (!read_input_line(poll_buffer)) {
            meet_end_of_input();
            return;
        }
        const Poll_line used = act_on_poll_line();  // "quit" ends here
        if (used == Poll_line::stop) {
            drop_all();
            return;  // the lines after it are the command loop's
        }
        if (held() >= capacity) continue;  // past the store: acted on, then forgotten
        if (used == Poll_line::answered) {
            ++answered_after;
        } else {
            keep(poll_buffer);
        }
    }
}

bool Read_ahead::take_for_command_loop(char (&buffer)[line_buffer_size]) {
    if (count != 0) {
        // The answered lines before it are passed over.
        std::strcpy(buffer, lines[first].text);
        drop_front();
        return true;
    }
    answered_after = 0;
    return read_input_line(buffer);
}

void poll_input() {
    if (poll_counter <= poll_interval) {
        ++poll_counter;
        return;
    }
    quiescence_work = 0;
    read_ahead.take_for_node_poll();
    check_time();
    poll_counter = 1;
    poll_counter_at_quiescence_poll = 1;
}

void poll_in_quiescence() {
    quiescence_work = 0;
    // White-node entries until the node search's poll, against what it made since the
    // last poll of either kind.
    const std::uint32_t to_node_poll = poll_interval + 2u - poll_counter;
    const std::uint32_t pace = static_cast<std::uint32_t>(poll_counter - poll_counter_at_quiescence_poll);
    poll_counter_at_quiescence_poll = poll_counter;
    read_ahead.read_for_quiescence_poll(to_node_poll > node_poll_horizon * pace);
    check_time();
}
