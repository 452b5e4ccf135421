/*
 * Passes the program's arguments on and returns the exit code.
 */
#include "app/command_line.hpp"

int main(int argc, char** argv) { return app::run_command_line(argc, argv); }
