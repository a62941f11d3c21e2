/*
 * Runs the libcurl client against a real HTTP server on the loopback interface and checks
 * requests, failures and downloads. The client hands its results to a PostedQueue, and the tests
 * drain that queue on their own thread until the result is there, which turns the asynchronous
 * interface into a blocking one. The server records what it received, so a test can compare both
 * ends.
 */
#include "client/platform/http/curl_http_client.h"
#include "tests/net_web/loopback_http_server.h"
#include "tests/net_web/posted_queue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace holdem::testing {
namespace {

using namespace std::chrono_literals;

platform::HttpSettings short_settings() {
    platform::HttpSettings settings;
    settings.connect_timeout = 2s;
    settings.total_timeout = 300ms;
    return settings;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    explicit CurlHttpClientTest(platform::HttpSettings settings = short_settings())
        : client(settings, [this](std::function<void()> task) { queue.post(std::move(task)); }) {}

    // Waits until the response has been delivered through the queue. If the wait gives up, the
    // test is marked failed and an empty response is returned, so the caller's own checks still
    // run.
    core::HttpResponse call(core::HttpRequest request) {
        std::optional<core::HttpResponse> answer;
        client.send(std::move(request), [&](core::HttpResponse response) { answer = std::move(response); });
        EXPECT_TRUE(queue.drain_until([&] { return answer.has_value(); })) << "the call never ended";
        return answer.value_or(core::HttpResponse{});
    }

    core::DownloadResult fetch(const std::string& url, const std::filesystem::path& destination) {
        std::optional<core::DownloadResult> result;
        auto download = client.download({url, destination, {}}, [&](core::DownloadResult r) { result = r; });
        EXPECT_TRUE(queue.drain_until([&] { return result.has_value(); })) << "the download never ended";
        return result.value_or(core::DownloadResult{});
    }

    // Returns a path in the build folder and deletes any file already there, so a file from an
    // earlier run cannot pass for a new download.
    std::filesystem::path scratch(const std::string& name) {
        auto folder = std::filesystem::path(HOLDEM_BINARY_DIR) / "net_web_scratch";
        std::filesystem::create_directories(folder);
        auto path = folder / name;
        std::filesystem::remove(path);
        return path;
    }

    // Must stay above client: the client's callback posts into the queue, so the queue is built
    // first and destroyed last.
    PostedQueue queue;
    platform::CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, NoFormIsAGetWithoutBody) {
    LoopbackHttpServer server(answer_in_turn({{200, R"({"GameState":{"retCode":1}})"}}));
    auto response = call({server.url("Login/GameState.php"), std::nullopt, {}});

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"GameState":{"retCode":1}})");
    EXPECT_TRUE(response.error.empty());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/Login/GameState.php");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(CurlHttpClientTest, FormIsAMultipartPostWithFieldsInListOrder) {
    const std::vector<core::HttpForm> forms = {
        {{"email", "a@b.c"}},
        {{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}},
        {{"empty", ""}, {"text", "한글 & 中文 \"quoted\""}},
        {{"mail", std::string(20'000, 'm')}},
    };
    // One reply serves all four posts, because answer_in_turn repeats its last entry.
    LoopbackHttpServer server(answer_in_turn({{200, "{}"}}));
    for (const auto& form : forms) {
        call({server.url("Message/SendMessage.php"), form, {}});
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), forms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].header("content-type").rfind("multipart/form-data", 0), 0u);
        // libcurl may add Expect: 100-continue to a larger POST by itself and then wait for the
        // server's go-ahead.
        EXPECT_EQ(requests[i].header("expect"), "") << "no 100-continue round trip";
        ASSERT_EQ(requests[i].form.size(), forms[i].size());
        for (size_t f = 0; f < forms[i].size(); ++f) {
            EXPECT_EQ(requests[i].form[f].first, forms[i][f].name);
            EXPECT_EQ(requests[i].form[f].second, forms[i][f].value);
        }
    }
}

// A line break in a value would end the header and start another, here X-Injected. The client
// leaves out the whole X-Evil header rather than cutting its value, while the good header beside
// it still goes out.
TEST_F(CurlHttpClientTest, SendsHeadersButDropsOnesWithLineBreaks) {
    LoopbackHttpServer server(answer_in_turn({{200, "{}"}}));
    call({server.url("x.php"),
          core::HttpForm{{"a", "1"}},
          {{"Authorization", "Bearer abc"}, {"X-Evil", "v\r\nX-Injected: 1"}}});
    auto request = server.requests().at(0);
    EXPECT_EQ(request.header("authorization"), "Bearer abc");
    EXPECT_EQ(request.header("x-evil"), "");
    EXPECT_EQ(request.header("x-injected"), "");
}

// An HTTP error status is still an answer: error stays empty because the exchange itself worked,
// and the caller can read the retCode from the body.
TEST_F(CurlHttpClientTest, ErrorStatusStillHandsItsBodyOn) {
    LoopbackHttpServer server(answer_in_turn({{500, R"({"app_login":{"retCode":-1}})"}}));
    auto response = call({server.url("Login/AppLogin.php"), core::HttpForm{{"a", "1"}}, {}});
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, R"({"app_login":{"retCode":-1}})");
    EXPECT_TRUE(response.error.empty());
}

TEST_F(CurlHttpClientTest, SilentServerEndsTheCallWithAnError) {
    // Holding the responder keeps the server's session, and with it the connection, open without a
    // reply. Dropping it would close the connection, and the call would end for another reason
    // than the 300 ms limit.
    std::shared_ptr<Responder> held;
    LoopbackHttpServer server(
        [&](const ReceivedRequest&, std::shared_ptr<Responder> responder) { held = responder; });
    auto response = call({server.url("Login/CheckDualLogin.php"), core::HttpForm{{"a", "1"}}, {}});
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlHttpClientTest, RefusedConnectionEndsTheCallWithAnError) {
    std::string url;
    {
        // The server is destroyed at the end of this block, so the URL then names a port on which
        // it no longer listens.
        LoopbackHttpServer gone(answer_in_turn({{200, "{}"}}));
        url = gone.url("x.php");
    }
    auto response = call({url, std::nullopt, {}});
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.status, 0);
}

TEST_F(CurlHttpClientTest, DownloadWritesTheExactBytes) {
    std::string payload;
    // Since 7 and 256 share no factor, every run of 256 bytes holds each byte value once, zero and
    // line breaks included, so a text conversion or a stop at a zero byte would show.
    for (int i = 0; i < 300'000; ++i)
        payload.push_back(static_cast<char>(i * 7 % 256));
    LoopbackHttpServer server(answer_in_turn({{200, payload, "application/octet-stream"}}));
    auto destination = scratch("exact.bin");

    std::optional<core::DownloadResult> result;
    auto download = client.download({server.url("update.zip"), destination, {}},
                                    [&](core::DownloadResult r) { result = r; });
    ASSERT_TRUE(queue.drain_until([&] { return result.has_value(); }));

    EXPECT_EQ(result->outcome, core::DownloadOutcome::Completed);
    EXPECT_EQ(result->bytes, payload.size());
    EXPECT_EQ(download->progress(), 100);
    std::ifstream file(destination, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, payload);
}

TEST_F(CurlHttpClientTest, DownloadProgressIsMinusOneBeforeStart) {
    std::shared_ptr<Responder> held;
    LoopbackHttpServer server(
        [&](const ReceivedRequest&, std::shared_ptr<Responder> responder) { held = responder; });
    std::optional<core::DownloadResult> result;
    auto download = client.download({server.url("slow.zip"), scratch("cancelled.bin"), {}},
                                    [&](core::DownloadResult r) { result = r; });
    EXPECT_EQ(download->progress(), -1);

    // Waits for the request to reach the server, so that cancel acts on a download already under
    // way; with no reply yet the progress is still -1.
    ASSERT_TRUE(queue.drain_until([&] { return !server.requests().empty(); }));
    EXPECT_EQ(download->progress(), -1);
    download->cancel();
    ASSERT_TRUE(queue.drain_until([&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, core::DownloadOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(scratch("cancelled.bin")));
}

TEST_F(CurlHttpClientTest, DownloadWithErrorStatusFailsAndLeavesNoFile) {
    LoopbackHttpServer server(answer_in_turn({{404, "not here", "text/plain"}}));
    auto destination = scratch("missing.bin");
    auto result = fetch(server.url("missing.zip"), destination);
    EXPECT_EQ(result.outcome, core::DownloadOutcome::Failed);
    EXPECT_EQ(result.status, 404);
    EXPECT_FALSE(std::filesystem::exists(destination));
    // A partial file under the .part name must not stay behind either.
    EXPECT_FALSE(std::filesystem::exists(destination.string() + ".part"));
}

class CappedDownloadTest : public CurlHttpClientTest {
protected:
    // Static, because it is called to build the base class argument, before the base or this
    // object's own part exists.
    static platform::HttpSettings capped() {
        auto settings = short_settings();
        settings.download_size_cap = 1000;
        return settings;
    }
    CappedDownloadTest() : CurlHttpClientTest(capped()) {}
};

// With a cap of 1000 bytes, 1001 is refused; the next test shows that exactly 1000 still passes.
TEST_F(CappedDownloadTest, DownloadOverTheCapFails) {
    LoopbackHttpServer server(answer_in_turn({{200, std::string(1001, 'x'), "application/octet-stream"}}));
    auto destination = scratch("too_big.bin");
    auto result = fetch(server.url("big.zip"), destination);
    EXPECT_EQ(result.outcome, core::DownloadOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(CappedDownloadTest, DownloadAtTheCapCompletes) {
    LoopbackHttpServer server(answer_in_turn({{200, std::string(1000, 'x'), "application/octet-stream"}}));
    auto result = fetch(server.url("fits.zip"), scratch("fits.bin"));
    EXPECT_EQ(result.outcome, core::DownloadOutcome::Completed);
    EXPECT_EQ(result.bytes, 1000u);
}

} // namespace
} // namespace holdem::testing
