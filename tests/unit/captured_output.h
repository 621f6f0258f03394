// Runs f with std::cout redirected and returns what it wrote.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

template <typename F>
std::string captured_output(F&& f) {
    std::ostringstream text;
    std::streambuf* const saved = std::cout.rdbuf(text.rdbuf());
    f();
    std::cout.rdbuf(saved);
    return text.str();
}
