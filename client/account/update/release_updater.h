#pragma once

#include "client/account/update/release_check.h"
#include "client/core/frame/sequence.h"
#include "client/core/http.h"
#include "client/core/screen/translation_key.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace holdem::net {
class WebApiClient;
}

namespace holdem::account {

class ReleaseInstaller;

// Where releases come from and what proves them ours.
struct ReleaseSource {
    // The update host's address; its files are named by the manifest.
    std::string update_host;
    // Hex Ed25519 public key; empty: no update.
    std::string release_public_key;
    std::string platform = "linux";

    std::string manifest_url() const { return update_host + "/release-" + platform + ".json"; }
    std::string signature_url() const { return manifest_url() + ".sig"; }
};

// What the updater draws on: the updater panel's question and its progress bar and text.
struct UpdaterPanel {
    // Shows the question. Returns the answer at once (a headless run that accepts every update), or
    // nothing: Yes or No then comes through `ReleaseUpdater::answer`.
    std::function<std::optional<bool>(std::string question)> show_question;
    std::function<void()> hide_question;
    std::function<void(double fraction, std::string text)> show_progress;
};

// Whether the player is asked: on the updater panel (Linux, Android), or not at all (Windows, where
// a failure is logged and the update stops there).
enum class UpdateQuestions { Ask, None };

struct ReleaseUpdaterServices {
    net::WebApiClient& web;
    std::unique_ptr<ReleaseInstaller> installer;
    ReleaseSource source;
    // The version the server named in "UpdateVersion", and ours.
    std::string server_version;
    std::string running_version;
    // Emptied and removed again whatever the outcome.
    std::filesystem::path download_folder;
    UpdaterPanel panel;
    std::function<std::string(core::TranslationKey)> translate;
    std::function<void()> quit;
    UpdateQuestions questions = UpdateQuestions::Ask;
};

// The update on the updater panel: ask, fetch the signed manifest, download exactly the file it
// names, check its digest, then let the platform's installer put it in place and start it.
// Download and check failures ask to retry the download, install and start failures the
// installation; No quits.
class ReleaseUpdater {
public:
    explicit ReleaseUpdater(ReleaseUpdaterServices services);
    ~ReleaseUpdater();
    ReleaseUpdater(const ReleaseUpdater&) = delete;
    ReleaseUpdater& operator=(const ReleaseUpdater&) = delete;

    // The whole update; the owner starts it once. Stopping it cancels a running download.
    core::Sequence run();
    // The panel's Yes (true) or No.
    void answer(bool yes);
    bool downloading() const { return m_download != nullptr; }
    // Why the update stopped without asking (UpdateQuestions::None); empty while it goes on.
    const std::string& stopped_because() const { return m_stopped_because; }

private:
    core::Sequence ask(core::TranslationKey question);
    core::Sequence download();
    core::Sequence fetch(std::string url, std::optional<std::string>& bytes);
    std::optional<std::string> install();
    void remove_download_folder();
    void show_progress(int percent);

    ReleaseUpdaterServices m_services;
    std::optional<bool> m_answer;
    std::optional<ReleaseManifest> m_release;
    std::filesystem::path m_archive;
    std::shared_ptr<core::Download> m_download;
    std::optional<core::DownloadResult> m_download_result;
    std::string m_failure;
    std::string m_stopped_because;
};

} // namespace holdem::account
