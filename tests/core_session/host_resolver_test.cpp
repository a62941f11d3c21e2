/*
 * Checks that looking up localhost gives at least one address and that the first is a loopback
 * address, IPv4 or IPv6.
 */
#include "client/platform/dns/host_resolver.h"

#include <gtest/gtest.h>

namespace holdem::platform {
namespace {

TEST(HostResolver, LocalhostResolvesToLoopback) {
    auto addresses = resolve_host_addresses("localhost");
    ASSERT_FALSE(addresses.empty());
    EXPECT_TRUE(addresses.front() == "127.0.0.1" || addresses.front() == "::1") << addresses.front();
}

} // namespace
} // namespace holdem::platform
