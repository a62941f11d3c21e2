/*
 * Runs the login screen without a window, against a scripted server and a fake device, with time
 * moved by hand through the frame loop. A test scripts the answers, opens the screen, usually
 * passes the version check, presses buttons, and then reads the notices, panels, sent requests and
 * game data. LoginFixture holds all the shared state. Answers and `make_updater` must be set
 * before the step that uses them, and the session must be confirmed before a socket answer is
 * delivered.
 */
#include "client/account/login/log_in.h"
#include "client/account/update/process_launcher.h"
#include "client/account/update/release_installer.h"
#include "client/account/update/release_updater.h"
#include "client/core/assets.h"
#include "client/core/http.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/scene_manager.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/version.h"
#include "tests/net_session/session_fakes.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace holdem::account {
namespace {

using net::testing::InstantSceneSwitcher;

// The scene manager gets its names from the enum's own entries, so a new scene needs no change
// here.
std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

constexpr const char* open_server = R"({"GameState":{"GameServer":1}})";

// Three ways for a call to fail: no HTTP answer at all (status 0 with an error text), an error
// status with a page, and a status of 200 whose body is not JSON. The last one gets as far as the
// parser, which is why its log expectation differs below.
const core::HttpResponse refused{0, "", "Failed to connect to 127.0.0.1 port 8080: Connection refused"};
const core::HttpResponse server_error{500, "<html><body>Internal Server Error</body></html>", {}};
const core::HttpResponse html_page{200, "<html><body>maintenance</body></html>", {}};

// Collects log lines for as long as it lives. The sink is shared by the whole process and the
// lambda holds `this`, so the destructor has to replace it; it installs a plain stderr sink
// instead of restoring the one before. Create it before the code whose lines are wanted.
struct LogCapture {
    LogCapture() {
        set_log_sink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
    }
    ~LogCapture() {
        set_log_sink([](LogLevel level, std::string_view message) {
            std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
        });
    }
    bool has(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// Builds a sign-in answer for account 7 with character 8. The money is 5,000,000,000, above the
// 4,294,967,295 that fits in 32 bits, so a narrowed amount would show up in the tests. An empty
// nickname leaves "PlayerName" out, as the server does.
std::string login_answer(int ret_code, const std::string& nickname = "Kim", int certification = 0) {
    Json login = {{"retCode", ret_code}, {"Certification", certification},
                  {"uuID", "u-1"},       {"Holdem_Account_ID", "7"},
                  {"Name", "Kim Real"},  {"LoginTemp", 3},
                  {"Char_No", 8},        {"Money", 5000000000LL},
                  {"PlayerLevel", 4},    {"Token", "tok-abc"},
                  {"Country", "KR"}};
    if (!nickname.empty())
        login["PlayerName"] = nickname;
    return Json{{"app_login", login}}.dump();
}

// The members are built in the order written and destroyed in reverse. `loop`, `server` and `data`
// must therefore stay above the scene, web and session objects that take references to them.
struct LoginFixture : ::testing::Test {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    test_support::ScriptedServer server{loop};
    core::GameData data;
    core::testing::FakeDevice device;
    InstantSceneSwitcher switcher;
    core::MemoryPreferenceStore preferences;
    net::WebApiClient web{server, data};
    net::Radis_Connect session{loop, server, data, device, switcher};
    net::NoticeBanner banner{session.process_sequences()};
    std::vector<std::string> connects;
    bool busy = false;
    LogIn* login = nullptr;

    LoginFixture() {
        // Starts disconnected, so a test decides through confirm_session when the connection is
        // up.
        server.is_connected = false;
        data.attach_settings(preferences, core::language_english);
        data.Game_Info_Load();
        // The address and the flags are set after ClearAll, so that nothing it resets can undo
        // them.
        data.ClearAll();
        data.Sever = "http://127.0.0.1:8080/RevevuVav/";
        data.Server_Sate = true;
        data.Network_Connection = true;
        switcher.active = "V_LogIn";
        register_session_events(session, banner, {});
        server.answers["Login/GameState.php"] = open_server;
    }
    // Empty unless a test fills it in. open_screen passes it to the screen, so assigning it later
    // has no effect on a screen already open.
    std::function<std::unique_ptr<ReleaseUpdater>(std::string)> make_updater;

    void open_screen() {
        core::Scene* scene = scenes.load_scene("V_LogIn");
        // A failed ASSERT leaves only this function, not the test that called it; `login` would
        // then still be null.
        ASSERT_NE(scene, nullptr);
        login = &open_login_screen(
            *scene, LoginServices{
                        .screen = {loop, open_screens},
                        .data = data,
                        .session = session,
                        .web = web,
                        .preferences = preferences,
                        .device = device,
                        .realtime_url = "ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket",
                        .identity_page_url = "https://example.invalid/verify",
                        .set_busy = [this](bool shown) { busy = shown; },
                        .play_start_sound = {},
                        .translate = [](core::TranslationKey text) { return std::string(text.english); },
                        .make_updater = make_updater,
                    });
    }
    template <class T>
    T& view(std::string_view name) {
        // Both lookups are dereferenced directly, so the name must exist in the active scene and
        // carry a T.
        return *scenes.active_scene()->find_by_name(name)->get<T>();
    }
    core::Node& node(const std::string& name) { return *scenes.active_scene()->find_by_name(name); }
    // The default step is a sixtieth of a second, so frames(60 * 3) is three seconds. Long waits
    // use bigger steps: frames(9 * 10, 0.1) is nine seconds in 90 ticks.
    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            loop.tick(seconds);
    }
    // The server accepts the session and, when asked, the version.
    void confirm_session() {
        server.is_connected = true;
        server.deliver("Redis_CONNECT", {{"RetCode", 1}});
    }
    // The order follows the screen's own steps. The first frames let it learn the server's state
    // and connect, the confirmation lets it send "VersionCheck" within the next frames, and the
    // last two let it act on the answer. Delivering the answer earlier would answer a question not
    // yet asked.
    void pass_version_check(bool accepted = true, std::string update_version = "") {
        frames(3);
        confirm_session();
        frames(3);
        server.deliver("VersionCheck", {{"Version", accepted}, {"UpdateVersion", update_version}});
        frames(2);
    }
    // Overwrites both inputs every time, so a second call does not depend on what the first left
    // in them.
    void sign_in(std::string id, std::string password) {
        view<core::TextField>("InputID").set_text(std::move(id));
        view<core::TextField>("InputPassword").set_text(std::move(password));
        view<core::Button>("LoginButton").click();
    }
};

TEST_F(LoginFixture, SignsInAnnouncesAndEntersTheLobby) {
    open_screen();
    view<core::Toggle>("SaveID").set_is_on(true);
    pass_version_check();
    EXPECT_TRUE(data.Version_Check);
    EXPECT_TRUE(view<core::Button>("LoginButton").interactable());
    // The version answer closes the connection, which is why the test has to confirm a session
    // again after signing in.
    EXPECT_EQ(server.close_count, 2) << "closed on opening and after the version answer";

    server.answers["Login/AppLogin.php"] = login_answer(1);
    sign_in("kim@example.com", "pw");
    // No frame runs between the click and these checks: the request is sent and its scripted
    // answer handled inside the click.
    ASSERT_EQ(server.count("Login/AppLogin.php"), 1);
    const auto& form = *server.requests.back().form;
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[0].name, "email");
    EXPECT_EQ(form[1].name, "password");

    EXPECT_EQ(data.User_Account_ID, std::optional<std::string>("7"));
    EXPECT_EQ(data.User_Total_Money, 5000000000LL);
    // The answer has no gender member; the value follows from character 8.
    EXPECT_EQ(data.User_Gender, 1);
    EXPECT_EQ(data.Token, std::optional<std::string>("tok-abc"));
    EXPECT_EQ(preferences.get("ID"), std::optional<std::string>("kim@example.com"));

    confirm_session();
    frames(2);
    ASSERT_FALSE(server.emitted.empty());
    EXPECT_EQ(server.emitted.back().event, "USER_CONNECT");
    // The announcement must carry the token from the sign-in answer, which ties the socket session
    // to the web sign-in.
    EXPECT_EQ(server.emitted.back().payload["Token"], "tok-abc");
    server.deliver("USER_CONNECT", {{"RetCode", 1}});
    frames(2);
    EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Lobby}));
}

// A sign-in recorded against the real server (holdem-client --headless --control --record),
// played back frame by frame: the screen takes the same road to the lobby.
TEST_F(LoginFixture, ARecordedSignInReachesTheLobby) {
    std::string error;
    auto recording =
        test_support::load_recording(HOLDEM_SOURCE_DIR "/tests/account_login/recordings/sign_in.json", error);
    ASSERT_TRUE(recording) << error;
    // Drops the fixture's scripted state answer, so that the recording supplies the answers
    // instead.
    server.answers.clear();
    server.play(std::move(*recording));
    open_screen();
    // Waits at most 300 frames, five seconds of loop time, and stops as soon as the version is
    // accepted. If it never is, the assertion below prints what the playback was still waiting
    // for.
    for (int i = 0; i < 300 && !data.Version_Check; ++i)
        frames(1);
    ASSERT_TRUE(data.Version_Check) << server.waiting_for();

    sign_in("demo1@holdem.local", "demo-one-table");
    for (int i = 0; i < 300 && switcher.loads.empty(); ++i)
        frames(1);
    EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Lobby}))
        << server.waiting_for();
    EXPECT_EQ(data.User_Name, std::optional<std::string>("DemoOne"));
    EXPECT_EQ(data.User_Total_Money, 50'000'000);
    EXPECT_EQ(server.emitted_names(), (std::vector<std::string>{"VersionCheck", "USER_CONNECT"}));
    EXPECT_EQ(server.connect_count, 2) << "once for the version, once signed in";
}

// `notice` is the line of text on the screen and `panel` the text of the pop-up panel; an empty
// `panel` means that none may open.
struct RefusalCase {
    const char* name;
    int ret_code;
    const char* notice;
    const char* panel;
};

class LoginRefusals : public LoginFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LoginRefusals, ExplainsANegativeAnswer) {
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(GetParam().ret_code);
    sign_in("kim@example.com", "wrong");
    EXPECT_EQ(login->notice_text(), GetParam().notice);
    EXPECT_EQ(login->panel_text(), GetParam().panel);
    // Both flags must be cleared on a refusal, otherwise the next press would be taken for a
    // second click on a running sign-in.
    EXPECT_FALSE(login->AppLoginChecking);
    EXPECT_FALSE(busy) << "the busy indicator is off again";
    EXPECT_EQ(view<core::TextField>("InputID").text(), "kim@example.com");
}

// -5 and -6 share one text, so the player is not told which of the two inputs was wrong. -10 and
// -3 leave the waiting notice as it was; -10 explains itself in a panel, and -3 stands for
// negative codes without a text of their own.
INSTANTIATE_TEST_SUITE_P(
    Codes, LoginRefusals,
    ::testing::Values(
        RefusalCase{"WrongIdMinus5", -5, "Your ID and password are not recognized. Please try again.", ""},
        RefusalCase{"WrongPasswordMinus6", -6, "Your ID and password are not recognized. Please try again.",
                    ""},
        RefusalCase{"LockedMinus10", -10, "Please wait...",
                    "The account was locked because \nthe password was incorrectly entered more "
                    "than 5 times."},
        RefusalCase{"OtherNegativeMinus3", -3, "Please wait...", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFixture, AnEmptyInputSendsNothingAndTurnsItsPlaceholderRed) {
    open_screen();
    pass_version_check();
    EXPECT_NE(view<core::TextField>("InputID").placeholder_color(), missing_input_colour)
        << "not red before the first press";
    // One input is left empty at a time, so each half of the test shows that only the empty one
    // turns red.
    sign_in("", "pw");
    EXPECT_EQ(server.count("Login/AppLogin.php"), 0);
    EXPECT_EQ(login->notice_text(), login_text::not_recognized.english);
    EXPECT_EQ(view<core::TextField>("InputID").placeholder_color(), missing_input_colour);
    EXPECT_EQ(view<core::TextField>("InputPassword").placeholder_color(), placeholder_colour);

    sign_in("kim@example.com", "");
    EXPECT_EQ(server.count("Login/AppLogin.php"), 0);
    EXPECT_EQ(view<core::TextField>("InputID").placeholder_color(), placeholder_colour)
        << "white again on the next press";
    EXPECT_EQ(view<core::TextField>("InputPassword").placeholder_color(), missing_input_colour);
}

TEST_F(LoginFixture, ASecondClickWhileSigningInSendsNothingMore) {
    open_screen();
    pass_version_check();
    sign_in("kim@example.com", "pw"); // no answer: the call stays open
    sign_in("kim@example.com", "pw");
    EXPECT_EQ(server.count("Login/AppLogin.php"), 1);
}

TEST_F(LoginFixture, ExpiredIdentityVerificationOpensThePageAndQuitsOnOk) {
    open_screen();
    pass_version_check();
    // The 1 sets "Certification" in an otherwise successful answer, so this flag alone keeps the
    // player out.
    server.answers["Login/AppLogin.php"] = login_answer(1, "Kim", 1);
    sign_in("kim@example.com", "pw");
    EXPECT_EQ(login->panel_text(), login_text::identity_expired);
    // The panels share this button; what it does depends on the panel that is open.
    view<core::Button>("DualLoginOK").click();
    EXPECT_EQ(device.opened_urls, (std::vector<std::string>{"https://example.invalid/verify"}));
    EXPECT_EQ(device.quits, 1);
}

// `announced` says whether the name lets the player go straight on to the session, which the test
// sees as a new connection.
struct NicknameCase {
    const char* name;
    const char* nickname;
    bool announced;
};

class GeneratedNicknames : public LoginFixture, public ::testing::WithParamInterface<NicknameCase> {};

TEST_P(GeneratedNicknames, KeepANewPlayerOnTheLoginScreen) {
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(1, GetParam().nickname);
    // The version check has already connected once, so the test compares against this count
    // instead of zero.
    const int connects_before = server.connect_count;
    sign_in("kim@example.com", "pw");
    // The version check closed the connection; announcing opens it again.
    EXPECT_EQ(server.connect_count > connects_before, GetParam().announced) << GetParam().nickname;
}

// The limit lies between 10 and 11 characters. "UserName_" has 9, so "UserName_1" has 10 and
// passes while "UserName_12" has 11 and is held back. A Hangul syllable is one character but three
// bytes in UTF-8: "UserName_김" is 10 characters in 12 bytes, and a byte count would wrongly hold
// it back.
INSTANTIATE_TEST_SUITE_P(Names, GeneratedNicknames,
                         ::testing::Values(NicknameCase{"ElevenCharacters", "UserName_12", false},
                                           NicknameCase{"TenCharacters", "UserName_1", true},
                                           // Counted in characters, not bytes.
                                           NicknameCase{"TenCharactersOfElevenBytes", "UserName_김", true},
                                           NicknameCase{"ElevenCharactersInHangul", "UserName_김철", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Instead of staying stranded until "Please try again.", the new player gets the nickname panel;
// a taken name says so, letters and digits only stay in the input, and an accepted name goes on
// to the announcement and the lobby without any rename packet.
TEST_F(LoginFixture, ANewPlayerPicksANicknameAndThenEntersTheLobby) {
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(1, "UserName_12");
    const int connects_before = server.connect_count;
    sign_in("kim@example.com", "pw");
    EXPECT_FALSE(login->AppLoginChecking);
    EXPECT_FALSE(busy);
    ASSERT_TRUE(login->new_player_character());
    EXPECT_FALSE(login->new_player_nickname()) << "the character comes first";
    // Fifteen seconds, longer than the wait after which an unanswered announcement turns into the
    // try-again notice. Staying on the panel must not start that wait.
    frames(15 * 10, 0.1);
    EXPECT_NE(login->notice_text(), login_text::try_again.english) << "no longer waiting on the sign-in";
    EXPECT_EQ(server.connect_count, connects_before) << "not announced";
    view<core::Button>("CharacterBackButton").click();
    EXPECT_FALSE(login->new_player_character());
    ASSERT_TRUE(login->new_player_nickname());

    auto& input = view<core::TextField>("NewUserNameInput");
    auto& apply = view<core::Button>("NewUserNameApply");
    EXPECT_FALSE(apply.interactable());
    const struct {
        const char* typed;
        const char* kept;
    } typing[] = {{"two words", ""}, {"Kim!", ""}, {"김철수7", "김철수7"}};
    // A forbidden character empties the input instead of being cut out of it: "two words" does not
    // become "twowords". Hangul counts as letters. The apply button follows what was kept, not
    // what was typed.
    for (const auto& t : typing) {
        input.set_text(t.typed);
        EXPECT_EQ(input.text(), t.kept) << t.typed;
        EXPECT_EQ(apply.interactable(), !std::string(t.kept).empty()) << t.typed;
    }

    // The code for a name that is already taken.
    server.answers["UserData/ChangeUserName.php"] = R"({"ChangeUserName":{"retCode":-15}})";
    ASSERT_TRUE(apply.click());
    frames(2);
    const auto& form = *server.requests.back().form;
    ASSERT_EQ(form.size(), 2u);
    // The first field is the "uuID" from the sign-in answer, the second the name asked for.
    EXPECT_EQ(form[0].value, "u-1");
    EXPECT_EQ(form[1].value, "김철수7");
    // The input is emptied so that its placeholder, which now carries the message, can be seen.
    EXPECT_EQ(input.text(), "");
    EXPECT_EQ(input.placeholder(), "Name already exists.");
    // The refused name must not reach the game data; the generated one stays until the server
    // accepts another.
    EXPECT_EQ(data.User_Name, std::optional<std::string>("UserName_12"));

    input.set_text("Kim7");
    server.answers["UserData/ChangeUserName.php"] = R"({"ChangeUserName":{"retCode":1}})";
    ASSERT_TRUE(apply.click());
    frames(2);
    EXPECT_EQ(data.User_Name, std::optional<std::string>("Kim7"));
    EXPECT_FALSE(login->new_player_nickname()) << "the panel closed";
    EXPECT_GT(server.connect_count, connects_before) << "announced now";
    confirm_session();
    frames(2);
    EXPECT_EQ(server.emitted_names(), (std::vector<std::string>{"VersionCheck", "USER_CONNECT"}))
        << "no \"Socket_Players_Name_Change\": nothing was announced under the old name";
    server.deliver("USER_CONNECT", {{"RetCode", 1}});
    frames(2);
    EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Lobby}));
}

// The new player's character panel: the owned characters only, a choice applied by the select
// button or a second click in a row, kept only once the server accepts it.
TEST_F(LoginFixture, ANewPlayerChoosesAnOwnedCharacter) {
    open_screen();
    pass_version_check();
    Json answer = Json::parse(login_answer(1, "UserName_12"));
    // The position in the list is the character's number, so this player owns 1 and 2 but not 0.
    answer["app_login"]["Possession"] = "0,1,1"; // entries past the end are not owned
    answer["app_login"]["Char_No"] = 1;
    server.answers["Login/AppLogin.php"] = answer.dump();
    sign_in("kim@example.com", "pw");
    ASSERT_TRUE(login->new_player_character());
    // All twelve slots are checked, which covers the nine that the short list says nothing about.
    for (int character = 0; character < 12; ++character) {
        const auto slot = "CharacterSlot" + std::to_string(character);
        EXPECT_EQ(node(slot).active_self(), character == 1 || character == 2) << slot;
    }
    EXPECT_FALSE(node("CharacterSlotDim1").active_self()) << "the player's own is highlighted";
    EXPECT_FALSE(view<core::Button>("CharacterSelectButton").interactable());

    // 2 then 1 then 2 is never two clicks in a row: nothing is sent.
    for (int character : {2, 1, 2})
        view<core::Button>("CharacterSlot" + std::to_string(character)).click();
    frames(2);
    EXPECT_EQ(server.count("Login/ChangeCharacter.php"), 0);
    // Choosing moves the highlight at once, before anything is sent: slot 1 is dimmed and slot 2
    // is lit.
    EXPECT_TRUE(node("CharacterSlotDim1").active_self());
    EXPECT_FALSE(node("CharacterSlotDim2").active_self());

    server.answers["Login/ChangeCharacter.php"] = R"({"changecharacter":{"retCode":-1}})";
    view<core::Button>("CharacterSelectButton").click();
    frames(2);
    EXPECT_EQ(server.count("Login/ChangeCharacter.php"), 1);
    // The second form field is the chosen character's number.
    EXPECT_EQ(server.requests.back().form->at(1).value, "2");
    EXPECT_TRUE(login->new_player_character()) << "a refused choice keeps the panel";
    // The refused choice leaves the stored character at 1, although slot 2 is the one highlighted.
    EXPECT_EQ(data.User_Character, 1);

    server.answers["Login/ChangeCharacter.php"] = R"({"changecharacter":{"retCode":1}})";
    // The loop above ended on slot 2, and neither the select button nor the refusal made the
    // screen forget it, so this single click completes the pair.
    view<core::Button>("CharacterSlot2").click(); // the second click in a row on slot 2
    frames(2);
    EXPECT_EQ(server.count("Login/ChangeCharacter.php"), 2);
    EXPECT_FALSE(login->new_player_character());
    EXPECT_EQ(data.User_Character, 2);
    EXPECT_TRUE(login->new_player_nickname());
}

// Mended: the voice follows the character chosen.
TEST_F(LoginFixture, AChosenCharacterSetsTheVoice) {
    open_screen();
    pass_version_check();
    Json answer = Json::parse(login_answer(1, "UserName_12"));
    // Twelve entries with characters 0 and 8 owned, one for each of the two voice values the test
    // compares.
    answer["app_login"]["Possession"] = "1,0,0,0,0,0,0,0,1,0,0,0";
    answer["app_login"]["Char_No"] = 0;
    server.answers["Login/AppLogin.php"] = answer.dump();
    server.answers["Login/ChangeCharacter.php"] = R"({"changecharacter":{"retCode":1}})";
    sign_in("kim@example.com", "pw");
    // Signing in with character 0 gives 0, so the 1 at the end can only come from the change to
    // character 8.
    EXPECT_EQ(data.User_Gender, 0);
    view<core::Button>("CharacterSlot8").click();
    view<core::Button>("CharacterSelectButton").click();
    frames(2);
    EXPECT_EQ(data.User_Character, 8);
    EXPECT_EQ(data.User_Gender, 1);
}

TEST_F(LoginFixture, AMissingAnnouncementAnswerEndsInTryAgain) {
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(1);
    sign_in("kim@example.com", "pw");
    confirm_session();
    frames(2);
    // Nine seconds pass with the waiting notice still up, and the next 1.5 seconds take the total
    // to 10.5. The two checks thus place the time limit between those points without depending on
    // the exact frame.
    frames(9 * 10, 0.1);
    EXPECT_EQ(login->notice_text(), login_text::please_wait.english);
    frames(15, 0.1);
    EXPECT_EQ(login->notice_text(), login_text::try_again.english);
    EXPECT_TRUE(switcher.loads.empty());
}

TEST_F(LoginFixture, WithoutSaveIdNoIdIsKept) {
    // A stored ID switches the toggle on and fills the input when the screen opens, so it has to
    // be stored before open_screen.
    preferences.set("ID", "old@example.com");
    open_screen();
    EXPECT_TRUE(view<core::Toggle>("SaveID").is_on());
    EXPECT_EQ(view<core::TextField>("InputID").text(), "old@example.com");
    view<core::Toggle>("SaveID").set_is_on(false);
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(1);
    sign_in("kim@example.com", "pw");
    // Signing in with the toggle off must remove the old ID as well as not store the new one.
    EXPECT_FALSE(preferences.get("ID").has_value());
}

TEST_F(LoginFixture, AClosedServerIsAskedAgainAtAnIntervalAndShowsMaintenance) {
    server.answers["Login/GameState.php"] = R"({"GameState":{"GameServer":0}})";
    open_screen();
    frames(60 * 5); // five seconds
    const int asked = server.count("Login/GameState.php");
    // Five seconds are 300 frames. At least 2 requests show that the screen asks again, and at
    // most 4 that it pauses in between instead of asking on every frame.
    EXPECT_GE(asked, 2);
    EXPECT_LE(asked, 4);
    EXPECT_EQ(login->panel_text(), login_text::maintenance.english);

    server.answers["Login/GameState.php"] = open_server;
    // Three seconds is longer than the pause, so the next request falls within it and gets the
    // open answer.
    frames(60 * 3);
    EXPECT_TRUE(data.Server_Sate);
    EXPECT_TRUE(view<core::Button>("LoginButton").interactable());
}

TEST_F(LoginFixture, ARefusedVersionTellsThePlayerAndQuitsOnOk) {
    open_screen();
    pass_version_check(false);
    EXPECT_EQ(login->panel_text(), login_text::version_mismatch.english);
    // Passes when the button refuses the click and also when it takes it but sends no sign-in;
    // either way the refused version keeps the player out.
    EXPECT_FALSE(view<core::Button>("LoginButton").click() && server.count("Login/AppLogin.php") > 0);
    view<core::Button>("DualLoginOK").click();
    EXPECT_EQ(device.quits, 1);
}

TEST_F(LoginFixture, ArrivingAfterADuplicateLoginSaysSo) {
    // Set before opening, because the screen reads the flag as it opens. It also clears it, so
    // that the message does not return on the next visit.
    data.DualLogin_Check = true;
    open_screen();
    EXPECT_EQ(login->panel_text(), login_text::duplicate_login.english);
    EXPECT_FALSE(data.DualLogin_Check);
}

TEST_F(LoginFixture, ShowsTheClientVersion) {
    open_screen();
    EXPECT_EQ(view<core::Label>("Version").text(), "v" + std::string(client_version()));
}

TEST_F(LoginFixture, SignInLogsTheOutcomeAndAccountButNothingPersonal) {
    // Created before the screen opens, so the lines of the whole sign-in are searched, not just
    // those about its result.
    LogCapture log;
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(1);
    sign_in("kim@example.com", "pw");
    confirm_session();
    server.deliver("USER_CONNECT", {{"RetCode", 1}});
    frames(3);
    EXPECT_TRUE(log.has("signed in as account 7"));
    // Searches every line for the values that login_answer and the form put in. The money is
    // looked for both plain and with separators, since a formatted amount would slip past the
    // plain search.
    for (const auto& line : log.lines)
        for (const char* personal :
             {"Kim Real", "u-1", "KR", "kim@example.com", "5000000000", "5,000,000,000"})
            EXPECT_EQ(line.find(personal), std::string::npos) << personal << " in: " << line;
}

// `not_json` tells whether the reply reaches the parser and so must leave its error in the log; a
// failed connection or an error status must not.
struct FailedReply {
    const char* name;
    core::HttpResponse reply;
    bool not_json;
};

class FailedStateRequests : public LoginFixture, public ::testing::WithParamInterface<FailedReply> {};

TEST_P(FailedStateRequests, LeaveTheStateUnknownAndAreAskedAgain) {
    LogCapture log;
    // `replies` holds whole HTTP responses and goes before `answers`, so the fixture's open answer
    // stays hidden until `replies` is cleared.
    server.replies["Login/GameState.php"] = GetParam().reply;
    open_screen();
    frames(2);
    EXPECT_EQ(server.count("Login/GameState.php"), 1);
    EXPECT_EQ(log.has("PHP CallBack Erorr"), GetParam().not_json);
    EXPECT_FALSE(log.has("완료 - null"));

    frames(60 * 3); // past the short pause
    // About three seconds have passed since opening with exactly two requests, so the screen waits
    // after a failure but for less than that.
    EXPECT_EQ(server.count("Login/GameState.php"), 2) << "asked again after a short wait, not at once";
    EXPECT_FALSE(view<core::Button>("LoginButton").interactable()) << "not until the state is known";

    // The server comes up: the screen recovers without a restart.
    server.replies.clear();
    frames(60 * 3);
    EXPECT_TRUE(data.Server_Sate);
    EXPECT_TRUE(view<core::Button>("LoginButton").interactable());
}

INSTANTIATE_TEST_SUITE_P(Replies, FailedStateRequests,
                         ::testing::Values(FailedReply{"Refused", refused, false},
                                           FailedReply{"ServerErrorPage", server_error, false},
                                           FailedReply{"NotJson", html_page, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFixture, APressClearsAStateRequestThatNeverEnds) {
    open_screen();
    frames(3);
    ASSERT_TRUE(view<core::Button>("LoginButton").interactable());
    server.answers.clear(); // from now on the state request stays open
    // Makes the screen ask for the state again, and with no answer scripted that request never
    // ends.
    data.Server_Sate = false;
    frames(3);
    // One request from opening the screen and the one that is now stuck.
    EXPECT_EQ(server.count("Login/GameState.php"), 2);
    EXPECT_TRUE(login->Is_Server_Sate);

    sign_in("kim@example.com", "pw");
    // The press clears the flag of the stuck request. While it is set the screen sends no further
    // one, so without the press it would wait for good.
    EXPECT_FALSE(login->Is_Server_Sate);
    frames(1);
    EXPECT_EQ(server.count("Login/GameState.php"), 3) << "a press asks again at once";
    EXPECT_EQ(server.count("Login/AppLogin.php"), 0);
    EXPECT_FALSE(busy);
}

TEST_F(LoginFixture, AFailedSignInCallSaysTryAgainAtOnce) {
    open_screen();
    pass_version_check();
    server.replies["Login/AppLogin.php"] = server_error;
    sign_in("kim@example.com", "pw");
    // Checked without running a frame: a failed call ends the attempt at once instead of through
    // the time limit.
    EXPECT_EQ(login->notice_text(), login_text::try_again.english);
    EXPECT_FALSE(login->AppLoginChecking);
    EXPECT_FALSE(busy);

    server.replies.clear();
    server.answers["Login/AppLogin.php"] = login_answer(-5);
    sign_in("kim@example.com", "pw");
    // The second attempt gets a normal refusal; reaching the server at all shows that the failure
    // left nothing locked.
    EXPECT_EQ(server.count("Login/AppLogin.php"), 2) << "the next press signs in again";
}

TEST_F(LoginFixture, PressingBeforeTheVersionIsKnownSaysTheServerCannotBeReached) {
    open_screen();
    // Without confirm_session the version question is never sent, so the version is unknown rather
    // than refused.
    frames(3); // connected, but the session is never confirmed
    sign_in("kim@example.com", "pw");
    EXPECT_EQ(login->panel_text(), "") << "no version-mismatch panel without a refusal";
    EXPECT_EQ(login->notice_text(), login_text::server_unreachable.english);
    EXPECT_FALSE(busy);
    EXPECT_EQ(server.count("Login/AppLogin.php"), 0);

    // The check goes on: once the server answers, signing in works.
    confirm_session();
    frames(3);
    server.deliver("VersionCheck", {{"Version", true}, {"UpdateVersion", ""}});
    frames(2);
    server.answers["Login/AppLogin.php"] = login_answer(-5);
    sign_in("kim@example.com", "pw");
    EXPECT_EQ(server.count("Login/AppLogin.php"), 1);
}

TEST_F(LoginFixture, AnUnansweredVersionCheckStartsOver) {
    open_screen();
    frames(3);
    confirm_session();
    frames(3);
    // Counts anew on each call from all the events sent so far, so the results only grow.
    auto version_checks = [this] {
        const auto names = server.emitted_names();
        return std::count(names.begin(), names.end(), "VersionCheck");
    };
    ASSERT_EQ(version_checks(), 1);
    const int closes = server.close_count;
    // Nine seconds without an answer must not repeat the question; the two seconds after that pass
    // the ten-second limit and close the connection.
    frames(9 * 10, 0.1);
    EXPECT_EQ(version_checks(), 1);
    frames(2 * 10, 0.1);
    EXPECT_GT(server.close_count, closes);
    confirm_session(); // the server confirms the new connection, as it does every one
    frames(3);
    EXPECT_EQ(version_checks(), 2) << "asked again after ten seconds without an answer";
}

TEST_F(LoginFixture, OnlyVersionAndMaintenancePanelsQuitOnOk) {
    open_screen();
    pass_version_check(false);
    view<core::Button>("DualLoginOK").click();
    EXPECT_EQ(device.quits, 1) << "the refused version's panel";

    // The version is still refused, so the press opens the mismatch panel again instead of signing
    // in.
    sign_in("kim@example.com", "pw");
    EXPECT_EQ(login->panel_kind(), LoginPanel::VersionMismatch);
    view<core::Button>("DualLoginOK").click();
    EXPECT_EQ(device.quits, 2) << "every version-mismatch panel quits";

    // Accepted on a later check; a later panel of another kind only closes.
    frames(60 * 3);
    server.deliver("VersionCheck", {{"Version", true}, {"UpdateVersion", ""}});
    frames(2);
    ASSERT_TRUE(data.Version_Check);
    server.answers["Login/AppLogin.php"] = login_answer(-10);
    sign_in("kim@example.com", "pw");
    ASSERT_EQ(login->panel_kind(), LoginPanel::AccountLocked);
    view<core::Button>("DualLoginOK").click();
    // Still 2: the locked account's panel uses the same button but only closes.
    EXPECT_EQ(device.quits, 2);
    EXPECT_EQ(login->panel_text(), "");
}

TEST_F(LoginFixture, EnterInThePasswordFieldSignsIn) {
    open_screen();
    pass_version_check();
    server.answers["Login/AppLogin.php"] = login_answer(-5);
    view<core::TextField>("InputID").set_text("kim@example.com");
    view<core::TextField>("InputPassword").set_text("pw");

    view<core::TextField>("InputID").set_focused(true);
    // The key stays down through both halves of the test, so the focus alone decides whether Enter
    // signs in.
    device.keys_down = {core::Key::Return};
    frames(1);
    EXPECT_EQ(server.count("Login/AppLogin.php"), 0) << "Enter in the ID field does not sign in";

    view<core::TextField>("InputID").set_focused(false);
    view<core::TextField>("InputPassword").set_focused(true);
    frames(1);
    EXPECT_EQ(server.count("Login/AppLogin.php"), 1);
    // After the key is released, three more frames must not repeat the sign-in.
    device.keys_down.clear();
    frames(3);
    EXPECT_EQ(server.count("Login/AppLogin.php"), 1);
}

TEST_F(LoginFixture, TheIdPlaceholderSaysTheAccountsAreEmailAddresses) {
    open_screen();
    EXPECT_EQ(view<core::TextField>("InputID").placeholder(), "E-mail");
}

} // namespace
} // namespace holdem::account

namespace holdem::account {
namespace {

// Returns a text instead of replacing the process, since a real replacement would end the test run
// itself.
struct NoLaunch final : ProcessLauncher {
    std::optional<std::string> replace_process(const std::filesystem::path&,
                                               const std::vector<std::string>&) override {
        return "not in a test";
    }
};

// Four refusals arrive in all, one from pass_version_check and three from the loop, yet the
// updater may be made and its question asked just once.
TEST_F(LoginFixture, ARefusedVersionStartsOneUpdatePerLoginScreen) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "login-update-root";
    // Clears what an interrupted earlier run may have left, since creating the link fails if it
    // already exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "versions/1.0.0");
    // The target is relative, so it is resolved from the link's own folder, `root`.
    std::filesystem::create_directory_symlink("versions/1.0.0", root / "current");
    NoLaunch launcher;
    std::vector<std::string> asked_for;
    int questions = 0;
    make_updater = [&](std::string server_version) {
        asked_for.push_back(server_version);
        return std::make_unique<ReleaseUpdater>(ReleaseUpdaterServices{
            .web = web,
            .installer =
                std::make_unique<RootInstaller>(*InstallRoot::at(root), launcher, std::vector<std::string>{}),
            .source = {"http://updates.test", "", "linux"},
            .server_version = server_version,
            .running_version = std::string(client_version()),
            .download_folder = root / "download",
            .panel = {.show_question = [&questions](std::string) -> std::optional<bool> {
                          ++questions;
                          // Gives no answer, neither yes nor no, so the update is still going on
                          // when the test looks at the screen.
                          return std::nullopt;
                      },
                      .hide_question = [] {},
                      .show_progress = {}},
            .translate = [](core::TranslationKey key) { return std::string(key.english); },
            .quit = [] {},
        });
    };
    open_screen();
    pass_version_check(false, "9.9.9");
    for (int refusal = 0; refusal < 3; ++refusal) {
        // Three seconds each time, so that the screen has asked again before the next refusal
        // comes.
        frames(60 * 3);
        server.deliver("VersionCheck", {{"Version", false}, {"UpdateVersion", "9.9.9"}});
        frames(2);
    }
    EXPECT_EQ(asked_for, std::vector<std::string>{"9.9.9"});
    EXPECT_EQ(questions, 1) << "the update's question, once";
    EXPECT_TRUE(login->updating());
    EXPECT_EQ(login->panel_text(), "") << "no mismatch panel while the update runs";
    std::filesystem::remove_all(root);
}

TEST_F(LoginFixture, WithoutAnUpdaterHereARefusedVersionOnlyShowsTheMismatchPanel) {
    int asked = 0;
    make_updater = [&asked](std::string) -> std::unique_ptr<ReleaseUpdater> {
        ++asked;
        // No updater means that the refusal has to be shown as a panel, unlike in the test above.
        return nullptr;
    };
    open_screen();
    pass_version_check(false);
    frames(60 * 3);
    server.deliver("VersionCheck", {{"Version", false}, {"UpdateVersion", ""}});
    frames(2);
    // The second refusal must not ask for an updater again, even though the first request gave
    // none.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(login->panel_kind(), LoginPanel::VersionMismatch);
}

} // namespace
} // namespace holdem::account
