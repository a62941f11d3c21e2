// The one rule every test and benchmark stops its programs by: asked, then killed after the
// deadline, always reaped.

#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

namespace holdem::test_support {
namespace {

using namespace std::chrono_literals;

// A child that ignores both its input closing and SIGTERM; only SIGKILL ends it.
ChildOptions stubborn_child() {
    return {.command = {"/bin/sh", "-c", "trap '' TERM; echo ready; exec sleep 60"}, .stop_limit = 200ms};
}

TEST(ChildProcess, ReadsLinesAndWritesCommands) {
    ChildProcess child({.command = {"/bin/cat"}});
    ASSERT_TRUE(child.write_line("realtime 1 web 2"));
    EXPECT_EQ(child.read_line(10s), "realtime 1 web 2");
    EXPECT_EQ(child.read_line(50ms), std::nullopt) << "nothing more was written";
}

TEST(ChildProcess, AChildThatEndsWhenAskedIsReapedWithItsStatus) {
    ChildProcess child({.command = {"/bin/cat"}});
    const int status = child.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.stop(), -1) << "already reaped";
}

bool killed(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(ChildProcess, AChildThatIgnoresBeingAskedIsKilledAfterTheDeadline) {
    ChildProcess input_closed(stubborn_child());
    ASSERT_EQ(input_closed.read_line(10s), "ready");
    EXPECT_TRUE(killed(input_closed.stop()));
    EXPECT_FALSE(input_closed.running());

    ChildProcess terminated(stubborn_child());
    ASSERT_EQ(terminated.read_line(10s), "ready");
    EXPECT_TRUE(killed(terminated.signal_and_wait(SIGTERM)));
    EXPECT_FALSE(terminated.running());
}

TEST(ChildProcess, AProgramThatCannotStartEndsAtOnce) {
    ChildProcess child({.command = {"/nonexistent/program"}});
    EXPECT_EQ(child.read_line(10s), std::nullopt);
    const int status = child.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

} // namespace
} // namespace holdem::test_support
