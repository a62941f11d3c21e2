#pragma once

#include <string>

namespace holdem::core {

struct EndpointSettings;

// The endpoint pairs: production (`AWS_`) and alternative (`TEST_`), each a web API base and a
// realtime URL. At start only the alternative pair holds the configured server; Init copies it
// into the production pair.
struct Server {
    static inline std::string IP; // reserved
    static inline std::string AWS_Url;
    static inline std::string AWS_Server_Url;
    static inline std::string TEST_Url;
    static inline std::string TEST_Server_Url;

    // Puts the configured server into the alternative pair and empties the production pair.
    static void configure(const EndpointSettings& settings);
    static void Init();
};

} // namespace holdem::core
