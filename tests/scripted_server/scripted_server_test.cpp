// Playing a recorded conversation: the server never runs ahead of the client.
#include "tests/support/scripted/scripted_server.h"

#include <gtest/gtest.h>

namespace holdem::test_support {
namespace {

// Plays recorded steps through a `ScriptedServer` while the test acts as the client, calling
// `emit`, `connect` or `send` by hand and running the loop one frame at a time. Handlers log each
// delivered event in `heard`, so a test can tell in which frame something arrived. Playback has to
// begin before the client action that is meant to satisfy a step. A text that parses as JSON but
// is no recording fails the test with the parser's message and continues with an empty recording.
Recording recording_of(const char* text) {
    std::string error;
    auto recording = parse_recording(Json::parse(text), error);
    EXPECT_TRUE(recording) << error;
    return recording.value_or(Recording{});
}

struct Playback : ::testing::Test {
    // Declared before the server, which is constructed with it; members are built in this order.
    core::FrameLoop loop;
    ScriptedServer server{loop};
    std::vector<std::string> heard;

    Playback() {
        for (const char* event : {"Redis_CONNECT", "VersionCheck", "Money"})
            server.on(event, [this, event](const Json& payload) {
                // The inner parentheses are needed: `event + ":"` would add two char pointers,
                // which does not compile.
                heard.push_back(event + (":" + payload.dump()));
            });
    }
    void frame() { loop.tick(1.0 / 60); }
};

TEST_F(Playback, ServerStepsWaitForTheClientStepsBeforeThem) {
    server.play(recording_of(R"({"steps":[
        {"server":"Redis_CONNECT","payload":{"RetCode":1}},
        {"client":"VersionCheck","payload":{"Version":"1.0"}},
        {"server":"VersionCheck","payload":{"Version":true}}]})"));
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{R"(Redis_CONNECT:{"RetCode":1})"}));
    // A further frame with no client action shows that time alone does not release the answer.
    frame();
    EXPECT_EQ(heard.size(), 1u) << "the answer waits for the question";
    // Steps are numbered from one in this text, so the second entry is "step 2".
    EXPECT_EQ(server.waiting_for(), "step 2: the client to emit \"VersionCheck\"");

    server.emit("VersionCheck", {{"Version", "1.0"}});
    EXPECT_EQ(heard.size(), 1u) << "never delivered inside the client's emit";
    frame();
    EXPECT_EQ(heard.back(), R"(VersionCheck:{"Version":true})");
    EXPECT_TRUE(server.finished());
}

TEST_F(Playback, EachRecordedEmitNeedsAnEmitOfItsOwn) {
    server.play(recording_of(R"({"steps":[
        {"client":"Money Check"},{"server":"Money","payload":{"n":1}},
        {"client":"Money Check"},{"server":"Money","payload":{"n":2}}]})"));
    server.emit("Money Check", Json::object());
    frame();
    // The second frame gives the server a chance to run on; one emit must not satisfy both "Money
    // Check" steps.
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{R"(Money:{"n":1})"}));
    server.emit("Money Check", Json::object());
    frame();
    EXPECT_EQ(heard.back(), R"(Money:{"n":2})");
}

TEST_F(Playback, ARecordedConnectionWaitsForANewConnect) {
    server.connect("ws://127.0.0.1:1/socket.io/");
    server.play(recording_of(R"({"steps":[
        {"connect":"ws://127.0.0.1:1/socket.io/"},{"server":"Redis_CONNECT","payload":{"RetCode":1}}]})"));
    frame();
    EXPECT_TRUE(heard.empty()) << "a connection made before playback began does not count";
    EXPECT_EQ(server.waiting_for(), "step 1: the client to connect");
    server.connect("ws://127.0.0.1:1/socket.io/");
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{R"(Redis_CONNECT:{"RetCode":1})"}));
}

TEST_F(Playback, WebCallsAreAnsweredInRecordedOrderOnceMade) {
    server.play(recording_of(R"({"steps":[
        {"web":"Login/GameState.php","answer":{"GameState":{"GameServer":1}}},
        {"web":"Login/AppLogin.php","status":500,"answer_text":"<html>down</html>"},
        {"web":"Login/AppLogin.php","error":"Connection refused"}]})"));
    std::vector<core::HttpResponse> answers;
    const auto call = [&](const char* endpoint) {
        server.send({std::string("http://127.0.0.1:8080/RevevuVav/") + endpoint, core::HttpForm{}, {}},
                    [&](core::HttpResponse response) { answers.push_back(std::move(response)); });
    };
    // Made out of order on purpose: the login call is held until the state call ahead of it is
    // made, and then one frame answers both, state first.
    call("Login/AppLogin.php");
    frame();
    EXPECT_TRUE(answers.empty()) << "the state call comes first in the recording";
    call("Login/GameState.php");
    frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].body, R"({"GameState":{"GameServer":1}})");
    EXPECT_EQ(answers[1].status, 500);
    EXPECT_EQ(answers[1].body, "<html>down</html>");
    EXPECT_EQ(server.waiting_for(), "step 3: the client to call Login/AppLogin.php");

    call("Login/AppLogin.php");
    frame();
    ASSERT_EQ(answers.size(), 3u);
    // A recorded "error" arrives as status 0 with the text in `error`, unlike the recorded 500
    // above, which is a real response with a body.
    EXPECT_EQ(answers[2].status, 0);
    EXPECT_EQ(answers[2].error, "Connection refused");
    // Counts calls made, including the one that had to wait.
    EXPECT_EQ(server.count("Login/AppLogin.php"), 2);
}

TEST(RecordingFormat, RefusesWhatIsNotARecording) {
    // All five are valid JSON, so `Json::parse` succeeds and the refusal comes from the shape: no
    // object at the root, steps not a list, a step that is no object, an unknown kind of step, and
    // an event name that is a number.
    for (const char* text : {R"([])", R"({"steps":{}})", R"({"steps":[1]})", R"({"steps":[{"sent":"X"}]})",
                             R"({"steps":[{"server":3}]})"}) {
        std::string error;
        EXPECT_FALSE(parse_recording(Json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace holdem::test_support
