/*
 * Runs the web client through real curl requests against a loopback server, and checks the
 * log-line and retry helpers on their own. A fixture test starts a call as a sequence on an owner
 * and runs frames until it ends or reaches the state under test. The server's handler works on its
 * own thread, so state it shares with the test thread needs care. Assertions then compare what the
 * server received, what the answer and failure callbacks got, and what the log sink captured.
 */
#include "client/core/session/game_data.h"
#include "client/net/web/retry_rule.h"
#include "client/net/web/web_api_client.h"
#include "client/net/web/web_log_line.h"
#include "client/platform/http/curl_http_client.h"
#include "common/log.h"
#include "common/sio/json_guard.h"
#include "tests/net_web/frame_driver.h"
#include "tests/net_web/loopback_http_server.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>

namespace holdem::testing {
namespace {

using namespace std::chrono_literals;

// Both the server's retry reply and the text expected inside a quoted mail, so the two cases
// differ only in how the body wraps it.
const std::string try_again = "Please try again later.";

// Takes over the log sink for its own lifetime. The sink holds a pointer to this object, so it
// must stay at one address and the destructor must replace the sink before the members go.
struct LogCapture {
    LogCapture() {
        set_log_sink([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(mutex);
            lines.emplace_back(level, std::string(message));
        });
    }
    ~LogCapture() {
        // The sink that was active before is not remembered; whatever it was, lines go to stderr
        // from here on.
        set_log_sink([](LogLevel level, std::string_view message) {
            std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
        });
    }
    // Returns a copy, so callers can loop over the lines without holding the lock while other
    // threads keep logging.
    std::vector<std::pair<LogLevel, std::string>> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

platform::HttpSettings short_api_settings() {
    platform::HttpSettings settings;
    settings.connect_timeout = 2s;
    // Bounds the whole request, so a server that accepts but never answers ends the call after 400
    // ms.
    settings.total_timeout = 400ms;
    return settings;
}

class WebApiClientTest : public ::testing::Test {
protected:
    WebApiClientTest() : http(short_api_settings(), frames.web_lane()), web(http, game_data) {}

    // Runs one call on `owner` to its end and returns the answers its callback received; the
    // failures reported go to `failures`.
    std::vector<Json> call(const std::string& url, std::optional<core::HttpForm> form) {
        // The answer callback captures this local by reference, so the call has to end before the
        // function returns.
        std::vector<Json> answers;
        // Failures pile up across calls in one test, so only the growth counts. With one old
        // failure and a new answer, 1 + 1 - 1 gives the expected 1.
        const auto failures_before = failures.size();
        auto handle = owner.start(web.ServerCommunication(
            url, std::move(form), [&](const Json& answer) { answers.push_back(answer); },
            [&](const net::WebCallFailure& failure) { failures.push_back(failure); }));
        EXPECT_TRUE(frames.run_until([&] { return !handle.running(); })) << "the call never ended";
        EXPECT_EQ(answers.size() + failures.size() - failures_before, 1u)
            << "exactly one of the two callbacks";
        return answers;
    }
    bool logged(std::string_view text) {
        for (const auto& [level, line] : log.snapshot())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<net::WebCallFailure> failures;

    // Declared first so it is destroyed last and still captures lines logged while the client and
    // frames shut down. The owner comes last for the opposite reason: its sequences go before the
    // objects they use.
    LogCapture log;
    FrameDriver frames;
    core::GameData game_data;
    platform::CurlHttpClient http;
    net::WebApiClient web;
    core::SequenceOwner owner{frames.loop};
};

TEST_F(WebApiClientTest, ServerStateIsAGetAndOtherEndpointsArePosts) {
    // The single reply serves both calls, because answer_in_turn repeats its last one.
    LoopbackHttpServer server(answer_in_turn({{200, R"({"GameState":{"retCode":1}})"}}));
    EXPECT_EQ(call(server.url("Login/GameState.php"), std::nullopt).size(), 1u);
    EXPECT_EQ(call(server.url("Limit/Player_LimitInfo.php"), core::HttpForm{{"uuID", "u-1"}}).size(), 1u);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_TRUE(requests[0].body.empty());
    EXPECT_EQ(requests[1].method, "POST");
    ASSERT_EQ(requests[1].form.size(), 1u);
    EXPECT_EQ(requests[1].form[0], (std::pair<std::string, std::string>{"uuID", "u-1"}));
}

TEST_F(WebApiClientTest, FieldsKeepTheirOrder) {
    LoopbackHttpServer server(answer_in_turn({{200, "{}"}}));
    call(server.url("Login/CheckDualLogin.php"), core::HttpForm{{"email", "a@b.c"}, {"loginCount", "3"}});
    // The form is a list of pairs in wire order, not a map, so fields that swapped places would
    // show. If no request arrived, at(0) throws and fails the test.
    auto form = server.requests().at(0).form;
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[0].first, "email");
    EXPECT_EQ(form[1].first, "loginCount");
    EXPECT_EQ(form[1].second, "3");
}

TEST_F(WebApiClientTest, BearerTokenOnlyAfterSignIn) {
    LoopbackHttpServer server(answer_in_turn({{200, "{}"}}));
    // An unset token and an empty one must both send no credentials. header() returns an empty
    // string for a missing header, so "" also matches a request without one.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, ""},
        {"", ""},
        {"tok-123", "Bearer tok-123"},
    };
    for (const auto& [token, expected] : cases) {
        game_data.Token = token;
        call(server.url("Message/ViewMessage.php"), core::HttpForm{{"uuID", "u"}});
        // One server lives through all three cases, so back() picks the request of the current
        // one.
        EXPECT_EQ(server.requests().back().header("authorization"), expected);
        EXPECT_EQ(server.requests().back().form.size(), 1u) << "the token never joins the form";
    }
}

TEST_F(WebApiClientTest, PlainTextTryAgainRetriesAndOnlyTheLastCallAnswers) {
    // The first reply has status 200 but is plain text, so it must reach neither callback; the
    // helper's count of exactly one confirms that.
    LoopbackHttpServer server(
        answer_in_turn({{200, try_again, "text/html"}, {200, R"({"app_login":{"retCode":1}})"}}));
    auto answers = call(server.url("Login/AppLogin.php"), core::HttpForm{{"email", "a"}, {"password", "b"}});

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["app_login"]["retCode"], 1);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The form has to outlive the first send; moving it into that request would leave the repeat
    // empty.
    EXPECT_EQ(requests[1].form, requests[0].form) << "the repeated call sends the same form";
}

TEST_F(WebApiClientTest, JsonAnswerQuotingTheTextIsNotRetried) {
    const std::string mail = R"({"ViewMessage":{"retCode":1,"list":[{"text":"Please try again later."}]}})";
    // The server repeats this reply, so a client that looked for the text anywhere in the body
    // would keep asking and the call would never end.
    LoopbackHttpServer server(answer_in_turn({{200, mail}}));
    auto answers = call(server.url("Message/ViewMessage.php"), core::HttpForm{{"uuID", "u"}});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["ViewMessage"]["list"][0]["text"], try_again);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(WebApiClientTest, RepeatedCallWaitsForTheBackOffInRealTime) {
    // With one repeating reply the call never finishes by itself, so the test steps through it by
    // delivered answers and stops it through the owner.
    LoopbackHttpServer server(answer_in_turn({{200, try_again, "text/plain"}}));
    auto handle =
        owner.start(web.ServerCommunication(server.url("Login/AppLogin.php"), core::HttpForm{{"a", "1"}},
                                            [](const Json&) { ADD_FAILURE() << "no answer expected"; }));
    ASSERT_TRUE(frames.run_until([&] { return frames.delivered == 1; }));
    // Fifty frames without elapsed time: a back-off that counted frames instead of seconds would
    // send its second request here.
    frames.run_still_frames(50);
    EXPECT_EQ(server.requests().size(), 1u) << "no second request before any real time has passed";

    ASSERT_TRUE(frames.run_until([&] { return frames.delivered == 3; }));
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_TRUE(handle.running()) << "keeps asking for as long as the server says so";

    owner.stop_all();
    const auto asked = server.requests().size();
    // Each tick advances 5 s, well past the 2.0 s back-off cap, so a retry still pending after the
    // stop would come due.
    frames.loop.tick(5);
    frames.loop.tick(5);
    EXPECT_EQ(server.requests().size(), asked) << "a stopped owner asks no more";
}

// An object one member wider than the JSON guard parses.
std::string too_many_members() {
    std::string body = "{\"GameState\":{";
    // The inclusive bound produces max_json_members + 1 members. For a limit of 3 it would write
    // m0 to m3, four members, all inside GameState.
    for (std::size_t i = 0; i <= sio::max_json_members; ++i)
        body += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":1";
    return body + "}}";
}

TEST_F(WebApiClientTest, AnswersThatAreNotAJsonValueOrTooWideAreFailures) {
    // All have status 200, so only the body can cause the failure. The literal null parses as JSON
    // but carries no answer, and is reported the same way as a cut-off object.
    const std::vector<CannedReply> replies = {
        {200, "<html>oops</html>", "text/html"},
        {200, "null"},
        {200, ""},
        {200, "{\"GameState\":"},
        {200, too_many_members()},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        LoopbackHttpServer server(answer_in_turn({reply}));
        // Clearing per reply makes failures[0] belong to the current case; the log is not cleared,
        // so the checks after the loop cover every reply.
        failures.clear();
        EXPECT_TRUE(call(server.url("Login/GameState.php"), std::nullopt).empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].kind, net::WebFailure::NotJson);
        EXPECT_EQ(failures[0].status, 200);
    }
    EXPECT_FALSE(logged("완료 - null"));
    EXPECT_TRUE(logged("GameState.php 실패 - the answer is not JSON"));
}

TEST_F(WebApiClientTest, AStatusOutside2xxIsAFailureWhateverTheBody) {
    // Two of the bodies are well-formed answers, which shows that the status decides before the
    // body is considered.
    const std::vector<CannedReply> replies = {
        {500, "<html><body>Internal Server Error</body></html>", "text/html"},
        {503, R"({"app_login":{"retCode":-3}})"},
        {404, R"({"GameState":{"GameServer":1}})"},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.status);
        LoopbackHttpServer server(answer_in_turn({reply}));
        failures.clear();
        EXPECT_TRUE(call(server.url("Login/AppLogin.php"), core::HttpForm{{"email", "a"}}).empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].kind, net::WebFailure::HttpStatus);
        EXPECT_EQ(failures[0].status, static_cast<long>(reply.status));
    }
    EXPECT_FALSE(logged("완료 - null"));
    EXPECT_TRUE(logged("AppLogin.php 실패 - HTTP 500"));
}

TEST_F(WebApiClientTest, ARefusedConnectionIsAFailure) {
    std::string url;
    {
        LoopbackHttpServer gone(answer_in_turn({{200, "{}"}}));
        // The URL must be read while the server lives. Leaving the scope closes its listener, so
        // the port then refuses the connection.
        url = gone.url("Login/GameState.php");
    }
    EXPECT_TRUE(call(url, std::nullopt).empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, net::WebFailure::Unreachable);
    // No HTTP answer arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(failures[0].status, 0);
    // The reason after the dash comes from the transport layer, so only the prefix is compared.
    EXPECT_TRUE(logged("GameState.php 실패 - "));
}

TEST_F(WebApiClientTest, ASilentServerEndsTheCallAsAFailureAndWarns) {
    // Keeps the responder alive without replying. It is declared before the server, so it outlives
    // the thread whose handler assigns it.
    std::shared_ptr<Responder> held;
    LoopbackHttpServer server(
        [&](const ReceivedRequest&, std::shared_ptr<Responder> responder) { held = responder; });
    EXPECT_TRUE(call(server.url("Login/CheckDualLogin.php"), core::HttpForm{{"email", "a"}}).empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, net::WebFailure::Unreachable) << "timed out";
    bool warned = false;
    // Level and text must match on the same line; a timeout logged at a lower level would not
    // satisfy this.
    for (const auto& [level, line] : log.snapshot())
        warned = warned ||
                 (level == LogLevel::Warning && line.find("CheckDualLogin.php 실패") != std::string::npos);
    EXPECT_TRUE(warned);
}

TEST_F(WebApiClientTest, AnswerAfterTheScreenClosedIsDropped) {
    // The server's handler runs on its I/O thread, after the request is listed.
    std::mutex held_mutex;
    std::shared_ptr<Responder> held;
    // Waiting on the responder rather than on requests() matters: a request is listed before the
    // handler runs, so the count could reach 1 while there is still nothing to reply with.
    const auto held_responder = [&] {
        std::lock_guard lock(held_mutex);
        return held;
    };
    LoopbackHttpServer server([&](const ReceivedRequest&, std::shared_ptr<Responder> responder) {
        std::lock_guard lock(held_mutex);
        held = std::move(responder);
    });
    // Lives outside the inner scope, so a callback that did run late would write to a valid
    // variable and be noticed.
    bool called = false;
    {
        // Plays the part of a screen: leaving the scope destroys the owner while its request is
        // still waiting for an answer.
        core::SequenceOwner screen(frames.loop);
        screen.start(web.ServerCommunication(server.url("Message/ViewMessage.php"),
                                             core::HttpForm{{"uuID", "u"}},
                                             [&](const Json&) { called = true; }));
        ASSERT_TRUE(frames.run_until([&] { return held_responder() != nullptr; }));
    }
    held_responder()->reply({200, R"({"ViewMessage":{"retCode":1}})"});
    // Waits until the late answer has really been delivered. Without this and the extra tick, the
    // callback would be unset simply because nothing had arrived yet.
    ASSERT_TRUE(frames.run_until([&] { return frames.delivered == 1; }));
    frames.loop.tick(0.1);
    EXPECT_FALSE(called);
}

TEST_F(WebApiClientTest, LogLineNamesTheEndpointAndHidesTheToken) {
    game_data.Token = "s3cr3t-token";
    // The token sits under "echo", a name that gives no hint of a secret, so it can only be masked
    // by comparing values with the current token.
    LoopbackHttpServer server(
        answer_in_turn({{200, R"({"ViewMessage":{"retCode":1,"echo":"s3cr3t-token"}})"}}));
    call(server.url("Message/ViewMessage.php"), core::HttpForm{{"uuID", "u"}});

    std::vector<std::string> done_lines;
    for (const auto& [level, line] : log.snapshot()) {
        EXPECT_EQ(line.find("s3cr3t-token"), std::string::npos) << line;
        if (line.find(" 완료 - ") != std::string::npos)
            done_lines.push_back(line);
    }
    ASSERT_EQ(done_lines.size(), 1u);
    EXPECT_EQ(done_lines[0], R"(ViewMessage.php 완료 - {"ViewMessage":{"retCode":1,"echo":"<redacted>"}})");
}

TEST(WebLogLine, MasksTokenMembersOfASignInAnswer) {
    // No current token is passed below, so masking here must go by member name, including a nested
    // "session_token" inside a list.
    Json answer =
        Json::parse(R"({"app_login":{"retCode":1,"Token":"abc","list":[{"session_token":"def"}]}})");
    EXPECT_EQ(
        net::web_log_line("http://h/RevevuVav/Login/AppLogin.php", answer, std::nullopt),
        R"(AppLogin.php 완료 - {"app_login":{"retCode":1,"Token":"<redacted>","list":[{"session_token":"<redacted>"}]}})");
}

TEST(WebLogLine, NeverShowsWhoThePlayerIsOrWhatTheyOwn) {
    const Json answer = Json::parse(R"({"app_login":{"retCode":1,"uuID":"u-77","Holdem_Account_ID":"7",
        "Name":"Kim Real","Country":"KR","email":"kim@example.com","Money":5000000000,"Cash":12,
        "LimitMoney":"300","PlayerName":"Kim"}})");
    const std::string line = net::web_log_line("http://h/Login/AppLogin.php", answer, std::nullopt);
    // Searches for bare values in the whole line, so a number such as 12 and a string such as
    // "300" are caught regardless of quoting or position.
    for (const char* secret : {"u-77", "Kim Real", "KR", "kim@example.com", "5000000000", "12", "300"})
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    EXPECT_NE(line.find(R"("retCode":1)"), std::string::npos) << "the outcome stays";
    EXPECT_NE(line.find(R"("Holdem_Account_ID":"7")"), std::string::npos) << "the account number stays";

    const Json deposit = Json::parse(R"({"CheckDualLogin":{"DepositCheck":777000}})");
    EXPECT_EQ(net::web_log_line("http://h/Login/CheckDualLogin.php", deposit, std::nullopt).find("777000"),
              std::string::npos);
}

TEST(WebLogLine, AFailureNamesTheEndpointAndTheReason) {
    // The kind selects the wording: an empty Unreachable reason falls back to "no answer",
    // HttpStatus prints its number, and NotJson leaves out the 200.
    const std::vector<std::pair<net::WebCallFailure, std::string>> cases = {
        {{net::WebFailure::Unreachable, 0, "Connection refused"}, "GameState.php 실패 - Connection refused"},
        {{net::WebFailure::Unreachable, 0, ""}, "GameState.php 실패 - no answer"},
        {{net::WebFailure::HttpStatus, 502, ""}, "GameState.php 실패 - HTTP 502"},
        {{net::WebFailure::NotJson, 200, ""}, "GameState.php 실패 - the answer is not JSON"},
    };
    for (const auto& [failure, line] : cases)
        EXPECT_EQ(net::web_failure_line("http://h/RevevuVav/Login/GameState.php", failure), line);
}

TEST(RetryRule, OnlyPlainTextAsksToRetry) {
    // The text must appear with exact case in a body that is not JSON. Surrounding HTML still
    // retries, but a quoted string is a complete JSON value and does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Please try again later.", true},
        {"<b>Error</b>: Please try again later.\n", true},
        {R"({"x":"Please try again later."})", false},
        {R"("Please try again later.")", false},
        {"please try again later.", false},
        {"", false},
    };
    for (const auto& [body, retries] : cases)
        EXPECT_EQ(net::asks_to_retry(body), retries) << body;
}

TEST(RetryRule, BackOffDoublesUpToItsCap) {
    net::RetryBackoff backoff;
    // The first call returns 0.1 and each later one doubles it: after 1.6 the next step would be
    // 3.2, which is cut to 2.0 and stays there.
    const std::vector<double> expected = {0.1, 0.2, 0.4, 0.8, 1.6, 2.0, 2.0};
    for (double delay : expected)
        EXPECT_DOUBLE_EQ(backoff.next_delay(), delay);
}

} // namespace
} // namespace holdem::testing
