// holdem-server for tests written in shell: started, watched and stopped exactly as the C++ tests
// do it. Usage: holdem-test-server DIRECTORY SEED [SERVER ARGUMENTS...]
// Prints the server's "realtime PORT web PORT" line, then passes each line of standard input to
// the server as an operator command and prints its answer. When standard input ends it stops the
// server and exits with the server's exit code.

#include "tests/support/server_process.h"

#include <sys/wait.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: holdem-test-server DIRECTORY SEED [SERVER ARGUMENTS...]\n";
        return 2;
    }
    holdem::test_support::ServerProcess server(argv[1], argv[2],
                                               std::vector<std::string>(argv + 3, argv + argc));
    if (!server.listening()) {
        std::cerr << "holdem-test-server: the server did not start\n";
        return 1;
    }
    std::cout << "realtime " << server.realtime_port << " web " << server.web_port << std::endl;
    for (std::string command; std::getline(std::cin, command);)
        if (const std::string answer = server.admin(command); !answer.empty())
            std::cout << answer << std::endl;
    const int status = server.stop();
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}
