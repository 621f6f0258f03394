// Setting up the board from a "position fen ..." line.
#pragma once

#include <string>

void parse_fen(std::string line);
