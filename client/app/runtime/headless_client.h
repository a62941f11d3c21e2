#pragma once

#include <string>
#include <vector>

namespace holdem::app {

// Runs the client core without a window at 60 frames a second of real time: start-up, then a
// sign-in with a demo account from the server's seed file, printing each step. Exits 0 once the
// lobby is reached; non-zero with the reason on a panel, a failure notice, a quit or after 30 s.
// "--control": no sign-in of its own; it is driven by line commands on standard input
// (control_channel.h) until that input ends. "--record=FILE": the conversation with the servers is
// written to FILE when the program ends (session_recorder.h). "--autoplay": after the sign-in it
// joins a table and plays hands by itself (autoplay.h), with no time limit.
int run_headless_client(const std::vector<std::string>& arguments);

} // namespace holdem::app
