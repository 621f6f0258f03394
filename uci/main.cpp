/*
 * Passes control to run_engine, whose result becomes the exit status.
 */
#include "uci/command_loop.h"

int main() { return run_engine(); }
