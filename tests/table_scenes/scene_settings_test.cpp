/*
 * Checks that table components survive a trip from JSON to a node and back. Each test wraps
 * component JSON in a small node, parses it, reads the typed component from the node, then writes
 * the node out and compares the result with the JSON it came from. The component types have to be
 * registered before parsing, so each path through the tests does that first.
 */
#include "client/core/scene/scene_file.h"
#include "client/table/scene_settings.h"
#include "client/table/table_components.h"

#include <gtest/gtest.h>

namespace holdem::table {
namespace {

using Json = nlohmann::ordered_json;

// Setting the type here lets callers pass only the members under test. JSON that was written out
// earlier already has a type, which is simply overwritten in place.
core::TemplateFileResult canvas_with(Json settings) {
    register_table_components();
    settings["type"] = "HoldemTableSettings";
    return core::node_from_json(Json{{"name", "Canvas"}, {"components", Json::array({settings})}});
}

TEST(HoldemTableSettings, ReadsWhatItWritesAndKeepsDefaultsForWhatIsMissingOrMistyped) {
    // The ninth action picture lies past index 7, the last one read below; the load has to succeed
    // despite it.
    auto full = canvas_with({{"cardOpenSpeed", 5.5},
                             {"objectMoveSpeed", 3},
                             {"bettingTime", 8},
                             {"IsTableChipTrans", true},
                             {"backCardSprite", "GamePlaying/CardBack"},
                             {"actionSprite", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "extra"}},
                             {"turnSprites", {"t0", "t1"}}});
    ASSERT_TRUE(full.ok()) << full.error;
    const auto* settings = full.root->get<HoldemTableSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->cardOpenSpeed, 5.5);
    EXPECT_EQ(settings->objectMoveSpeed, 3);
    EXPECT_EQ(settings->bettingTime, 8);
    EXPECT_TRUE(settings->IsTableChipTrans);
    EXPECT_EQ(settings->backCardSprite, "GamePlaying/CardBack");
    EXPECT_EQ(settings->actionSprite[7], "a7");
    EXPECT_EQ(settings->turnSprites[1], "t1");

    const Json written = core::node_to_json(*full.root)["components"][0];
    auto again = canvas_with(written);
    ASSERT_TRUE(again.ok()) << again.error;
    // ordered_json compares members in sequence, so this also requires the same member order both
    // times.
    EXPECT_EQ(core::node_to_json(*again.root)["components"][0], written);

    // Wrong types must not fail the load: text for a number, 1 for a bool and 7 for a picture name
    // each leave that value at its default, while the valid "a0" beside the 7 is kept.
    auto partial =
        canvas_with({{"cardOpenSpeed", "fast"}, {"actionSprite", {"a0", 7}}, {"IsTableChipTrans", 1}});
    ASSERT_TRUE(partial.ok()) << partial.error;
    const auto* defaults = partial.root->get<HoldemTableSettings>();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->cardOpenSpeed, HoldemTableSettings{}.cardOpenSpeed);
    EXPECT_FALSE(defaults->IsTableChipTrans);
    EXPECT_EQ(defaults->actionSprite[0], "a0");
    EXPECT_EQ(defaults->actionSprite[1], "");
}

TEST(ActionPanelSprites, ReadsWhatItWrites) {
    register_table_components();
    const Json written = {{"type", "ActionPanelSprites"},
                          {"actionSpriteFalse", {"f0", "f1", "f2"}},
                          {"actionSpriteTrue", {"t0", "t1", "t2"}},
                          {"actionSpriteCall", "call"},
                          {"actionSpriteRaise", "raise"}};
    auto node = core::node_from_json(Json{{"name", "actionPanel"}, {"components", Json::array({written})}});
    ASSERT_TRUE(node.ok()) << node.error;
    const auto* pictures = node.root->get<ActionPanelPictures>();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->sprites.actionSpriteFalse[2], "f2");
    EXPECT_EQ(pictures->sprites.actionSpriteTrue[0], "t0");
    EXPECT_EQ(pictures->sprites.actionSpriteRaise, "raise");
    Json again = core::node_to_json(*node.root)["components"][0];
    Json expected = written;
    // The order of members counts in this comparison, so the type is dropped from both sides and
    // its place among the others does not matter.
    again.erase("type");
    expected.erase("type");
    EXPECT_EQ(again, expected);
}

} // namespace
} // namespace holdem::table
