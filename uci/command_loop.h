// The command loop and the handlers it answers itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

extern char command_buffer[line_buffer_size];

// strtol-style base-10 reading that saturates at the signed 32-bit limits.
std::int32_t read_number(const char* text);
// The number after the first occurrence of keyword, or nothing when it does not occur.
std::optional<std::int32_t> value_after_keyword(const std::string& line, const std::string& keyword,
                                                bool to_blank);

void handle_uci(const std::string& line);
void handle_isready(const std::string& line);
void handle_setoption(const std::string& line);
void handle_ucinewgame(const std::string& line);
void handle_quit(const std::string& line);

// Prepares the streams and tables, then serves commands until end of input.
int run_engine();
