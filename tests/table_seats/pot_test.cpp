/*
 * Checks the pot display: the counter that runs a label up to a new amount, and the chip pile
 * whose artwork follows the pot's share of the buy-in. The counter advances with the frame loop,
 * so tests call POTMoneyAction and then tick until its handle stops running. CurrentPotMoney holds
 * the target as soon as the call returns, while the label lags behind. The pile reacts within its
 * own call, but a replaced pile leaves the node tree only at a later tick.
 */
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/pot/chip_pile.h"
#include "client/table/pot/pot_counter.h"

#include <gtest/gtest.h>

namespace holdem::table {
namespace {

class Pot : public ::testing::Test {
protected:
    Pot() {
        present::AssetBundleLoader::instance().set_source(&assets);
        badge = &table.add_child("potBadge");
        counter.POTTableMoneyUI = core::ref_of(badge->add_child("POTTableMoneyUI").add<core::Label>());
        pile.chipPilePoint = table.add_child("chipPilePoint").ref();
        data.Room_BuyIn = 10000;
        // One frame has to pass before any count starts, because POTMoneyAction takes its first
        // step inside the call, sized by the latest frame time.
        loop.tick(1.0 / 60);
    }
    // The loader is a singleton that outlives the test, so its pointer to assets is cleared before
    // that member is destroyed.
    ~Pot() override { present::AssetBundleLoader::instance().set_source(nullptr); }

    std::string shown() const { return counter.POTTableMoneyUI->text(); }
    // The piles under the point that are not going.
    std::vector<std::string> piles() const {
        std::vector<std::string> names;
        // A removed pile stays among the children until the next tick, so those marked for
        // destruction are skipped.
        for (core::Node* child : pile.chipPilePoint->children())
            if (!child->destroy_pending())
                names.push_back(child->name());
        return names;
    }

    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::FrameLoop loop;
    core::GameData data;
    core::Node table{"Canvas"};
    core::Node* badge = nullptr;
    PotCounter counter{loop};
    ChipPile pile{data};
};

struct PotCount {
    std::int64_t from;
    std::int64_t target;
    double fps;
    std::string first; // after the frame of the call
};

class PotAtAnyFrameRate : public Pot, public ::testing::WithParamInterface<PotCount> {};

TEST_P(PotAtAnyFrameRate, EndsExactlyOnTheTarget) {
    const PotCount count = GetParam();
    counter.CurrentPotMoney = count.from;
    // Sets the frame time that the first step inside the next call will use; without it that step
    // would be sized for 60 fps.
    loop.tick(1.0 / count.fps);
    auto counting = counter.POTMoneyAction(count.target);
    EXPECT_EQ(counter.CurrentPotMoney, count.target);
    EXPECT_EQ(shown(), count.first);
    // A long count covers only its last 200: the first 100 at 3000 a second, the last 100 at 2000,
    // together about 0.083 s.
    const double ideal = 100.0 / 3000 + 100.0 / 2000;
    int frames = 0;
    while (counting.running() && frames < 1'000'000) {
        loop.tick(1.0 / count.fps);
        ++frames;
    }
    EXPECT_EQ(shown(), core::N0(count.target));
    EXPECT_LE(frames / count.fps, ideal + 2 / count.fps) << "keeps its speed at " << count.fps << " fps";
}

// The first step at 60 fps is 3000 / 60 = 50, so 0 shows 50. From 1,200 the remainder is under 100
// and the slower rate applies: 2000 / 60 = 33.3, shown as 1,233. At 2 fps the step would be 1,500
// and is cut off at the target.
INSTANTIATE_TEST_SUITE_P(Rates, PotAtAnyFrameRate,
                         ::testing::Values(
                             // 1,000 to 1,250 starts at 1,050: 50 in the first frame at 60 fps.
                             PotCount{1000, 1250, 60, "1,100"}, PotCount{1000, 1250, 10000, "1,050"},
                             PotCount{1000, 1250, 3000, "1,051"}, PotCount{1000, 1250, 2, "1,250"},
                             PotCount{0, 200, 60, "50"}, PotCount{1200, 1250, 60, "1,233"}));

TEST_F(Pot, AskedToGoDownThePotStays) {
    counter.CurrentPotMoney = 1000;
    counter.POTTableMoneyUI->set_text("1,000");
    EXPECT_FALSE(counter.POTMoneyAction(800).running());
    EXPECT_FALSE(counter.POTMoneyAction(1000).running());
    EXPECT_FALSE(counter.POTMoneyAction(0).running());
    loop.tick(1.0 / 60);
    EXPECT_EQ(counter.CurrentPotMoney, 1000);
    EXPECT_EQ(shown(), "1,000");
}

// The second count starts at 900 - 200 = 700, not where the first one stood, and its first step of
// 50 gives 750.
TEST_F(Pot, ANewPotTakesOverTheRunningCount) {
    auto first = counter.POTMoneyAction(300);
    auto second = counter.POTMoneyAction(900);
    EXPECT_FALSE(first.running());
    EXPECT_EQ(shown(), "750") << "from 700";
    for (int k = 0; k < 20; ++k)
        loop.tick(1.0 / 60);
    EXPECT_EQ(shown(), "900");
}

TEST_F(Pot, ResetEmptiesThePot) {
    counter.POTMoneyAction(900);
    counter.Reset();
    // A count still running after Reset would write its amount over the 0 in this frame.
    loop.tick(1.0 / 60);
    EXPECT_EQ(counter.CurrentPotMoney, 0);
    EXPECT_EQ(shown(), "0");
    EXPECT_FALSE(badge->active_self());
}

TEST_F(Pot, ThePileShowsTheArtworkOfThePotsShare) {
    pile.TableChipTrans(500); // 5 % of the buy-in
    EXPECT_EQ(piles(), std::vector<std::string>{"chip_10"});
    core::Node* first = pile.chipPilePoint->child(0);
    EXPECT_EQ(first->position(), core::Vec3{});
    pile.TableChipTrans(900);
    EXPECT_EQ(pile.chipPilePoint->child(0), first) << "the same artwork stays";
    pile.TableChipTrans(15000);
    EXPECT_EQ(piles(), std::vector<std::string>{"chip_150+"});
    // 14000 is 140 % of the buy-in. "chip_150" is contained in "chip_150+", so names must be
    // compared whole or the old pile would stay.
    pile.TableChipTrans(14000);
    EXPECT_EQ(piles(), std::vector<std::string>{"chip_150"})
        << "a name within the present one is another pile";
    loop.tick(1.0 / 60);
    EXPECT_EQ(pile.chipPilePoint->child_count(), 1u);
}

TEST_F(Pot, APileForNothingRemovesThePileAndMakesNone) {
    pile.TableChipTrans(5000);
    pile.TableChipTrans(0);
    EXPECT_TRUE(piles().empty());
    loop.tick(1.0 / 60);
    EXPECT_EQ(pile.chipPilePoint->child_count(), 0u);
}

} // namespace
} // namespace holdem::table
