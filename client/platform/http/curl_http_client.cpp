/*
 * Runs HTTP calls and file downloads on one worker thread that drives a curl multi handle. send
 * and download build a Transfer on the caller's thread, put it in the incoming list under the
 * mutex and wake the worker. From then on the worker owns it, and curl's callbacks fill its body
 * or its file. When a transfer ends, its result goes through the post function, so user callbacks
 * are not run by the worker itself. A download's handle is shared by both sides and passes
 * percentage and cancellation through atomics.
 */
#include "client/platform/http/curl_http_client.h"

#include "common/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace holdem::platform {
namespace {

// Runs curl's process-wide set-up a single time, however many clients are made.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_success_status(long status) {
    return status >= 200 && status < 300;
}

// A header line with a line break would let a value smuggle in further headers.
bool is_safe_header(const core::HttpHeader& header) {
    // A colon would end the header name early, so a name with one is refused, as is an empty one.
    auto breaks = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    return !header.name.empty() && header.name.find(':') == std::string::npos && !breaks(header.name) &&
           !breaks(header.value);
}

// Returns null when no header is kept. The list belongs to the caller, which stores it in the
// Transfer.
curl_slist* make_header_list(const std::vector<core::HttpHeader>& headers) {
    curl_slist* list = nullptr;
    for (const auto& header : headers) {
        if (!is_safe_header(header)) {
            log_warning("HTTP header dropped: name or value holds a line break");
            continue;
        }
        std::string line = header.name + ": " + header.value;
        // curl copies the text, so the local line may go. The returned head is a new one for the
        // first header and must be kept.
        list = curl_slist_append(list, line.c_str());
    }
    return list;
}

class CurlDownload;

// One transfer owned by the worker thread from the moment it is handed over.
struct Transfer {
    enum class Kind { Call, Download };

    Kind kind = Kind::Call;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    // curl writes here while the transfer runs, so the Transfer must stay at one address; moving
    // its unique_ptr does not move it.
    char error[CURL_ERROR_SIZE] = {};

    core::HttpCallback on_call;
    std::string body;

    core::DownloadCallback on_download;
    std::shared_ptr<CurlDownload> download;
    std::filesystem::path destination;
    std::filesystem::path part_path;
    std::FILE* file = nullptr;
    std::uint64_t written = 0;
    std::uint64_t cap = 0;
    // This flag and the next record why write_download stopped, since curl reports the same write
    // error for both.
    bool cap_exceeded = false;
    bool bad_status = false;

    // The easy handle must no longer be in the multi handle at this point; run_worker removes it
    // before letting a transfer go.
    ~Transfer() {
        if (file)
            std::fclose(file);
        if (mime)
            curl_mime_free(mime);
        if (headers)
            curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }
};

} // namespace

// State shared by the client and the worker, and reached weakly by download handles. The mutex
// guards incoming and stopping. The worker alone drives the multi handle; wake is the one curl
// call on it made from other threads.
struct CurlHttpClient::Shared {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    CURLM* multi = curl_multi_init();

    ~Shared() { curl_multi_cleanup(multi); }
    void wake() { curl_multi_wakeup(multi); }
};

namespace {

// The caller's side of a download. It holds the shared state weakly, so it may outlive the client;
// cancel then sets the flag and wakes nobody.
class CurlDownload final : public core::Download {
public:
    explicit CurlDownload(std::weak_ptr<CurlHttpClient::Shared> shared) : m_shared(std::move(shared)) {}

    int progress() const override { return m_percent.load(); }
    void cancel() override {
        // Set before the wake, so the round that the wake starts already sees it.
        m_cancelled = true;
        if (auto shared = m_shared.lock())
            shared->wake();
    }

    bool cancelled() const { return m_cancelled.load(); }
    void set_percent(int percent) { m_percent = percent; }

private:
    std::weak_ptr<CurlHttpClient::Shared> m_shared;
    // Stays at -1 until the first bytes are written or a total size is known, then runs from 0 to
    // 100.
    std::atomic<int> m_percent{-1};
    std::atomic<bool> m_cancelled{false};
};

// Returning the full length matters: curl takes any other number as a write failure and ends the
// transfer.
size_t collect_body(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->body.append(data, size * count);
    return size * count;
}

// Writes the body of a 2xx answer to the part file. A return of 0 for a non-empty block makes curl
// end the transfer, so an error page does not land in the file.
size_t write_download(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!is_success_status(status)) {
        transfer.bad_status = true;
        return 0;
    }
    const size_t length = size * count;
    // Checked before writing, so the file never exceeds the cap: with a cap of 1000 and 900
    // written, a block of 200 is refused whole.
    if (transfer.written + length > transfer.cap) {
        transfer.cap_exceeded = true;
        return 0;
    }
    if (std::fwrite(data, 1, length, transfer.file) != length)
        return 0;
    transfer.written += length;
    // Lifts -1 to 0 on the first bytes, which shows a start even when the server gives no total; a
    // higher value is kept.
    transfer.download->set_percent(std::max(transfer.download->progress(), 0));
    return length;
}

int download_progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    // A non-zero return makes curl abort the transfer.
    if (transfer.download->cancelled())
        return 1;
    // The total is 0 while unknown, which would divide by zero. With 512 of 2048 bytes the result
    // is 25.
    if (total > 0)
        transfer.download->set_percent(static_cast<int>(std::min<curl_off_t>(100, now * 100 / total)));
    return 0;
}

std::unique_ptr<Transfer> make_transfer(Transfer::Kind kind, const std::string& url,
                                        const std::vector<core::HttpHeader>& headers,
                                        const HttpSettings& settings) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = kind;
    transfer->easy = curl_easy_init();
    transfer->headers = make_header_list(headers);
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An HTTP error status is no curl error here: a 404 ends with CURLE_OK and its body, and the
    // status is judged later.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    // curl keeps this pointer without copying the list, so the Transfer has to hold it until the
    // end.
    if (transfer->headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    return transfer;
}

std::string error_text(const Transfer& transfer, CURLcode code) {
    // curl does not fill the buffer for every failure. The general text for the code takes over
    // then, so a failed call does not end with an empty error.
    if (transfer.error[0] != '\0')
        return transfer.error;
    return curl_easy_strerror(code);
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A failed call may still carry a status and part of a body, for example after a timeout midway.
// The error text is what marks it as failed.
void finish_call(Transfer& transfer, CURLcode code, const core::PostToFrame& post) {
    core::HttpResponse response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    if (code != CURLE_OK)
        response.error = error_text(transfer, code);
    post([callback = std::move(transfer.on_call), response = std::move(response)] { callback(response); });
}

// Closes the file, decides the outcome and either moves the part file into place or deletes it.
// The order of the tests matters: cancellation and the two write_download flags also surface as
// curl errors, so they are tested before the general error text.
core::DownloadResult settle_download(Transfer& transfer, CURLcode code) {
    core::DownloadResult result;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.bytes = transfer.written;
    // Closing writes out buffered data and can fail, on a full disk for instance. That turns a
    // success into a write error, but an earlier error is kept.
    if (transfer.file && std::fclose(transfer.file) != 0 && code == CURLE_OK)
        code = CURLE_WRITE_ERROR;
    transfer.file = nullptr;

    // Holds even when all bytes have arrived: a download cancelled before this point is not moved
    // into place.
    if (transfer.download->cancelled()) {
        result.outcome = core::DownloadOutcome::Cancelled;
        result.error = "cancelled";
    } else if (transfer.bad_status || (code == CURLE_OK && !is_success_status(result.status))) {
        // An error answer without a body never calls write_download, so the status is tested here
        // as well.
        result.error = "HTTP status " + std::to_string(result.status);
    } else if (transfer.cap_exceeded || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "download larger than " + std::to_string(transfer.cap) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = error_text(transfer, code);
    } else {
        std::error_code renamed;
        // The file gets its final name only once it is complete and closed, so a broken download
        // does not replace what was at the destination.
        std::filesystem::rename(transfer.part_path, transfer.destination, renamed);
        if (!renamed) {
            result.outcome = core::DownloadOutcome::Completed;
            transfer.download->set_percent(100);
            return result;
        }
        result.error = "cannot move the download into place: " + renamed.message();
    }
    // Reached by every outcome except a completed move.
    remove_quietly(transfer.part_path);
    return result;
}

void finish_download(Transfer& transfer, CURLcode code, const core::PostToFrame& post) {
    auto result = settle_download(transfer, code);
    if (result.outcome == core::DownloadOutcome::Failed)
        log_warning("download of " + transfer.destination.string() + " failed: " + result.error);
    post([callback = std::move(transfer.on_download), result = std::move(result)] { callback(result); });
}

void finish(Transfer& transfer, CURLcode code, const core::PostToFrame& post) {
    if (transfer.kind == Transfer::Kind::Call)
        finish_call(transfer, code, post);
    else
        finish_download(transfer, code, post);
}

// The worker's loop: take new transfers, drop cancelled downloads, let curl work, settle what has
// finished, then sleep until there is something to do.
void run_worker(CurlHttpClient::Shared& shared, const core::PostToFrame& post) {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard lock(shared.mutex);
            if (shared.stopping)
                break;
            // Only the swap happens under the lock, so senders do not wait for network work.
            arrived.swap(shared.incoming);
        }
        for (auto& transfer : arrived) {
            curl_multi_add_handle(shared.multi, transfer->easy);
            active.emplace(transfer->easy, std::move(transfer));
        }
        for (auto it = active.begin(); it != active.end();) {
            Transfer& transfer = *it->second;
            if (transfer.kind != Transfer::Kind::Download || !transfer.download->cancelled()) {
                ++it;
                continue;
            }
            curl_multi_remove_handle(shared.multi, transfer.easy);
            // Cancelled downloads are settled here without waiting for curl to call
            // download_progress. The flag is already set, so settle_download reports a
            // cancellation whatever the code says.
            finish(transfer, CURLE_ABORTED_BY_CALLBACK, post);
            it = active.erase(it);
        }

        int running = 0;
        curl_multi_perform(shared.multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(shared.multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Handle and result are copied first, because the message is no longer valid once the
            // handle is removed from the multi handle.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(shared.multi, easy);
            auto found = active.find(easy);
            if (found == active.end())
                continue;
            finish(*found->second, code, post);
            active.erase(found);
        }
        // Sleeps until a socket is ready, a curl timer is due, a wake arrives or a second has
        // passed. A wake sent just before this call is not lost: curl then returns from it at
        // once.
        curl_multi_poll(shared.multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: nobody is left on the frame thread to answer.
    for (auto& [easy, transfer] : active) {
        curl_multi_remove_handle(shared.multi, easy);
        if (transfer->kind == Transfer::Kind::Download) {
            // Closed before the part file is deleted, and set to null so the Transfer's destructor
            // does not close it again.
            if (transfer->file)
                std::fclose(transfer->file);
            transfer->file = nullptr;
            remove_quietly(transfer->part_path);
        }
    }
}

} // namespace

CurlHttpClient::CurlHttpClient(HttpSettings settings, core::PostToFrame post)
    : m_settings(settings), m_post(std::move(post)) {
    // Has to come before Shared is made, which creates the multi handle.
    init_curl_once();
    m_shared = std::make_shared<Shared>();
    // The worker holds its own references to the shared state and the post function, and does not
    // touch the client object.
    m_worker = std::thread([shared = m_shared, post = m_post] { run_worker(*shared, post); });
}

// Blocks until the worker has left its loop. Transfers still active are dropped, and their
// callbacks are not called.
CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake();
    m_worker.join();
}

void CurlHttpClient::send(core::HttpRequest request, core::HttpCallback on_done) {
    auto transfer = make_transfer(Transfer::Kind::Call, request.url, request.headers, m_settings);
    CURL* easy = transfer->easy;
    // Limits the whole call, from connecting to the last byte; downloads do not set it.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.total_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (!request.form) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        transfer->mime = curl_mime_init(easy);
        for (const auto& field : *request.form) {
            curl_mimepart* part = curl_mime_addpart(transfer->mime);
            curl_mime_name(part, field.name.c_str());
            // The explicit size lets a value hold null bytes; curl copies the data, so the request
            // need not outlive this method.
            curl_mime_data(part, field.value.data(), field.value.size());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        // No "Expect: 100-continue" round trip before larger forms.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        // Set again because the append creates a new list when there were no headers before.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    transfer->on_call = std::move(on_done);

    std::lock_guard lock(m_shared->mutex);
    m_shared->incoming.push_back(std::move(transfer));
    m_shared->wake();
}

std::shared_ptr<core::Download> CurlHttpClient::download(core::DownloadRequest request,
                                                         core::DownloadCallback on_done) {
    auto handle = std::make_shared<CurlDownload>(m_shared);
    auto transfer = make_transfer(Transfer::Kind::Download, request.url, request.headers, m_settings);
    transfer->download = handle;
    transfer->on_download = std::move(on_done);
    transfer->destination = request.destination;
    transfer->part_path = request.destination;
    transfer->part_path += ".part";
    // Zero asks for the configured cap, and a request can lower that cap but not raise it: with a
    // cap of 100, 0 gives 100, 50 gives 50 and 500 gives 100.
    transfer->cap = request.max_bytes == 0 ? m_settings.download_size_cap
                                           : std::min(request.max_bytes, m_settings.download_size_cap);
    // Opened on the caller's thread, and emptied if an earlier run left one behind; downloads
    // start from the first byte.
    transfer->file = std::fopen(transfer->part_path.c_str(), "wb");
    if (!transfer->file) {
        core::DownloadResult result;
        result.error = "cannot write " + transfer->part_path.string();
        log_warning("download of " + request.destination.string() + " failed: " + result.error);
        // Still answered through the frame thread, never inside this call.
        m_post(
            [callback = std::move(transfer->on_download), result = std::move(result)] { callback(result); });
        // The handle is still valid, but no transfer stands behind it, so its progress stays at
        // -1.
        return handle;
    }

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write_download);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, download_progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // Stops a file whose announced size is over the cap; write_download covers sizes the server
    // did not announce.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    // Ends a download that stays below this speed for the whole low-speed time. A large file that
    // keeps moving may take as long as it needs.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, m_settings.low_speed_limit_bytes_per_second);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_settings.low_speed_time.count()));

    std::lock_guard lock(m_shared->mutex);
    // After this move the worker may start the transfer as soon as the lock is released, so all
    // options must be set by now.
    m_shared->incoming.push_back(std::move(transfer));
    m_shared->wake();
    return handle;
}

} // namespace holdem::platform
