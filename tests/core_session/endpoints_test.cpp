/*
 * Checks how the two server addresses are put together and judged. load_endpoints starts from the
 * defaults, lays the configuration text and then the command line over them, and returns settings
 * with warnings or an error. check_endpoints applies the scheme rule to finished settings, and the
 * loopback helpers answer the narrower question of what counts as this machine. The last test
 * follows configured settings into the static fields of Server, where configure has to come before
 * Init.
 */
#include "client/core/config/endpoints.h"
#include "client/core/config/url.h"
#include "client/core/session/server.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

TEST(Endpoints, DefaultsAreTheLocalServer) {
    // Empty text counts as no configuration and gives the defaults, unlike text that cannot be
    // parsed, which is refused.
    auto loaded = load_endpoints("", {});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value->settings.web_base, "http://127.0.0.1:8080/RevevuVav/");
    EXPECT_EQ(loaded.value->settings.realtime_url,
              "ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket");
    EXPECT_TRUE(loaded.value->warnings.empty());
}

TEST(Endpoints, SchemeRule) {
    // Warned stands for two warnings, because both addresses in that row are plain and remote and
    // each earns its own.
    enum class Expect { Accepted, Warned, Refused };
    struct Case {
        const char* web;
        const char* realtime;
        PlainTransport plain;
        Expect expect;
    };
    // AnyHost lifts only the loopback condition for plain addresses. A wrong scheme, a user name
    // in the address or a missing scheme is still refused. A host such as 127.0.0.1.example.org
    // merely begins like a loopback address and counts as remote.
    const Case cases[] = {
        {"https://poker.example.org/RevevuVav/", "wss://poker.example.org:10715/",
         PlainTransport::LoopbackOnly, Expect::Accepted},
        {"http://localhost:8080/RevevuVav/", "ws://127.0.0.2:10715/", PlainTransport::LoopbackOnly,
         Expect::Accepted},
        {"http://[::1]:8080/RevevuVav/", "ws://[::1]:10715/", PlainTransport::LoopbackOnly, Expect::Accepted},
        {"http://poker.example.org/RevevuVav/", "wss://poker.example.org/", PlainTransport::LoopbackOnly,
         Expect::Refused},
        {"https://poker.example.org/RevevuVav/", "ws://10.0.0.5:10715/", PlainTransport::LoopbackOnly,
         Expect::Refused},
        {"http://127.0.0.1.example.org/", "ws://127.0.0.1:10715/", PlainTransport::LoopbackOnly,
         Expect::Refused},
        {"http://poker.example.org/RevevuVav/", "ws://poker.example.org/", PlainTransport::AnyHost,
         Expect::Warned},
        {"ftp://127.0.0.1/", "ws://127.0.0.1:10715/", PlainTransport::AnyHost, Expect::Refused},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:10715/", PlainTransport::AnyHost, Expect::Refused},
        {"wss://127.0.0.1/", "ws://127.0.0.1:10715/", PlainTransport::AnyHost, Expect::Refused},
        {"http://user:pw@127.0.0.1/", "ws://127.0.0.1:10715/", PlainTransport::AnyHost, Expect::Refused},
        {"127.0.0.1:8080", "ws://127.0.0.1:10715/", PlainTransport::AnyHost, Expect::Refused},
    };
    for (const auto& c : cases) {
        EndpointSettings settings;
        settings.web_base = c.web;
        settings.realtime_url = c.realtime;
        settings.plain_transport = c.plain;
        auto checked = check_endpoints(settings);
        SCOPED_TRACE(std::string(c.web) + " " + c.realtime);
        switch (c.expect) {
        case Expect::Accepted:
            // Stops the test here on a refusal, because the next line reads through value.
            ASSERT_TRUE(checked);
            EXPECT_TRUE(checked.value->warnings.empty());
            break;
        case Expect::Warned:
            ASSERT_TRUE(checked);
            EXPECT_EQ(checked.value->warnings.size(), 2u);
            break;
        case Expect::Refused:
            EXPECT_FALSE(checked);
            // A refusal has to bring an explanation along, so the error must be present and its
            // message must not be empty.
            ASSERT_TRUE(checked.error);
            EXPECT_FALSE(checked.error->message.empty());
            break;
        }
    }
}

TEST(Endpoints, ConfigFileThenCommandLine) {
    // The file sets both addresses and the command line replaces just the realtime one. The
    // program name and --headless pass without effect on either. A bare realtime address is
    // completed with the socket path and query.
    auto loaded = load_endpoints(
        R"({"web_api":"https://a.example.org/RevevuVav","realtime":"wss://a.example.org:10715"})",
        {"holdem-client", "--realtime=ws://127.0.0.1:20000/", "--headless"});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value->settings.web_base, "https://a.example.org/RevevuVav/") << "trailing slash added";
    EXPECT_EQ(loaded.value->settings.realtime_url,
              "ws://127.0.0.1:20000/socket.io/?EIO=4&transport=websocket");
}

TEST(Endpoints, PlainRemoteAllowedByConfigIsWarned) {
    auto loaded =
        load_endpoints(R"({"web_api":"http://192.168.1.9:8080/RevevuVav/","allow_plain_remote":true})", {});
    ASSERT_TRUE(loaded);
    // Only the web address is remote here. The realtime one keeps its loopback default and adds no
    // warning.
    ASSERT_EQ(loaded.value->warnings.size(), 1u);
    EXPECT_NE(loaded.value->warnings[0].find("192.168.1.9"), std::string::npos);
}

TEST(Endpoints, BrokenConfigFileIsRefused) {
    // A broken file must not quietly turn into the defaults, which would send the client to a
    // different server than the one configured.
    EXPECT_FALSE(load_endpoints("{oops", {}));
}

// The whole 127 range counts, and names are matched without regard to case. Three-part addresses
// and a trailing dot do not pass. The IPv6 host is given bare here, without the brackets it has
// inside a URL.
TEST(Endpoints, LoopbackHosts) {
    for (const char* host : {"127.0.0.1", "127.255.0.9", "localhost", "LOCALHOST", "::1"})
        EXPECT_TRUE(is_loopback_host(host)) << host;
    for (const char* host :
         {"128.0.0.1", "127.0.0", "127.0.0.1.", "10.0.0.1", "localhost.example.org", "::2"})
        EXPECT_FALSE(is_loopback_host(host)) << host;
}

// One remote address is enough for false, whichever of the two it is, and an address that cannot
// be parsed counts as not local.
TEST(Endpoints, ServersOnThisMachineOnlyWhenBothAreLoopback) {
    struct Case {
        const char* web;
        const char* realtime;
        bool local;
    };
    for (const Case& c : {
             Case{"http://127.0.0.1:8080/RevevuVav/", "ws://127.0.0.1:10715/socket.io/", true},
             Case{"http://localhost:8080/", "ws://[::1]:10715/socket.io/", true},
             Case{"https://game.example.org/", "ws://127.0.0.1:10715/socket.io/", false},
             Case{"http://127.0.0.1:8080/", "wss://game.example.org/socket.io/", false},
             Case{"not a url", "ws://127.0.0.1:10715/socket.io/", false},
         }) {
        EndpointSettings settings;
        settings.web_base = c.web;
        settings.realtime_url = c.realtime;
        EXPECT_EQ(servers_on_this_machine(settings), c.local) << c.web << " " << c.realtime;
    }
}

TEST(Server, InitFillsTheProductionPairFromTheConfiguredServer) {
    EndpointSettings settings;
    Server::configure(settings);
    // configure fills just the test pair. The production pair stays empty until Init copies the
    // test pair over it.
    EXPECT_TRUE(Server::AWS_Url.empty());
    EXPECT_EQ(Server::TEST_Url, "http://127.0.0.1:8080/RevevuVav/");
    Server::Init();
    EXPECT_EQ(Server::AWS_Url, Server::TEST_Url);
    EXPECT_EQ(Server::AWS_Server_Url, Server::TEST_Server_Url);
}

} // namespace
} // namespace holdem::core
