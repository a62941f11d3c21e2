/*
 * Builds a small scene tree with one betting panel, binds the panel to a recording host and lets
 * tests press its buttons and read back the result. PanelTable owns the frame loop, fake audio,
 * game data and host; the panel gets them through Bind, and what it writes lands in FakeHost's
 * fields. The raw component pointers lead into the tree under `table` and are valid only while the
 * fixture lives. The sound manager is shared by the whole process, so two of these fixtures must
 * not be alive at once.
 */
#pragma once

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_audio.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/betting/bet_panel_host.h"
#include "client/table/betting/betting_panel.h"
#include "client/table/betting/cap_notice.h"
#include "client/table/props/player_match_sfx_list.h"

#include <string>
#include <vector>

namespace holdem::table::testing {

// The controller's side, recording what the panels write and call.
class FakeHost : public BetPanelHost {
public:
    explicit FakeHost(core::FrameLoop& loop, core::NodeRef notice) : cap(loop, std::move(notice)) {}

    double MAX() const override { return max; }
    void SetChips(std::int64_t value) override { chips = value; }
    std::int64_t CurrentPotMoney() const override { return pot; }
    std::int64_t PrevChips() const override { return prev_chips; }
    bool BettingSliderSound() const override { return slider_sound; }
    void SetBettingSliderSound(bool played) override { slider_sound = played; }
    // Counts the call and passes it on to a real CapNotice, so a test can check the count while
    // the notice itself still runs.
    void NoticeOn() override {
        ++notices;
        cap.NoticeOn();
    }
    void SetPreActionTogglesShown(bool shown) override { toggles_shown = shown; }
    void OnClickActionButton(int button) override { clicks.push_back(button); }

    // -1 stands for a MAX that is not set.
    double max = -1;
    // The negative start value shows up in a check for chips >= 0 as long as nothing has been
    // written.
    std::int64_t chips = -12345; // written by every input
    std::int64_t pot = 0;
    std::int64_t prev_chips = 0;
    bool slider_sound = false;
    int notices = 0;
    bool toggles_shown = false;
    std::vector<int> clicks;
    CapNotice cap;
};

// A table with one bet panel as the scenes lay it out, its cap notice and the table's sounds.
class PanelTable {
public:
    static constexpr int chip_stacks = 5;

    PanelTable() {
        present::SoundManager::instance().attach(&audio);
        core::Node& notice_node = table.add_child("Notice");
        notice_node.set_active(false);
        notice = notice_node.ref();
        // Made here and not in the member list, because it needs the reference to a notice node
        // that exists only from this point on.
        host = std::make_unique<FakeHost>(loop, notice);
        sounds = &table.add_child("PlayerMatchSFXList").add<PlayerMatchSFXList>();

        core::Node& root = table.add_child("bettingPanel");
        core::Node& slider_panel = root.add_child("sliderPanel");
        auto& slider_node = slider_panel.add_child("bettingSlider");
        slider = &slider_node.add<core::Slider>();
        slider->set_whole_numbers(true);
        slider_node.add_child("newMovingHandle");
        slider_label = &slider_panel.add_child("betMoneyText_Slider").add<core::Label>();
        core::Node& keypad_panel = root.add_child("keypadPanel");
        keypad_label = &keypad_panel.add_child("betMoneyText_Keypad").add<core::Label>();
        // The keypad keys are numbered from 1, while the chip stacks below count from 0.
        for (int key = 1; key <= 14; ++key)
            keypad_panel.add_child("keypadKey_" + std::to_string(key)).add<core::Button>();
        core::Node& quick = root.add_child("quickSetButtonParent");
        for (const char* name : {"quickSetButton_1", "quickSetButton_2", "quickSetButton_3",
                                 "quickSetButton_4", "quickSetButton_5", "quickSetButton_Max"})
            quick.add_child(name).add<core::Button>();
        root.add_child("sliderModeButton").add<core::Button>();
        root.add_child("keypadModeButton").add<core::Button>();
        core::Node& confirm_node = root.add_child("betOrRaiseButton");
        confirm = &confirm_node.add<core::Button>();
        confirm_node.add_child("betOrRaiseText").add<core::Label>();
        for (int k = 0; k < chip_stacks; ++k)
            root.add_child("bettingObjects_" + std::to_string(k)).add<core::Image>();
        root.set_active(false);
        panel = &root.add<BettingPanel>();
        // Bind runs last, when the named children are all in place. The strings it returns are
        // kept so that a test can inspect them.
        missing = panel->Bind(data, *host, core::ref_of(*sounds));
    }
    // `audio` is a member and dies with the fixture, so the sound manager must let go of it first.
    ~PanelTable() { present::SoundManager::instance().attach(nullptr); }

    // The values a bet-or-raise press leaves: the panel open with its maximum and minimum.
    void open(std::int64_t max_bet, std::int64_t min_bet) {
        // Open comes first, so that the two limits stand whatever opening the panel did to them.
        panel->Open();
        panel->SetMaxBetValue(max_bet);
        panel->MinBetValue = min_bet;
    }

    void press(const std::string& button) {
        // Neither lookup is checked for null, so the name must belong to a node under the panel
        // that carries a Button.
        panel->node().find_by_name(button)->get<core::Button>()->click();
    }

    // A sound may land on any of the effects, so the plays are added up over all whose current
    // clip is BettingChips.
    int betting_chips_sounds() {
        int plays = 0;
        for (std::size_t k = 0; k < audio.effect_count(); ++k)
            if (audio.fake_effect(k).clip().name == "BettingChips")
                plays += audio.fake_effect(k).plays;
        return plays;
    }

    int stacks_shown() const {
        int shown = 0;
        for (int k = 0; k < chip_stacks; ++k)
            shown += panel->node().find_by_name("bettingObjects_" + std::to_string(k))->active_self() ? 1 : 0;
        return shown;
    }

    // Members are destroyed in reverse order, so the loop declared first outlives the host, whose
    // CapNotice was given a reference to it.
    core::FrameLoop loop;
    core::testing::FakeAudio audio{4};
    core::GameData data;
    core::Node table{"Canvas"};
    core::NodeRef notice;
    std::unique_ptr<FakeHost> host;
    PlayerMatchSFXList* sounds = nullptr;
    core::Slider* slider = nullptr;
    core::Label* slider_label = nullptr;
    core::Label* keypad_label = nullptr;
    core::Button* confirm = nullptr;
    BettingPanel* panel = nullptr;
    std::vector<std::string> missing;
};

} // namespace holdem::table::testing
