/*
 * Runs the seat views on the four table scenes read from the asset folder instead of on a
 * hand-built tree. SetUp parses a scene, fills the context from the settings on its canvas and
 * attaches the views. One test then checks that each view found its node, and the other plays the
 * start of a hand and a raise to see that the timed sequences finish. The tests therefore fail
 * when a scene file and the names the views bind drift apart.
 */
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/scene_file.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_audio.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/present_components.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "client/table/seats/seat_views.h"
#include "client/table/table_components.h"

#include <gtest/gtest.h>

namespace holdem::table {
namespace {

// The name is both the scene's file name and the suffix of the test's name; seats is the number of
// opponent views expected.
struct TableScene {
    std::string name;
    int seats;
};

// The seat views on each table scene as it ships.
class SeatsOnTableScenes : public ::testing::TestWithParam<TableScene> {
protected:
    void SetUp() override {
        present::AssetBundleLoader::instance().set_source(&assets);
        present::SoundManager::instance().attach(&audio);
        // Both registrations come before parsing, so that the scene's own component types, such as
        // HoldemTableSettings, are known when the nodes are built.
        present::register_present_components();
        register_table_components();
        auto text = assets.read_text("scenes/" + GetParam().name + ".json");
        // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(text);
        auto parsed = core::parse_scene(*text);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The fixture takes over ownership of the nodes here; canvas is only a plain pointer into
        // this list.
        roots = std::move(parsed.roots);
        for (auto& root : roots)
            if (root->name() == "Canvas")
                canvas = root.get();
        ASSERT_NE(canvas, nullptr);
        const auto* settings = canvas->get<HoldemTableSettings>();
        ASSERT_NE(settings, nullptr);
        // Sprite names are looked up through the asset loader, so its source has to be set by now.
        take_scene_settings(context, *settings);
        context.chipPilePoint = find("chipPilePoint");
        context.throwingChipsParent = find("throwingChipsParent");
        context.dragCanvas = find("dragCanvas");
        auto* sounds = canvas->find_by_name("PlayerMatchSFXList");
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->get<PlayerMatchSFXList>(), nullptr);
        data.User_Name = "me";
        data.User_InGameChips = 5000;
        data.Room_Blind = 100;
        data.Room_BuyIn = 10000;
        // Attached only after the context has its nodes and sprites and the data its blind and
        // buy-in.
        seats = SeatViews::attach(
            *canvas, {loop, data, context, core::ref_of(*sounds->get<PlayerMatchSFXList>()), random, {}});
        loop.tick(1.0 / 60);
    }
    void TearDown() override {
        // The nodes are destroyed first, while sound and assets are still connected. After this,
        // canvas points to no living node.
        roots.clear();
        present::SoundManager::instance().attach(nullptr);
        present::AssetBundleLoader::instance().set_source(nullptr);
    }

    // An absent node gives an empty reference instead of a failure here; EverySeatBindsEveryView
    // then reports it.
    core::NodeRef find(std::string_view name) {
        core::Node* node = canvas->find_by_name(name);
        return node ? node->ref() : core::NodeRef{};
    }
    void run_for(double seconds) {
        // Rounding may add one frame, which does not matter to a test that only waits for
        // sequences to finish.
        for (double passed = 0; passed < seconds; passed += 1.0 / 60)
            loop.tick(1.0 / 60);
    }

    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::testing::FakeAudio audio{8};
    core::FrameLoop loop;
    core::GameData data;
    SeatContext context;
    core::Well512 random{11};
    std::vector<std::unique_ptr<core::Node>> roots;
    core::Node* canvas = nullptr;
    SeatViews seats;
};

TEST_P(SeatsOnTableScenes, EverySeatBindsEveryView) {
    // Fatal, because the views are of no use to the checks below without a local seat.
    ASSERT_NE(seats.player(), nullptr);
    EXPECT_EQ(seats.other_count(), GetParam().seats)
        << "one view per seat, the last at the local seat's place";
    const auto missing = seats.missing();
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
    EXPECT_TRUE(context.chipPilePoint && context.throwingChipsParent && context.dragCanvas);
    // Checks that the sprite paths taken from the settings name real files.
    for (const auto& sprite : {context.backCardSprite, context.turnSprites[0], context.turnSprites[1]})
        EXPECT_TRUE(assets.exists(sprite)) << sprite;
}

TEST_P(SeatsOnTableScenes, AHandStartAndAnActionPlayOnTheScene) {
    PlayerScript& me = *seats.player();
    me.InitParameter();
    me.Restart();
    // The amount equals Room_Blind, 100, which is why the name label is expected to read BB.
    auto blind = me.BlindMoneySetting(100, BlindKind::ByAmount);
    me.TableMoneyAction(100, 0, TableMoneyKind::Blind);
    me.CardSetting(Json{{"LCard", "S14"}, {"RCard", "H13"}});
    EXPECT_FALSE(me.handCard[0]->sprite().empty());

    // The seat's name and chips are put into the game data before OtherSet is called for that
    // seat.
    data.Other_Info[0] = {"alice", 3000};
    OtherPlayerScript& alice = *seats.other(0);
    alice.OtherSet(0, 1, 9);
    alice.information->set_active(true);
    alice.emtpyInfo->set_active(false);
    alice.Restart();
    EXPECT_EQ(alice.handCard[0]->sprite(), context.backCardSprite);
    alice.IsTimer = true;
    alice.StartTimer(13, 0);
    // Clearing the flag right after the start must stop the timer; the fill amount of 0 below
    // checks that.
    alice.IsTimer = false;
    // Alice had 3000 and raises by 400, so 2600 is passed as what she has left.
    auto action = alice.ShowAction(0, "RAISE", 400, 2600);
    EXPECT_TRUE(alice.myAction->enabled());
    run_for(3);
    EXPECT_FALSE(blind.running());
    EXPECT_FALSE(action.running()) << "the scene's action animation completes";
    EXPECT_EQ(me.nameLabel->text(), "<color=#FF5E00>BB</color>  100");
    EXPECT_EQ(alice.nameLabel->text(), "<color=#CDDC39>RAISE</color>  400");
    EXPECT_EQ(alice.moneyLabel->text(), "2,600");
    EXPECT_FALSE(alice.myAction->enabled());
    EXPECT_EQ(alice.timerImage->fill_amount(), 0);
    // A count of one also shows that nothing from the blind is left under this parent after 3
    // seconds.
    EXPECT_EQ(context.throwingChipsParent->child_count(), 1u) << "the raise's chips";
}

// GoogleTest needs unique test names without spaces or punctuation, which these scene names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Scenes, SeatsOnTableScenes,
                         ::testing::Values(TableScene{"H_Player_Match_6", 6},
                                           TableScene{"H_Player_Match_9", 9},
                                           TableScene{"V_Player_Match_6", 6},
                                           TableScene{"V_Player_Match_9", 9}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace holdem::table
