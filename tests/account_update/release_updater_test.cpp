/*
 * Runs the update sequence from the first question to the started program, with real files in a
 * scratch folder and fakes for the network, the process launch and the Android and Windows
 * services. A test publishes a signed release, start() builds the updater and runs its sequence,
 * and frames() ticks the loop that moves requests and downloads forward. The player's choice goes
 * in through answer(). Outcomes are read from the recorded questions, progress and quits, from the
 * fakes' records and from the files left on disk. The sequence uses the updater, so its owner has
 * to be reset first.
 */
#include "client/account/update/android_installer.h"
#include "client/account/update/process_launcher.h"
#include "client/account/update/release_installer.h"
#include "client/account/update/release_updater.h"
#include "client/account/update/windows_installer.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/session/game_data.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "tests/account_update/release_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

namespace holdem::account {
namespace {

using namespace testing;

constexpr const char* host = "http://updates.test";

// The update host: answers each request on the next frame; a download sends its body over
// `frames_per_download` frames and stops as failed once it passes the request's byte limit.
class FakeUpdateHost final : public core::HttpClient {
public:
    // step() is registered with this object's address, so the host must stay where it was built
    // while the subscription lives.
    explicit FakeUpdateHost(core::FrameLoop& loop)
        : m_loop(loop), m_update(loop.add_update([this] { step(); })) {}

    // The body is copied when the request is sent, so a later change to `files` does not reach
    // this answer. An unknown URL gives 404 with an empty body.
    void send(core::HttpRequest request, core::HttpCallback on_done) override {
        core::HttpResponse response;
        if (auto found = files.find(request.url); found != files.end()) {
            response.status = 200;
            response.body = found->second;
        } else {
            response.status = 404;
        }
        // Goes through the inbox so that the callback does not run inside send(), before the
        // caller has finished its own step.
        m_loop.inbox().post(core::InboxLane::Web, [on_done, response] { on_done(response); });
    }

    // Shared between the caller and the host's running list. cancel() just sets a flag; the
    // callback follows when step() next sees it.
    class Transfer final : public core::Download {
    public:
        int progress() const override { return percent; }
        void cancel() override { cancelled = true; }
        // Stays at -1 until the first frame that finds the file, so a 404 leaves it there.
        int percent = -1;
        bool cancelled = false;
    };

    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override {
        ++downloads_started;
        auto transfer = std::make_shared<Transfer>();
        // Nothing is looked up yet; a missing file shows up on the first step, and the download
        // still counts as started.
        m_running.push_back({std::move(request), std::move(on_done), transfer, 0});
        return transfer;
    }

    // Bodies by full URL. Downloads look here on each frame, so a test changes what is served by
    // editing the map.
    std::map<std::string, std::string> files;
    int frames_per_download = 4;
    int downloads_started = 0;
    // Counted when step() handles the cancellation, so a test has to tick a frame after
    // cancelling.
    int downloads_cancelled = 0;

private:
    struct Running {
        core::DownloadRequest request;
        core::DownloadCallback on_done;
        std::shared_ptr<Transfer> transfer;
        int frames = 0;
    };

    void step() {
        for (auto it = m_running.begin(); it != m_running.end();) {
            core::DownloadResult result;
            // Checked before finish(), so a cancelled transfer makes no more progress and writes
            // no file, even if this would have been its last frame.
            if (it->transfer->cancelled) {
                ++downloads_cancelled;
                result.outcome = core::DownloadOutcome::Cancelled;
            } else if (!finish(*it, result)) {
                ++it;
                continue;
            }
            it->on_done(result);
            // The callback has to run first, since erasing destroys it; erase then gives the next
            // entry to look at.
            it = m_running.erase(it);
        }
    }

    // False while the transfer goes on.
    bool finish(Running& running, core::DownloadResult& result) {
        // Looked up afresh on each frame, so removing the file in the middle of a transfer ends it
        // with 404.
        const auto found = files.find(running.request.url);
        if (found == files.end()) {
            result.status = 404;
            result.error = "HTTP status 404";
            return true;
        }
        const std::string& body = found->second;
        const int frame = ++running.frames;
        // The total sent so far, not this frame's share. Multiplying before dividing makes the
        // last frame exact: 10 bytes over 4 frames give 2, 5, 7 and 10.
        const std::size_t sent = body.size() * static_cast<std::size_t>(frame) / frames_per_download;
        running.transfer->percent = 100 * frame / frames_per_download;
        // A limit of 0 means none, and a body of exactly the limit passes. With a limit of 500, a
        // body of 4596 bytes over 4 frames stops on the first, at 1149. The outcome is left as the
        // result was created; just completion sets it here.
        if (running.request.max_bytes != 0 && sent > running.request.max_bytes) {
            result.error = "download larger than " + std::to_string(running.request.max_bytes) + " bytes";
            return true;
        }
        if (frame < frames_per_download)
            return false;
        // Written whole on the last frame, so an unfinished transfer leaves no partial file at the
        // destination.
        write_bytes(running.request.destination, body);
        result.outcome = core::DownloadOutcome::Completed;
        result.status = 200;
        result.bytes = body.size();
        return true;
    }

    core::FrameLoop& m_loop;
    std::vector<Running> m_running;
    core::Subscription m_update;
};

class FakeLauncher final : public ProcessLauncher {
public:
    // Records the attempt and returns, where a real replacement would end this process. The bytes
    // are read now, so a later rollback cannot change what the test sees.
    std::optional<std::string> replace_process(const fs::path& program,
                                               const std::vector<std::string>& arguments) override {
        launched.push_back({read_bytes(program), arguments});
        return failure;
    }
    struct Launch {
        std::string program_bytes;
        std::vector<std::string> arguments;
    };
    std::vector<Launch> launched;
    // Empty means the launch succeeds. A failing launch is recorded in `launched` as well.
    std::optional<std::string> failure;
};

// Collects log messages while it lives. The sink holds this object's address, so the destructor
// must replace it; it puts in one that writes to standard error.
struct LogCapture {
    LogCapture() {
        set_log_sink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
    }
    ~LogCapture() {
        set_log_sink([](LogLevel level, std::string_view message) {
            std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
        });
    }
    // Compares whole messages, not parts of them.
    bool has(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& l) { return l == text; });
    }
    std::vector<std::string> lines;
};

struct UpdaterFixture : ::testing::Test {
    // Starting point for the tests: 1.0.0 is installed and current, and a correct 1.1.0 is on the
    // host.
    UpdaterFixture() {
        lay_out_root(root_folder, "1.0.0");
        publish(program_archive(scratch.path, "1.1.0"));
    }

    // Signs and serves a release of these bytes; `edit` changes the manifest before signing.
    void publish(const std::string& archive, const std::function<void(nlohmann::json&)>& edit = {}) {
        // Size and digest are taken from these bytes, so a test that swaps the served archive
        // afterwards gets a mismatch with the signed manifest.
        nlohmann::json manifest{{"version", "1.1.0"},
                                {"platform", "linux"},
                                {"file", "holdem-client-1.1.0.zip"},
                                {"size", archive.size()},
                                {"sha256", sha256_hex(archive)}};
        // Runs before the text is made and signed, so an edited manifest still has a valid
        // signature and is judged by its content.
        if (edit)
            edit(manifest);
        const std::string text = manifest.dump();
        host_files()[source.manifest_url()] = text;
        host_files()[source.signature_url()] = keys.sign(text);
        // The address stays the same whatever `edit` does to the manifest's version or file name.
        host_files()[std::string(host) + "/holdem-client-1.1.0.zip"] = archive;
    }
    std::map<std::string, std::string>& host_files() { return update_host.files; }

    ReleaseUpdater& start() {
        // Ends the sequence of an earlier start while its updater still exists; emplace below
        // destroys that updater.
        owner.reset();
        // An installer set by the test is moved out here, so it serves one start; the next start
        // without a new one gets the Linux root installer. That one needs the root to be laid out
        // already.
        updater.emplace(ReleaseUpdaterServices{
            .web = web,
            .installer = installer ? std::move(installer)
                                   : std::make_unique<RootInstaller>(
                                         *InstallRoot::at(root_folder), launcher,
                                         std::vector<std::string>{"--headless", "--config-dir=/x"}),
            .source = source,
            .server_version = "1.1.0",
            .running_version = "1.0.0",
            .download_folder = scratch.path / "download",
            .panel = {.show_question = [this](std::string q) -> std::optional<bool> {
                          // No value means the question stays open; the reply comes later through
                          // answer().
                          questions.push_back(std::move(q));
                          return std::nullopt;
                      },
                      .hide_question = [this] { questions.push_back("(hidden)"); },
                      .show_progress = [this](double,
                                              std::string text) { progress.push_back(std::move(text)); }},
            .translate = [](core::TranslationKey key) { return std::string(key.english); },
            .quit = [this] { ++quits; },
            .questions = questions_mode,
        });
        // A fresh owner runs the new sequence, and `running` lets a test see whether it has ended.
        owner.emplace(loop);
        running = owner->start(updater->run());
        return *updater;
    }
    // The default is 30 frames of 1/60 s, half a second of loop time, well beyond the 4 frames of
    // a default download.
    void frames(int count = 30, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            loop.tick(seconds);
    }
    // Ticks enough frames for a default download and its installation to finish. Tests that need
    // to look in the middle call the updater's own answer() instead.
    void answer(bool yes) {
        updater->answer(yes);
        frames();
    }
    // The newest question, passing over the hide marks, so it is found even after the panel has
    // closed. Empty if none was asked.
    std::string last_question() const {
        for (auto it = questions.rbegin(); it != questions.rend(); ++it)
            if (*it != "(hidden)")
                return *it;
        return {};
    }
    bool question_open() const { return !questions.empty() && questions.back() != "(hidden)"; }

    // Declared first and so destroyed last: the folder is removed after the updater and its owner
    // are gone.
    ScratchFolder scratch;
    fs::path root_folder = scratch.path / "root";
    ReleaseKeys keys;
    // Built from `keys`, which must therefore be declared above it. Tests that change it do so
    // before start(), which hands it to the updater.
    ReleaseSource source{host, keys.public_hex(), "linux"};
    core::FrameLoop loop;
    core::GameData data;
    // Registers with `loop` while being built, so the loop has to come first.
    FakeUpdateHost update_host{loop};
    net::WebApiClient web{update_host, data};
    FakeLauncher launcher;
    std::vector<std::string> questions;
    std::vector<std::string> progress;
    int quits = 0;
    // Another platform's installer for the next start; the Linux root's by default.
    std::unique_ptr<ReleaseInstaller> installer;
    // Keeps the Android fake alive for the installer, which holds a reference to it. Declared
    // before `updater`, so it outlives the updater that took that installer.
    std::unique_ptr<AndroidServices> android_services;
    UpdateQuestions questions_mode = UpdateQuestions::Ask;
    // Declared before `owner`, so on destruction the owner goes first and stops the sequence while
    // the updater it uses still exists.
    std::optional<ReleaseUpdater> updater;
    std::optional<core::SequenceOwner> owner;
    core::SequenceHandle running;
};

// Compared word for word; the translate stub returns the key's English text.
constexpr const char* download_failed = "Download failed. Do you want to try again?";
constexpr const char* installation_failed = "Installation failed. Do you want to try again?";

TEST_F(UpdaterFixture, YesDownloadsVerifiesInstallsAndStartsTheNewProgramWithTheSameArguments) {
    start();
    frames();
    EXPECT_EQ(last_question(), "Version mismatch with server. Do you want to download a new version?");
    answer(true);
    // Has to stop the test here, since the lines below index the first launch.
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].program_bytes, "#!/bin/sh\necho 1.1.0\n");
    EXPECT_EQ(launcher.launched[0].arguments, (std::vector<std::string>{"--headless", "--config-dir=/x"}));
    // The old version stays reachable through `previous`, which is what a rollback needs.
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.1.0"));
    EXPECT_EQ(fs::read_symlink(root_folder / "previous"), fs::path("versions/1.0.0"));
    EXPECT_FALSE(fs::exists(scratch.path / "download"));
    EXPECT_EQ(progress.front(), "0%");
    EXPECT_EQ(progress.back(), "100%");
    // The launcher takes over the process on Linux, so the updater does not ask the program to
    // quit.
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(running.running());
}

TEST_F(UpdaterFixture, NoQuitsWithoutDownloading) {
    start();
    frames();
    answer(false);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(update_host.downloads_started, 0);
}

// Breaks the release in one way per case and checks that the player is asked again, nothing is
// launched and the root stays as it was. The question tells the stage: what fails before or during
// the check of the archive asks about the download, what fails in unpacking asks about the
// installation.
TEST_F(UpdaterFixture, RefusedReleasesAskToRetryTheDownloadAndLeaveTheRootByteIdentical) {
    struct Case {
        const char* what;
        std::function<void(UpdaterFixture&)> serve;
        const char* question;
    };
    const std::vector<Case> cases{
        {"tampered archive",
         [](UpdaterFixture& f) {
             auto archive = program_archive(f.scratch.path, "1.1.0");
             f.publish(archive);
             // Flips one bit after publishing: the size still matches the manifest, so the digest
             // has to catch it.
             archive[archive.size() / 2] ^= 1;
             f.host_files()[std::string(host) + "/holdem-client-1.1.0.zip"] = archive;
         },
         download_failed},
        {"bad signature", [](UpdaterFixture& f) { f.host_files()[f.source.signature_url()][5] ^= 1; },
         download_failed},
        {"manifest changed after signing",
         [](UpdaterFixture& f) { f.host_files()[f.source.manifest_url()] += " "; }, download_failed},
        {"downgrade",
         [](UpdaterFixture& f) {
             // Signed after the edit, so the refusal comes from the version and not from the
             // signature.
             f.publish(program_archive(f.scratch.path, "0.9.0"),
                       [](nlohmann::json& m) { m["version"] = "0.9.0"; });
         },
         download_failed},
        {"wrong platform",
         [](UpdaterFixture& f) {
             // Correctly signed as well; the platform alone is wrong.
             f.publish(program_archive(f.scratch.path, "1.1.0"),
                       [](nlohmann::json& m) { m["platform"] = "windows"; });
         },
         download_failed},
        {"oversize",
         [](UpdaterFixture& f) {
             auto archive = program_archive(f.scratch.path, "1.1.0");
             f.publish(archive);
             // 4096 bytes more than the signed size.
             f.host_files()[std::string(host) + "/holdem-client-1.1.0.zip"] =
                 archive + std::string(4096, 'x');
         },
         download_failed},
        {"short download",
         [](UpdaterFixture& f) {
             auto archive = program_archive(f.scratch.path, "1.1.0");
             f.publish(archive);
             // One byte less than the signed size, though the transfer itself completes normally.
             f.host_files()[std::string(host) + "/holdem-client-1.1.0.zip"] =
                 archive.substr(0, archive.size() - 1);
         },
         download_failed},
        {"no manifest", [](UpdaterFixture& f) { f.host_files().erase(f.source.manifest_url()); },
         download_failed},
        {"no archive",
         [](UpdaterFixture& f) { f.host_files().erase(std::string(host) + "/holdem-client-1.1.0.zip"); },
         download_failed},
        {"signed archive with a parent step",
         [](UpdaterFixture& f) {
             // Signature, size and digest are all right here, so the entry name is first refused
             // when the archive is unpacked; hence the question about the installation.
             f.publish(
                 zip_bytes(f.scratch.path, {{"holdem-client", "p", S_IFREG | 0755}, {"../../evil", "x"}}));
         },
         installation_failed},
        {"signed archive with an absolute path",
         [](UpdaterFixture& f) {
             f.publish(
                 zip_bytes(f.scratch.path, {{"holdem-client", "p", S_IFREG | 0755}, {"/tmp/evil", "x"}}));
         },
         installation_failed},
    };
    // Taken once for all cases, so a change left by one of them would show in those after it too.
    const auto before = snapshot(root_folder);
    for (const Case& c : cases) {
        // Undoes the damage of the case before, so that cases do not add up.
        publish(program_archive(scratch.path, "1.1.0"));
        c.serve(*this);
        questions.clear();
        quits = 0;
        start();
        frames();
        // Yes to the first question; the failure then brings up the one compared below.
        answer(true);
        EXPECT_EQ(last_question(), c.question) << c.what;
        EXPECT_TRUE(launcher.launched.empty()) << c.what;
        EXPECT_EQ(snapshot(root_folder), before) << c.what;
        // Declining the retry has to quit and clear the download folder, which may stay while a
        // retry is still possible.
        answer(false);
        EXPECT_EQ(quits, 1) << c.what;
        EXPECT_FALSE(fs::exists(scratch.path / "download")) << c.what << ": leftovers";
        EXPECT_FALSE(fs::exists(scratch.path / "evil")) << c.what;
    }
}

TEST_F(UpdaterFixture, NoKeySetRefusesEveryRelease) {
    // Must come before start(), which passes the source on.
    source.release_public_key.clear();
    start();
    frames();
    answer(true);
    EXPECT_EQ(last_question(), download_failed);
    // The manifest is refused before the archive is requested, so no download begins.
    EXPECT_EQ(update_host.downloads_started, 0);
}

TEST_F(UpdaterFixture, YesAfterAFailedDownloadTriesAgainAndCanSucceed) {
    const auto archive_url = std::string(host) + "/holdem-client-1.1.0.zip";
    // Copied before the erase, since the same bytes are served again for the second try.
    const std::string archive = host_files()[archive_url];
    host_files().erase(archive_url);
    start();
    frames();
    answer(true);
    EXPECT_EQ(last_question(), download_failed);
    host_files()[archive_url] = archive;
    answer(true);
    // The attempt that ended in 404 counts as well.
    EXPECT_EQ(update_host.downloads_started, 2);
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.1.0"));
}

TEST_F(UpdaterFixture, ProgramThatCannotStartIsRolledBackAndTheInstallationOffered) {
    // The failure comes after the new version was installed, so `current` has to be turned back to
    // 1.0.0.
    launcher.failure = "cannot start: Exec format error";
    start();
    frames();
    answer(true);
    EXPECT_EQ(last_question(), installation_failed);
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.0.0"));
    launcher.failure.reset();
    answer(true);
    // The failed launch and the successful one. The retry repeats the installation, so `current`
    // points to 1.1.0 again.
    EXPECT_EQ(launcher.launched.size(), 2u);
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.1.0"));
}

TEST_F(UpdaterFixture, StoppingDuringTheDownloadCancelsItAndRemovesTheLeftovers) {
    LogCapture log;
    // Slow enough that the download is still running after the frames below.
    update_host.frames_per_download = 1000;
    start();
    frames();
    // Not the fixture's answer(), so that exactly the 10 frames below pass before the check.
    updater->answer(true);
    frames(10);
    ASSERT_TRUE(updater->downloading());
    EXPECT_TRUE(fs::exists(scratch.path / "download"));
    // The owner goes before the updater, so the sequence is stopped while the object it works on
    // still exists.
    owner.reset();
    updater.reset();
    // The cancel flag is just set so far; the host handles and counts it on its next step.
    frames(2);
    EXPECT_TRUE(log.has("Cancel"));
    EXPECT_EQ(update_host.downloads_cancelled, 1);
    EXPECT_FALSE(fs::exists(scratch.path / "download"));
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.0.0"));
}

TEST_F(UpdaterFixture, SecondYesWhileDownloadingStartsNoSecondDownload) {
    // At 20 frames the download is still running after the first 5, and the 40 further frames are
    // enough to finish it.
    update_host.frames_per_download = 20;
    start();
    frames();
    updater->answer(true);
    frames(5);
    // Arrives while the first download runs and must be ignored, not queued: the counts below stay
    // at one.
    updater->answer(true);
    frames(40);
    EXPECT_EQ(update_host.downloads_started, 1);
    EXPECT_EQ(launcher.launched.size(), 1u);
}

// Stands in for the Android system: it records permission requests and started activities and
// answers from fields that the test sets.
class FakeAndroid final : public AndroidServices {
public:
    bool has_permission(const std::string& permission) const override {
        return granted.count(permission) > 0;
    }
    // Records the request and grants nothing; a test that wants a permission puts it into
    // `granted`.
    void request_permission(const std::string& permission) override { asked.push_back(permission); }
    int api_level() const override { return level; }
    std::string package_name() const override { return "com.example.holdem"; }
    std::optional<std::string> content_address(const std::filesystem::path& file,
                                               const std::string& authority) override {
        // Without a provider there is no content address, which package_view_request must pass on
        // as having no request.
        if (!provider)
            return std::nullopt;
        return "content://" + authority + "/downloads/" + file.filename().string();
    }
    std::optional<std::string> start_activity(const PackageViewRequest& request) override {
        started.push_back(request);
        // Noted at the moment of the start, because the download folder may be cleaned up later.
        package_present_at_start = std::filesystem::exists(downloaded);
        return start_failure;
    }
    std::set<std::string> granted;
    std::vector<std::string> asked;
    int level = 30;
    bool provider = true;
    std::vector<PackageViewRequest> started;
    std::optional<std::string> start_failure;
    // The test must set this to where the package is expected; while it is empty, the package
    // counts as absent.
    std::filesystem::path downloaded;
    bool package_present_at_start = false;
};

TEST(AndroidInstall, ViewRequestFollowsTheApiLevel) {
    FakeAndroid android;
    struct Case {
        int level;
        PackageViewRequest expected;
    };
    // Level 24 is the boundary: from there the package is passed as a content address with read
    // permission granted, below it as a file address aimed at the system's installer by name.
    const std::vector<Case> cases{
        {24,
         {.data = "content://com.example.holdem.fileprovider/downloads/holdem.apk",
          .flags = {"FLAG_ACTIVITY_NEW_TASK", "FLAG_GRANT_READ_URI_PERMISSION"},
          .component_package = {},
          .component_class = {}}},
        {23,
         {.data = "file:///data/holdem.apk",
          .flags = {"FLAG_ACTIVITY_NEW_TASK"},
          .component_package = "com.android.packageinstaller",
          .component_class = "com.android.packageinstaller.PackageInstallerActivity"}},
    };
    for (const Case& c : cases) {
        android.level = c.level;
        EXPECT_EQ(package_view_request(android, "/data/holdem.apk"), c.expected) << c.level;
    }
    // Back to the level that needs the provider, since the loop ended at 23, where a file address
    // would do.
    android.level = 24;
    android.provider = false;
    EXPECT_FALSE(package_view_request(android, "/data/holdem.apk"));
}

TEST(AndroidInstall, PermissionsAreAskedOnlyWhenNotGranted) {
    FakeAndroid android;
    android.granted = {"android.permission.READ_EXTERNAL_STORAGE"};
    // A granted permission gives true without a request, even though asking is allowed here.
    EXPECT_TRUE(PermissionChechk(android, core::ePermissionType::ExternalStorageRead, true));
    // With false as the last argument the check just reports and asks nothing.
    EXPECT_FALSE(PermissionChechk(android, core::ePermissionType::ExternalStorageWrite, false));
    EXPECT_TRUE(android.asked.empty());
    // Asking does not make the result true, since the permission is still not granted when the
    // call returns.
    EXPECT_FALSE(PermissionChechk(android, core::ePermissionType::ExternalStorageWrite, true));
    EXPECT_EQ(android.asked, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
}

TEST_F(UpdaterFixture, AndroidHandsTheCheckedPackageToTheInstallerAndQuitsLater) {
    FakeAndroid* android = nullptr;
    {
        auto services = std::make_unique<FakeAndroid>();
        // The plain pointer stays valid after the move below, because moving a unique_ptr does not
        // move the object.
        android = services.get();
        android_services = std::move(services);
    }
    // The updater stores the archive in its download folder under the manifest's file name.
    android->downloaded = scratch.path / "download" / "holdem-client-1.1.0.zip";
    installer = std::make_unique<AndroidInstaller>(*android);
    const auto before = snapshot(root_folder);
    start();
    frames();
    answer(true);
    // Both permissions are asked for but not granted, and the installer is started all the same.
    EXPECT_EQ(android->asked, (std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE",
                                                        "android.permission.WRITE_EXTERNAL_STORAGE"}));
    ASSERT_EQ(android->started.size(), 1u);
    EXPECT_TRUE(android->package_present_at_start) << "the installer reads the downloaded package";
    EXPECT_EQ(android->started[0].data,
              "content://com.example.holdem.fileprovider/downloads/holdem-client-1.1.0.zip");
    // answer() ran 30 frames, half a second, which is less than the 1.5 s delay before quitting.
    EXPECT_EQ(quits, 0);
    // Two rounds of 60 frames add 2 s, which takes the total past the delay.
    frames(60, 1.0 / 60);
    frames(60, 1.0 / 60);
    EXPECT_EQ(quits, 1) << "1.5 s after the installer started";
    // The package goes to the system's installer, so the Linux root must stay untouched.
    EXPECT_EQ(snapshot(root_folder), before);
}

TEST_F(UpdaterFixture, AndroidInstallerThatCannotStartAsksToRetryTheInstallation) {
    auto services = std::make_unique<FakeAndroid>();
    FakeAndroid* android = services.get();
    android_services = std::move(services);
    // The activity fails to start although the download and its check succeeded, so the retry
    // concerns the installation.
    android->start_failure = "No Activity found to handle Intent";
    installer = std::make_unique<AndroidInstaller>(*android);
    start();
    frames();
    answer(true);
    EXPECT_EQ(last_question(), installation_failed);
    android->start_failure.reset();
    // Repeats the start with the package already on disk, hence two starts and one download.
    answer(true);
    EXPECT_EQ(android->started.size(), 2u);
    EXPECT_EQ(update_host.downloads_started, 1) << "the package is still there";
}

class FakeWindows final : public WindowsServices {
public:
    // Looks at the real file system, so tests make the tool present by writing its files.
    bool exists(const std::filesystem::path& file) const override { return std::filesystem::exists(file); }
    // Records the path and reports success; nothing is run.
    std::optional<std::string> launch(const std::filesystem::path& program) override {
        launched.push_back(program);
        return std::nullopt;
    }
    std::vector<std::filesystem::path> launched;
};

struct WindowsUpdate : UpdaterFixture {
    WindowsUpdate() {
        // Set before publishing, since publish() takes the manifest and signature URLs from the
        // source.
        source.platform = "windows";
        publish_tool(zip_bytes(scratch.path,
                               {{"DodazaRiveri.exe", "tool v2"}, {"DodazaRiveri.exe.manifest", "<xml/>"}}));
    }
    void publish_tool(const std::string& archive) {
        // Replaces the Linux release from the base fixture, keeping the same archive address. The
        // platform must agree with the source's, or the manifest is refused.
        publish(archive, [](nlohmann::json& m) { m["platform"] = "windows"; });
    }
    // Builds a new installer for each start, since start() moves the last one away.
    void start_windows() {
        auto windows_installer = std::make_unique<WindowsInstaller>(windows, install_folder);
        installer = std::move(windows_installer);
        start();
    }
    FakeWindows windows;
    // Not created here; it appears when a test or an installation writes to it.
    fs::path install_folder = scratch.path / "Corvantis";
};

TEST_F(WindowsUpdate, WithTheToolPresentItIsLaunchedWithoutDownloading) {
    // Used directly, without an updater, so the calls below show the installer's own rule: the
    // program and its manifest must both exist.
    WindowsInstaller tool(windows, install_folder);
    EXPECT_FALSE(tool.tool_present());
    write_bytes(install_folder / "DodazaRiveri.exe", "tool");
    EXPECT_FALSE(tool.tool_present()) << "its manifest is missing";
    write_bytes(install_folder / "DodazaRiveri.exe.manifest", "<xml/>");
    EXPECT_TRUE(tool.tool_present());
    EXPECT_EQ(tool.launch_tool(), std::nullopt);
    EXPECT_EQ(windows.launched, std::vector<fs::path>{install_folder / "DodazaRiveri.exe"});
    EXPECT_EQ(update_host.downloads_started, 0);
}

TEST_F(WindowsUpdate, AMissingToolIsDownloadedCheckedUnpackedOverTheFolderAndLaunched) {
    write_bytes(install_folder / "DodazaRiveri.exe", "tool v1, damaged");
    // Not in the archive, so it shows that unpacking replaces the files it brings and leaves the
    // others alone.
    write_bytes(install_folder / "keep.txt", "the player's");
    // No question is put, so the frames alone carry the update to its end without answer().
    questions_mode = UpdateQuestions::None;
    start_windows();
    frames();
    EXPECT_TRUE(questions.empty()) << "Windows asks nothing";
    EXPECT_EQ(read_bytes(install_folder / "DodazaRiveri.exe"), "tool v2");
    EXPECT_EQ(read_bytes(install_folder / "keep.txt"), "the player's");
    EXPECT_EQ(windows.launched, std::vector<fs::path>{install_folder / "DodazaRiveri.exe"});
    // The tool runs as a separate program, so this one has to quit after launching it.
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowsUpdate, AFailedOrUnverifiedDownloadStopsThereWithoutLaunchingOrQuitting) {
    struct Case {
        const char* what;
        std::function<void(WindowsUpdate&)> serve;
    };
    const std::vector<Case> cases{
        {"bad signature", [](WindowsUpdate& f) { f.host_files()[f.source.signature_url()][0] ^= 1; }},
        {"no archive",
         [](WindowsUpdate& f) { f.host_files().erase(std::string(host) + "/holdem-client-1.1.0.zip"); }},
        {"entry outside the folder",
         [](WindowsUpdate& f) {
             // The signature is correct and the first entry is harmless; the second one must stop
             // the whole installation.
             f.publish_tool(zip_bytes(f.scratch.path, {{"DodazaRiveri.exe", "x"}, {"../evil.exe", "x"}}));
         }},
    };
    questions_mode = UpdateQuestions::None;
    for (const Case& c : cases) {
        // Puts a correct release back before the next case breaks it.
        publish_tool(zip_bytes(scratch.path, {{"DodazaRiveri.exe", "tool v2"}}));
        c.serve(*this);
        start_windows();
        frames();
        // With no questions asked, the reason the updater keeps is how a caller learns that it
        // stopped.
        EXPECT_FALSE(updater->stopped_because().empty()) << c.what;
        EXPECT_TRUE(windows.launched.empty()) << c.what;
        EXPECT_EQ(quits, 0) << c.what;
        EXPECT_TRUE(questions.empty()) << c.what;
        // In the last case this entry comes before the bad one, so its absence shows that a
        // refused archive leaves nothing partly unpacked.
        EXPECT_FALSE(fs::exists(install_folder / "DodazaRiveri.exe")) << c.what;
        EXPECT_FALSE(fs::exists(scratch.path / "evil.exe")) << c.what;
    }
}
} // namespace
} // namespace holdem::account
