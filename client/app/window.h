#pragma once

#include <string>
#include <vector>

namespace holdem::app {

// Opens the client's window and runs until it closes; the exit code of the program.
int run_window_client(int argc, char** argv, const std::vector<std::string>& arguments);

} // namespace holdem::app
