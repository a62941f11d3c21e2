/*
 * Checks which address counts as the client's: the socket peer, unless that peer is a listed
 * proxy, whose forwarded header is then read.
 */
#include "server/web/client_address.h"

#include <gtest/gtest.h>

namespace holdem::server {
namespace {

TEST(ClientAddress, OnlyATrustedProxyNamesTheClient) {
    const std::vector<std::string> proxies = {"127.0.0.1", "::1"};
    const struct {
        const char* peer;
        const char* forwarded_for;
        const char* client;
    } cases[] = {
        {"203.0.113.5", "", "203.0.113.5"},
        {"203.0.113.5", "198.51.100.1", "203.0.113.5"}, // a client's own claim counts for nothing
        {"127.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"::1", " 198.51.100.1 ", "198.51.100.1"},
        {"127.0.0.1", "10.0.0.1, 198.51.100.2", "198.51.100.2"}, // the hop the proxy added
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "10.0.0.1, ", "127.0.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_address(c.peer, c.forwarded_for, proxies), c.client)
            << c.peer << " " << c.forwarded_for;
    EXPECT_EQ(client_address("127.0.0.1", "198.51.100.1", {}), "127.0.0.1") << "no proxy trusted by default";
}

} // namespace
} // namespace holdem::server
