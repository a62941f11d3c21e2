/*
 * Drives an update as a chain of coroutines: run loops over download and install until one round
 * succeeds, the player says No, or a failure ends it unasked. The steps share their state through
 * members: download leaves the checked manifest and the archive's path for install, and reports
 * failure through m_failure, where empty means success. install returns its failure directly. The
 * panel's answer arrives from outside through m_answer, which ask waits for. The download folder
 * lives only as long as a step still needs it, and the destructor removes what is left.
 */
#include "client/account/update/release_updater.h"

#include "client/account/update/file_digest.h"
#include "client/account/update/release_installer.h"
#include "client/account/update/update_text.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"

#include <algorithm>

namespace holdem::account {
namespace {

// Cancels the download still running when the update stops early (the login screen closes). Owns
// its own reference: it may outlive the updater.
struct CancelOnStop {
    std::shared_ptr<core::Download> download;
    // Set once the result has arrived; the destructor then leaves the download alone.
    bool finished = false;
    ~CancelOnStop() {
        if (finished || !download)
            return;
        log_info("Cancel");
        download->cancel();
    }
};

} // namespace

ReleaseUpdater::ReleaseUpdater(ReleaseUpdaterServices services) : m_services(std::move(services)) {}

ReleaseUpdater::~ReleaseUpdater() {
    remove_download_folder();
}

void ReleaseUpdater::answer(bool yes) {
    m_answer = yes;
}

// The assignment also wipes the answer to the question before, so an old Yes cannot settle a new
// question. If the panel answers at once, the wait is already satisfied. Callers may read
// *m_answer after awaiting this.
core::Sequence ReleaseUpdater::ask(core::TranslationKey question) {
    m_answer = m_services.panel.show_question(m_services.translate(question));
    auto answered = core::wait_until([this] { return m_answer.has_value(); });
    co_await answered;
    m_services.panel.hide_question();
}

core::Sequence ReleaseUpdater::run() {
    const bool asking = m_services.questions == UpdateQuestions::Ask;
    if (asking) {
        co_await ask(update_text::download_question);
        if (!*m_answer) {
            m_services.quit();
            co_return;
        }
    }
    // Kept across rounds: after a failed installation a Yes goes straight back to install with the
    // archive already fetched, as long as that file still exists.
    bool downloaded = false;
    for (;;) {
        if (!downloaded) {
            co_await download();
            if (!m_failure.empty()) {
                log_warning("update download failed: " + m_failure);
                remove_download_folder();
                if (!asking) {
                    m_stopped_because = m_failure;
                    co_return;
                }
                co_await ask(update_text::download_failed);
                if (!*m_answer) {
                    m_services.quit();
                    co_return;
                }
                // downloaded is still false, so the next round fetches the manifest again too, not
                // just the file.
                continue;
            }
            downloaded = true;
        }
        // With an installer that replaces this process, success does not return here; the lines
        // after this block serve installers that leave the client running.
        if (auto failed = install()) {
            log_warning("update installation failed: " + *failed);
            if (!asking) {
                remove_download_folder();
                m_stopped_because = *failed;
                co_return;
            }
            co_await ask(update_text::installation_failed);
            if (!*m_answer) {
                remove_download_folder();
                m_services.quit();
                co_return;
            }
            // The start failed after the archive was gone: only a new download can install again.
            downloaded = std::filesystem::exists(m_archive);
            continue;
        }
        if (auto seconds = m_services.installer->quit_after_install_seconds()) {
            co_await core::wait_real_seconds(*seconds);
            m_services.quit();
        }
        co_return;
    }
}

// On return either bytes holds a value, possibly an empty body, or m_failure says why not. The url
// is taken by value so that the coroutine keeps its own copy while suspended, for the callback's
// message as well.
core::Sequence ReleaseUpdater::fetch(std::string url, std::optional<std::string>& bytes) {
    bytes.reset();
    auto call = m_services.web.FetchBytes(url, [&](const core::HttpResponse& response) {
        if (response.error.empty() && response.status >= 200 && response.status <= 299)
            bytes = response.body;
        else
            m_failure =
                url + ": " +
                (response.error.empty() ? "status " + std::to_string(response.status) : response.error);
    });
    co_await std::move(call);
}

core::Sequence ReleaseUpdater::download() {
    // run takes an empty m_failure as success, so each early return below must leave a reason in
    // it. Clearing it here keeps an earlier round's failure from counting again.
    m_failure.clear();
    m_release.reset();
    m_services.installer->prepare();
    show_progress(0);
    const ReleaseSource& source = m_services.source;
    std::optional<std::string> manifest;
    std::optional<std::string> signature;
    co_await fetch(source.manifest_url(), manifest);
    if (!manifest)
        co_return;
    // The signature is fetched only once the manifest is there; both must be in hand before
    // check_release looks at either.
    co_await fetch(source.signature_url(), signature);
    if (!signature)
        co_return;
    auto checked = check_release(*manifest, *signature, source.release_public_key,
                                 {source.platform, m_services.server_version, m_services.running_version});
    if (auto* refused = std::get_if<ReleaseRefused>(&checked)) {
        m_failure = refused->reason;
        co_return;
    }
    m_release = std::get<ReleaseManifest>(std::move(checked));

    std::error_code error;
    std::filesystem::create_directories(m_services.download_folder, error);
    if (error) {
        m_failure = "cannot create " + m_services.download_folder.string() + ": " + error.message();
        co_return;
    }
    m_archive = m_services.download_folder / m_release->file;
    // An earlier round's result would end the wait below at once, so it is cleared before the new
    // download can report.
    m_download_result.reset();
    m_download = m_services.web.DownloadFile(
        {source.update_host + "/" + m_release->file, m_archive, {}, m_release->size},
        [this](core::DownloadResult result) { m_download_result = std::move(result); });
    // If the sequence is stopped during the wait below, this local is destroyed with the coroutine
    // and cancels the transfer.
    CancelOnStop cancel_on_stop{m_download};
    // The condition also moves the progress bar each time it is tested; the result set by the
    // callback ends the wait.
    auto finished = core::wait_until([this] {
        show_progress(m_download->progress());
        return m_download_result.has_value();
    });
    co_await finished;
    cancel_on_stop.finished = true;
    // From here on downloading() reports false, while the file is still being checked.
    m_download.reset();

    const core::DownloadResult& result = *m_download_result;
    if (result.outcome != core::DownloadOutcome::Completed) {
        m_failure = result.error.empty() ? "the download did not complete" : result.error;
        co_return;
    }
    // A wrong length is reported with its numbers, before the whole file is read for its digest.
    if (result.bytes != m_release->size) {
        m_failure = "got " + std::to_string(result.bytes) + " bytes of " + std::to_string(m_release->size);
        co_return;
    }
    const auto digest = sha256_of_file(m_archive);
    if (!digest || *digest != m_release->sha256) {
        m_failure = "the downloaded file's SHA-256 does not match the manifest";
        co_return;
    }
    show_progress(100);
}

// The order matters: the folder has to go before start, which may replace this process and never
// return. If start then fails, the archive is already gone, and run sees that by looking for the
// file.
std::optional<std::string> ReleaseUpdater::install() {
    ReleaseInstaller& installer = *m_services.installer;
    if (auto failed = installer.install(*m_release, m_archive))
        return failed;
    if (!installer.start_reads_the_file())
        remove_download_folder();
    return installer.start(*m_release, m_archive);
}

void ReleaseUpdater::remove_download_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_services.download_folder, ignored);
}

// 37 is shown as fraction 0.37 and text "37%"; values outside 0 to 100 are drawn as the nearer
// end. A panel without a progress callback is skipped.
void ReleaseUpdater::show_progress(int percent) {
    const int shown = std::clamp(percent, 0, 100);
    if (m_services.panel.show_progress)
        m_services.panel.show_progress(shown / 100.0, std::to_string(shown) + "%");
}

} // namespace holdem::account
