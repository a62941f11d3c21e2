/*
 * Turns a callback-style web call into a sequence that can be awaited for a bounded real time, and
 * picks an endpoint's member out of the answer. The callbacks and the wait share one flag,
 * `finished`.
 */
#include "client/lobby/web_answer.h"

#include "client/core/frame/frame_loop.h"
#include "client/net/web/web_api_client.h"
#include "common/protocol/endpoints.h"

namespace holdem::lobby {

const Json& operation_of(const Json& answer, std::string_view path) {
    const protocol::Endpoint* endpoint = protocol::find_endpoint(path);
    return json_member(answer, endpoint ? endpoint->answer : std::string_view());
}

// `answer` is held by reference across the wait, so the caller must keep it alive until the
// sequence ends.
core::Sequence answer_within(core::FrameLoop& loop, net::WebApiClient& web, std::string url,
                             std::optional<core::HttpForm> form, double seconds,
                             std::optional<Json>& answer) {
    // Clearing first keeps an earlier answer from passing for this call's when it fails or times
    // out.
    answer.reset();
    bool finished = false;
    net::WebCallback on_answer = [&answer, &finished](const Json& value) {
        answer = value;
        finished = true;
    };
    // A failure ends the wait early but leaves `answer` empty, so the caller sees the same result
    // as on a timeout.
    net::WebFailureCallback on_failure = [&finished](const net::WebCallFailure&) { finished = true; };
    // Declared last: the call stops (dropping a late answer) before the locals it writes go.
    core::SequenceOwner calls(loop);
    calls.start(web.ServerCommunication(std::move(url), std::move(form), std::move(on_answer),
                                        std::move(on_failure)));
    auto& time = loop.time();
    const double deadline = time.real_time() + seconds;
    auto over = core::wait_until([&] { return finished || time.real_time() >= deadline; });
    co_await over;
}

} // namespace holdem::lobby
