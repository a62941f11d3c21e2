#pragma once

#include "client/core/frame/inbox.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace holdem::core {

// One named text field of a form; forms keep their fields in list order on the wire.
struct HttpField {
    std::string name;
    std::string value;
};
using HttpForm = std::vector<HttpField>;

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string url;
    // No form: a GET without a body. A form: a multipart form POST, one text part per field.
    std::optional<HttpForm> form;
    std::vector<HttpHeader> headers;
};

struct HttpResponse {
    long status = 0;   // 0 when no HTTP answer arrived
    std::string body;  // whatever body arrived, also with an error status
    std::string error; // the transport's error text; empty when the exchange completed
};

// Runs on the frame thread. Every request ends in exactly one call: the transport's
// time-outs make sure a silent server cannot keep a request open.
using HttpCallback = std::function<void(HttpResponse)>;

struct DownloadRequest {
    std::string url;
    std::filesystem::path destination; // written only when the whole body arrived
    std::vector<HttpHeader> headers;
    // A transfer passing this many bytes stops as failed; 0: only the transport's own cap.
    std::uint64_t max_bytes = 0;
};

enum class DownloadOutcome { Completed, Failed, Cancelled };

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    long status = 0;
    std::uint64_t bytes = 0;
    std::string error;
};

using DownloadCallback = std::function<void(DownloadResult)>;

// A running download. Progress may be read from any thread; the frame loop polls it.
class Download {
public:
    virtual ~Download() = default;
    // Percentage 0..100 of the announced size; -1 until the transfer has started.
    virtual int progress() const = 0;
    // Ends the transfer soon; its callback then reports Cancelled.
    virtual void cancel() = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, HttpCallback on_done) = 0;
    virtual std::shared_ptr<Download> download(DownloadRequest request, DownloadCallback on_done) = 0;
};

// Hands a finished result over to the frame thread (the inbox's web lane in the client).
using PostToFrame = std::function<void(std::function<void()>)>;

inline PostToFrame post_to_web_lane(Inbox& inbox) {
    return [&inbox](std::function<void()> work) { inbox.post(InboxLane::Web, std::move(work)); };
}

} // namespace holdem::core
