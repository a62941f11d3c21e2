/*
 * Tests the developer aids used at startup: the on-screen log panel, the time and lookup controls,
 * and the recorded web request. Components are added to plain nodes and called directly, with a
 * stub resolver and a stub HTTP client in place of the network. CapturedLog swaps the global log
 * sink for a local list while it is alive, so log output can be compared line by line.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/core/startup/developer_test.h"
#include "client/core/startup/server_order_manager.h"
#include "client/core/startup/test_text_field.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <iostream>

namespace holdem::core {
namespace {

// Collects log lines for the life of the fixture.
class CapturedLog {
public:
    // The sink captures this object's address, so the object must stay in place, and the
    // destructor has to replace the sink before the list goes away.
    CapturedLog() {
        // The line arrives as a view, so its text is copied to outlast the call.
        set_log_sink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedLog() {
        set_log_sink([](LogLevel level, std::string_view line) {
            std::cerr << '[' << log_level_name(level) << "] " << line << '\n';
        });
    }
    std::vector<std::string> lines;
};

class DebugPanel : public ::testing::Test {
protected:
    DebugPanel() {
        for (int i = 0; i < 4; ++i)
            lines.push_back(&root.add_child("Line" + std::to_string(i)).add<Label>());
        std::vector<Ref<Label>> refs;
        for (Label* line : lines) {
            // Stale text is put in first so that the test can see set_lines clear every line.
            line->set_text("stale");
            refs.push_back(ref_of(*line));
        }
        panel.set_lines(std::move(refs));
    }
    // The root is declared before the panel because the panel's initializer adds it to the root.
    Node root{"Panel"};
    std::vector<Label*> lines;
    TestTextField& panel = root.add<TestTextField>();
};

TEST_F(DebugPanel, StartsEmptyAndWritesNumberedLines) {
    for (Label* line : lines)
        EXPECT_EQ(line->text(), "");
    panel.Show = true;
    panel.InputLog("Send : Ready");
    EXPECT_EQ(lines[0]->text(), "0: Send : Ready");
    EXPECT_EQ(panel.count, 1);
}

// The running number keeps growing while the four lines are reused in turn: after 0 to 3, number 4
// lands on 4 % 4 = 0 and replaces the first line.
TEST_F(DebugPanel, FifthLineOverwritesTheFirst) {
    panel.Show = true;
    for (int i = 0; i < 5; ++i)
        panel.InputLog("line " + std::to_string(i));
    EXPECT_EQ(lines[0]->text(), "4: line 4");
    EXPECT_EQ(lines[1]->text(), "1: line 1");
    EXPECT_EQ(lines[3]->text(), "3: line 3");
}

// A skipped line does not advance the counter either, so the special line that follows is still
// numbered 0.
TEST_F(DebugPanel, HiddenPanelRecordsOnlySpecialLines) {
    panel.Show = false;
    panel.InputLog("ordinary");
    EXPECT_EQ(panel.count, 0);
    EXPECT_EQ(lines[0]->text(), "");
    panel.InputLog("special", LogLine::Special);
    EXPECT_EQ(lines[0]->text(), "0: special");
    EXPECT_EQ(panel.count, 1);
}

// Without lines there is no slot to write to, so even a special entry on a visible panel must
// return early and leave the counter at 0.
TEST(DebugPanelWithoutLines, DoesNothing) {
    Node root("Panel");
    auto& panel = root.add<TestTextField>();
    panel.Show = true;
    panel.InputLog("x", LogLine::Special);
    EXPECT_EQ(panel.count, 0);
}

class DeveloperControls : public ::testing::Test {
protected:
    FrameLoop loop;
    Node root{"Developer"};
    std::vector<std::string> looked_up;
    // Must come after loop, root and looked_up, since its initializer uses the first two and its
    // resolver appends to the third.
    ServerOrderManager& manager = root.add<ServerOrderManager>(
        loop.time(),
        [this](std::string_view host) {
            looked_up.emplace_back(host);
            return std::vector<std::string>{"127.0.0.1", "::1"};
        },
        "localhost");
};

// Each step changes the scale by 1. From 1 it goes up to 2, then down to 1 and 0, and a further
// step down stays at 0. The default call returns it to 1.
TEST_F(DeveloperControls, TimeScaleStepsAndNeverGoesBelowZero) {
    manager.Plus_TimeSpeed();
    EXPECT_EQ(loop.time().time_scale(), 2.0);
    manager.Down_TimeSpeed();
    manager.Down_TimeSpeed();
    EXPECT_EQ(loop.time().time_scale(), 0.0);
    manager.Down_TimeSpeed();
    EXPECT_EQ(loop.time().time_scale(), 0.0);
    manager.Default_TImeSpeed();
    EXPECT_EQ(loop.time().time_scale(), 1.0);
}

TEST_F(DeveloperControls, RoomIdSerializeLogsEveryByteInBinary) {
    CapturedLog log;
    manager.RoomIdSerialize();
    EXPECT_TRUE(log.lines.empty()) << "empty word logs nothing";
    manager.word = "a\xea\xb0\x80"; // "a" and a Korean syllable of three UTF-8 bytes
    manager.RoomIdSerialize();
    // Bytes are counted, not characters, so two characters give four lines. Leading zeros are
    // dropped: the letter a is 0x61 and prints as seven digits, 1100001. The bytes above 127 must
    // be treated as unsigned to print as eight digits.
    const std::vector<std::string> expected{
        "Byte 배열로 변환된 0번째 요소 값 : 1100001",
        "Byte 배열로 변환된 1번째 요소 값 : 11101010",
        "Byte 배열로 변환된 2번째 요소 값 : 10110000",
        "Byte 배열로 변환된 3번째 요소 값 : 10000000",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST_F(DeveloperControls, TestLogsTheConfiguredHostsAddresses) {
    CapturedLog log;
    manager.Test();
    EXPECT_EQ(looked_up, std::vector<std::string>{"localhost"});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"127.0.0.1", "::1"}));
}

TEST_F(DeveloperControls, OnlyTheFirstInstanceLives) {
    EXPECT_EQ(ServerOrderManager::first(), &manager);
    Node other("Other");
    other.add<ServerOrderManager>(loop.time(), HostResolver{}, "localhost");
    // The later copy is removed by the time this frame has run, so it can't be checked before the
    // tick. The first instance stays registered.
    loop.tick(0.016);
    EXPECT_EQ(other.get<ServerOrderManager>(), nullptr) << "the later copy removed itself";
    EXPECT_EQ(ServerOrderManager::first(), &manager);
}

// Keeps each request and its callback and sends nothing, so a test can inspect the request and
// then choose when and how it is answered.
class RecordingHttp : public HttpClient {
public:
    void send(HttpRequest request, HttpCallback on_done) override {
        requests.push_back(std::move(request));
        callbacks.push_back(std::move(on_done));
    }
    std::shared_ptr<Download> download(DownloadRequest, DownloadCallback) override { return nullptr; }
    std::vector<HttpRequest> requests;
    std::vector<HttpCallback> callbacks;
};

// With default settings the developer tools are off, and Start must return without sending a
// request.
TEST(DeveloperTest, SilentUnlessDeveloperToolsAreOn) {
    RecordingHttp http;
    EndpointSettings settings;
    Node node("test");
    node.add<testtext>(http, settings).Start();
    EXPECT_TRUE(http.requests.empty());
}

TEST(DeveloperTest, PostsTheRecordedLossAndLogsAMissingAnswer) {
    RecordingHttp http;
    EndpointSettings settings;
    settings.developer_tools = DeveloperTools::On;
    settings.test_web_base = "http://127.0.0.1:8080/RevevuVav/";
    Node node("test");
    node.add<testtext>(http, settings).Start();
    // An assertion that stops the test, because the lines below index into the list. The form and
    // its size are guarded in the same way.
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, "http://127.0.0.1:8080/RevevuVav/Limit/Player_Limit.php");
    ASSERT_TRUE(http.requests[0].form);
    ASSERT_EQ(http.requests[0].form->size(), 2u);
    EXPECT_EQ((*http.requests[0].form)[0].name, "ID");
    EXPECT_EQ((*http.requests[0].form)[0].value, "1");
    EXPECT_EQ((*http.requests[0].form)[1].name, "Money");
    EXPECT_EQ((*http.requests[0].form)[1].value, "50000");

    // Capturing starts after the request was sent, so only the lines logged by the callback are
    // compared.
    CapturedLog log;
    // Status 0 with an empty body and an error text stands for a request that got no answer from
    // the server.
    http.callbacks[0](HttpResponse{0, "", "Connection refused"});
    EXPECT_EQ(log.lines, std::vector<std::string>{"PHP CallBack Erorr"});
}

} // namespace
} // namespace holdem::core
