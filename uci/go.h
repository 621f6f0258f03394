// The "go" command: limits and the time budget.
#pragma once

#include <cstdint>
#include <string>

struct Go_parameters {
    double wtime;
    double btime;
    double winc;
    double binc;
    std::uint8_t depth;
    double movetime;
    std::uint8_t movestogo;
    std::uint8_t infinite;
};

extern Go_parameters go_parameters;

// Sets max_depth, time_budget, the hard limit and whether the end of input stops the search
// from go_parameters; ends the process when no limit is given.
void compute_time_budget(std::uint8_t& max_depth, double& time_budget);
// Presets go_parameters, then reads the limits that the line carries.
void read_go_parameters(const std::string& line);
void handle_go(const std::string& line);
