/*
 * Checks that the client's version string is not empty.
 */
#include "common/version.h"

#include <gtest/gtest.h>

TEST(Version, IsCompiledIn) {
    EXPECT_FALSE(holdem::client_version().empty());
}
