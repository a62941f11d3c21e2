/*
 * Checks how a card number turns into a face name, how the deck is drawn down, and which materials
 * a card gets. The fixture gives the CardInfo singleton a seeded random source and the asset
 * loader a source reading the repository's assets, and collects error log lines for the tests to
 * inspect. Both singletons outlive a test, so they are set up and cleared around each one.
 */
#include "client/core/assets.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/cards/card_info.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace holdem::present {
namespace {

class Cards : public ::testing::Test {
protected:
    Cards() {
        // Dropping the old instance first gives every test a full deck; the next instance() call
        // builds the one that receives this fixture's random source.
        CardInfo::destroy_instance();
        AssetBundleLoader::instance().set_source(&assets);
        CardInfo::instance().set_random(&random);
        set_log_sink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error)
                errors.emplace_back(line);
        });
    }
    ~Cards() override {
        // The sink captures this and the loader points at a member, so both are detached before
        // the members are destroyed.
        set_log_sink({});
        AssetBundleLoader::instance().set_source(nullptr);
        CardInfo::destroy_instance();
    }

    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::Well512 random{7};
    std::vector<std::string> errors;
};

TEST_F(Cards, FaceNames) {
    struct Case {
        int number;
        const char* shape;
        int rank;
        const char* name;
    };
    // The suit is number / 13 in the order S, D, H, C, and the rank is number % 13 + 2. For 34
    // that gives 2 and 8, so H and 10. Numbers outside 0 to 51 give no name and rank 0.
    for (const Case& c :
         {Case{0, "S", 2, "S2"}, Case{12, "S", 14, "S14"}, Case{13, "D", 2, "D2"}, Case{34, "H", 10, "H10"},
          Case{39, "C", 2, "C2"}, Case{51, "C", 14, "C14"}, Case{-1, "", 0, ""}, Case{52, "", 0, ""}}) {
        EXPECT_EQ(CardInfo::Shape(c.number), c.shape) << c.number;
        EXPECT_EQ(CardInfo::Number(c.number), c.rank) << c.number;
        EXPECT_EQ(CardInfo::face_name(c.number), c.name) << c.number;
    }
}

TEST_F(Cards, FiftyTwoDistinctDrawsThenMinusOneWithTheErrorLine) {
    auto& cards = CardInfo::instance();
    std::set<int> drawn;
    for (int i = 0; i < CardInfo::CardMax; ++i) {
        const int face = cards.SetCardNumber();
        ASSERT_GE(face, 0);
        ASSERT_LT(face, 52);
        EXPECT_TRUE(drawn.insert(face).second) << "face " << face << " drawn twice";
    }
    EXPECT_TRUE(std::is_sorted(cards.CDeck().begin(), cards.CDeck().end()));
    EXPECT_TRUE(errors.empty());
    // Drawing from a spent deck logs an error on each call, so two calls must leave exactly two
    // lines.
    EXPECT_EQ(cards.SetCardNumber(), -1);
    EXPECT_EQ(cards.SetCardNumber(), -1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "더이상 뽑을 카드가 없습니다.");
    EXPECT_EQ(cards.CDeck().size(), 52u) << "never emptied";
}

TEST_F(Cards, SetCardFillsTheThreeSlotsWithUnlitTextures) {
    std::vector<Material> materials;
    CardInfo::instance().SetCard(12, materials);
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0].name, "CardWhite");
    EXPECT_EQ(materials[1].name, "CardBack");
    EXPECT_EQ(materials[2].name, "S14");
    for (const auto& material : materials) {
        EXPECT_EQ(material.shader, "Unlit/Texture");
        EXPECT_TRUE(assets.exists(material.texture)) << material.texture;
    }
    EXPECT_EQ(CardInfo::instance().FS(), "S");
    EXPECT_EQ(CardInfo::instance().FN(), "14");
}

TEST_F(Cards, AFaceThatIsNoCardShowsTheBack) {
    // Already holds three slots, unlike the empty vector in the test above.
    std::vector<Material> materials(3);
    CardInfo::instance().SetCard(CardInfo::no_card, materials);
    EXPECT_EQ(materials[2].name, "CardBack");
    EXPECT_EQ(materials[2].texture, materials[1].texture);
    EXPECT_EQ(CardInfo::instance().FS(), "");
}

} // namespace
} // namespace holdem::present
