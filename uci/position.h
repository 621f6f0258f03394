// The "position" command: set-up and replay with the game's key history.
#pragma once

#include <string>

void handle_position(const std::string& line);
