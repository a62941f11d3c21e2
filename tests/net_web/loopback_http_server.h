#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace holdem::testing {

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    std::vector<std::pair<std::string, std::string>> form; // multipart fields in wire order

    std::string header(const std::string& lower_name) const {
        auto found = headers.find(lower_name);
        return found == headers.end() ? std::string{} : found->second;
    }
};

struct CannedReply {
    unsigned status = 200;
    std::string body;
    std::string content_type = "application/json";
};

// Lets a handler answer now, later from the test thread, or never.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void reply(CannedReply reply) = 0;
};

using RequestHandler = std::function<void(const ReceivedRequest&, std::shared_ptr<Responder>)>;

// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for transport tests. The handler runs
// on the server's own thread. Destruction closes the listener and every open connection.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(RequestHandler handler);
    ~LoopbackHttpServer();

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path) const;
    std::vector<ReceivedRequest> requests() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// Answers the requests in turn with the given replies; the last one repeats.
RequestHandler answer_in_turn(std::vector<CannedReply> replies);

// Splits a multipart/form-data body into its named fields.
std::vector<std::pair<std::string, std::string>> parse_multipart(const std::string& content_type,
                                                                 const std::string& body);

} // namespace holdem::testing
