// The emoticon and speech picker on the shipped table scenes, and the bubbles the server's echo
// shows on the sender's seat.
#include "client/core/scene/escape_rich_text.h"
#include "client/table/bubbles/emoticon_button.h"
#include "client/table/bubbles/emoticon_button_action.h"
#include "client/table/controller/built_hooks.h"
#include "common/emoticons.h"
#include "tests/table_screen/table_fixture.h"

#include <cmath>

namespace holdem::table::testing {
namespace {

struct Bubbles : TableFixture {
    // The shipped 6-seat scene with the hooks the client runs, seated at `seat`.
    HoldemMainScript& open_built(int seat = 0, std::string scene = "H_Player_Match_6") {
        // The room data is in place before the scene loads and the table opens on it. With six
        // seats, 0 to 5 are players and 6 is a watcher.
        data.Room_MaxMember = 6;
        data.Room_Index = seat;
        data.Room_ID = "Free6.1";
        core::Scene* loaded = scenes.load_scene(scene);
        EXPECT_NE(loaded, nullptr);
        table = &open_table_screen(*loaded, services(built_table_hooks()));
        frames();
        return *table;
    }
    EmoticonButtonAction& picker() {
        EXPECT_NE(table->emoticonButtonAction, nullptr);
        return *table->emoticonButtonAction;
    }
    bool panel_open() { return picker().emoticonPanel->active_self(); }
    // Searches from the newest message back and gives null when none has that name. The pointer
    // leads into the server's record, so read it before that record is cleared or grows.
    const Json* last_sent(std::string_view name) const {
        for (auto e = server.emitted.rbegin(); e != server.emitted.rend(); ++e)
            if (e->event == name)
                return &e->payload;
        return nullptr;
    }
    // Plays the server's echo. The seat is the server's number, not a view index; tests find the
    // matching view through Client_Index.
    void emoticon_from(int seat, std::string name) {
        deliver("EMOTICON", Json{{"Index", seat}, {"EmoticonName", std::move(name)}});
    }
    void speech_from(int seat, std::string phrase) {
        deliver("SPEECH", Json{{"Index", seat}, {"Speeching", std::move(phrase)}});
    }
};

TEST_F(Bubbles, ThePickerOnEveryShippedSceneCarriesEveryEmoticonAndPhrase) {
    for (const char* scene :
         {"H_Player_Match_6", "H_Player_Match_9", "V_Player_Match_6", "V_Player_Match_9"}) {
        SCOPED_TRACE(scene);
        open_built(0, scene);
        // The sizes are asserted first because the loops below index the buttons by the shared
        // lists' positions. Order matters too, since a click is sent by its position.
        ASSERT_EQ(picker().emoticonButtons.size(), emoticon_names.size());
        ASSERT_EQ(picker().speechButtons.size(), speech_phrases.size());
        for (std::size_t k = 0; k < emoticon_names.size(); ++k)
            EXPECT_EQ(picker().emoticonButtons[k]->ButtonValue(), emoticon_names[k]);
        for (std::size_t k = 0; k < speech_phrases.size(); ++k)
            EXPECT_EQ(picker().speechButtons[k]->ButtonValue(), speech_phrases[k]);
        EXPECT_FALSE(panel_open());
    }
}

// Opening starts on the emoticon tab. The chosen tab is made unclickable and the other clickable,
// so exactly one list is showing at a time.
TEST_F(Bubbles, TheOpenButtonTogglesThePanelAndTheTabsSwitchTheirLists) {
    open_built();
    ASSERT_TRUE(picker().openEmoticonPanelButton->click());
    EXPECT_TRUE(panel_open());
    EXPECT_TRUE(picker().emoticonListPanel->active_self());
    EXPECT_FALSE(picker().speechListPanel->active_self());
    EXPECT_FALSE(picker().emoticonListButton->interactable()) << "the chosen tab";

    ASSERT_TRUE(picker().speechListButton->click());
    EXPECT_FALSE(picker().emoticonListPanel->active_self());
    EXPECT_TRUE(picker().speechListPanel->active_self());
    EXPECT_FALSE(picker().speechListButton->interactable());
    EXPECT_TRUE(picker().emoticonListButton->interactable());
    // The chosen tab is white with black text and the other the reverse; image and label must
    // change together or the caption would vanish into its background.
    const core::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    EXPECT_EQ(picker().speechListButton->node().get<core::Image>()->color(), white);
    EXPECT_EQ(picker().speechListButtonText->color(), black);
    EXPECT_EQ(picker().emoticonListButton->node().get<core::Image>()->color(), black);
    EXPECT_EQ(picker().emoticonListButtonText->color(), white);
    ASSERT_TRUE(picker().emoticonListButton->click());
    EXPECT_TRUE(picker().emoticonListPanel->active_self());
    EXPECT_FALSE(picker().speechListPanel->active_self());

    picker().openEmoticonPanelButton->click();
    EXPECT_FALSE(panel_open());
}

TEST_F(Bubbles, AChoiceIsSentAndShowsNothingUntilTheServersEcho) {
    // A seat other than 0 proves that the message carries the real seat number and that the echo
    // is mapped back to the local view.
    open_built(2);
    picker().OnOpenEmoticonPanelButtonClick();
    ASSERT_TRUE(picker().emoticonButtons[3]->node().get<core::Button>()->click());
    // The panel closes on the click itself, without waiting for the server.
    EXPECT_FALSE(panel_open());
    settle();
    const Json* sent = last_sent("EMOTICON");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(json_text(*sent, "EmoticonName"), emoticon_names[3]);
    EXPECT_EQ(json_int(*sent, "Index"), 2);
    EXPECT_FALSE(local().emoticonBubble->active_self()) << "nothing before the echo";

    emoticon_from(2, std::string(emoticon_names[3]));
    EXPECT_TRUE(local().emoticonBubble->active_self()) << "the local seat number shows on the local seat";
    EXPECT_EQ(local().emoticonImage->sprite(),
              "spritebundle/emoticon/" + std::string(emoticon_names[3]) + ".png");
}

// The block is kept per kind: a showing emoticon stops another emoticon but lets a phrase through.
// The panel closes even when nothing is sent.
TEST_F(Bubbles, TheOwnShowingBubbleBlocksASendOfItsKindOnlyAndThePickerClosesEitherWay) {
    open_built(0);
    emoticon_from(0, "Smile");
    clear_sent();
    picker().OnOpenEmoticonPanelButtonClick();
    picker().OnEmoticonButtonClick(1);
    EXPECT_FALSE(panel_open());
    settle();
    EXPECT_EQ(count_sent("EMOTICON"), 0);

    picker().OnOpenEmoticonPanelButtonClick();
    picker().OnSpeechButtonClick(0);
    EXPECT_FALSE(panel_open());
    settle();
    ASSERT_NE(last_sent("SPEECH"), nullptr) << "a showing emoticon does not block a phrase";
    EXPECT_EQ(json_text(*last_sent("SPEECH"), "Speeching"), speech_phrases[0]);

    // Two seconds outlast a bubble's life of about 1.7, so the block has lifted by itself. The
    // count of 1 below is this send alone, as the earlier click sent nothing.
    run_for(2);
    EXPECT_FALSE(local().emoticonBubble->active_self());
    picker().OnEmoticonButtonClick(1);
    settle();
    EXPECT_EQ(count_sent("EMOTICON"), 1) << "sent again once the bubble has gone";
}

TEST_F(Bubbles, AWatcherCannotOpenThePicker) {
    // Seat 6 is past the last of the six seats, which makes the local user a watcher; the button
    // then refuses the click.
    open_built(6);
    EXPECT_FALSE(picker().openEmoticonPanelButton->click());
    EXPECT_FALSE(panel_open());
}

TEST_F(Bubbles, AnArrivalOnAShowingBubbleIsDroppedAndTheKindsAreIndependent) {
    open_built(0);
    const int seat = 3;
    OtherPlayerScript& sender = view(table->custom().Client_Index(seat));
    emoticon_from(seat, "Clap");
    // Half a second is well inside the bubble's life, so "Angry" arrives while "Clap" still shows
    // and must not replace it.
    run_for(0.5);
    emoticon_from(seat, "Angry");
    EXPECT_EQ(sender.emoticonImage->sprite(), "spritebundle/emoticon/Clap.png");
    speech_from(seat, "Nice hand!");
    EXPECT_TRUE(sender.speechBubble->active_self());
    EXPECT_TRUE(sender.emoticonBubble->active_self());
    EXPECT_EQ(sender.speechText->text(), "Nice hand!");
}

TEST_F(Bubbles, ASeatOutsideTheTableShowsNothing) {
    open_built(0);
    // One below the first seat, one past the last, and one far beyond: none may be mapped to a
    // view.
    for (int seat : {-1, 6, 99}) {
        emoticon_from(seat, "Smile");
        speech_from(seat, "Bye!");
    }
    EXPECT_FALSE(local().emoticonBubble->active_self());
    for (int k = 0; table->opponent(k); ++k) {
        EXPECT_FALSE(view(k).emoticonBubble->active_self()) << k;
        EXPECT_FALSE(view(k).speechBubble->active_self()) << k;
    }
}

// Another player's phrase is shown as written: label markup in it stays text.
TEST_F(Bubbles, SpeechIsPlainTextNeverLabelMarkup) {
    open_built(0);
    const std::string phrase = "<color=#ff0000><size=200>I win</size></color>";
    speech_from(1, phrase);
    const auto& label = *view(table->custom().Client_Index(1)).speechText;
    // The first check makes sure that escaping really alters this phrase; without it the second
    // could pass on text that needed no escaping.
    EXPECT_NE(label.text(), phrase);
    EXPECT_EQ(label.text(), core::escape_rich_text(phrase));
}

// The parameter is the frame rate in frames per second.
struct BubbleTiming : Bubbles, ::testing::WithParamInterface<double> {};

TEST_P(BubbleTiming, GrowsInATenthHoldsAndIsGoneAfterAboutOnePointSevenSeconds) {
    const double fps = GetParam();
    const double dt = 1.0 / fps;
    open_built(0);
    core::Node& bubble = *view(table->custom().Client_Index(4)).speechBubble;
    speech_from(4, "Hello!");
    int frames_shown = 0;
    int frames_to_full = -1;
    // The cap of ten seconds' worth of frames ends the loop if the bubble never hides; the
    // duration check then fails instead of the test hanging.
    while (bubble.active_self() && frames_shown < 10 * static_cast<int>(fps)) {
        loop.tick(dt);
        ++frames_shown;
        // Keeps only the first frame at full size. If that is never reached the value stays -1,
        // which gives a negative time and fails the check below.
        if (frames_to_full < 0 && bubble.scale() == core::Vec3{1, 1, 1})
            frames_to_full = frames_shown;
    }
    // The tolerance is in frames because a change shows only on a tick. At 30 frames per second a
    // tenth is 3 frames, give or take 2, and 1.7 seconds is 51, give or take 3.
    EXPECT_NEAR(frames_to_full * dt, 0.1, 2 * dt);
    EXPECT_NEAR(frames_shown * dt, 1.7, 3 * dt);
    EXPECT_EQ(bubble.scale(), (core::Vec3{0, 0, 0}));
}

// A low and a high rate together show that the animation follows elapsed time and not the number
// of frames.
INSTANTIATE_TEST_SUITE_P(FrameRates, BubbleTiming, ::testing::Values(30.0, 144.0));

} // namespace
} // namespace holdem::table::testing
