/*
 * Turns scene and template text into node trees and checks them field by field, then writes scenes
 * back to text and compares. The first two tests share one sample text, and the parsed roots are
 * moved into a Scene before nodes are looked up by path or written out. Further tests cover
 * refused input, a component kind registered by the caller, and asset sources backed by a real
 * folder or by memory. Where parsing or loading may log, a silent log sink is set just before the
 * call and cleared just after it.
 */
#include "client/core/assets.h"
#include "client/core/scene/components/animator.h"
#include "client/core/scene/components/audio_listener.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_file.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace holdem::core {
namespace {

// Some values reveal lost precision: 16777217 is 2^24 + 1, the first whole number a 32-bit float
// cannot hold, and 123456789012 does not fit a 32-bit integer. The last child names a component
// type that no reader knows.
constexpr const char* lobby_text = R"({
  "scene": "H_Lobby",
  "roots": [
    {"name": "Main Camera", "components": [{"type": "AudioListener", "muted": false}]},
    {"name": "Canvas", "size": [1920, 1080], "children": [
      {"name": "Money", "position": [10, -20], "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
       "scale": [2, 2], "rotation": [0, 0, 90], "color": "#FF000080", "active": false,
       "components": [{"type": "Label", "text": "<color=#FFFF00>1,000</color>", "font_size": 32,
                       "alignment": "MiddleLeft"}]},
      {"name": "Timer", "components": [{"type": "Image", "sprite": "Timer_Ring", "image_type": "Filled",
                                         "fill_method": "Radial360", "fill_amount": 0.25, "fill_clockwise": false}]},
      {"name": "Bet", "components": [{"type": "Slider", "min": 0, "max": 123456789012, "value": 16777217,
                                       "whole_numbers": true}, {"type": "Button", "interactable": false}]},
      {"name": "Pin", "components": [{"type": "TextField", "content": "Password", "character_limit": 4,
                                       "placeholder_color": "#FFFFFFC8"}]},
      {"name": "Sort", "components": [{"type": "Dropdown", "options": ["Blind", "Players"], "value": 1}]},
      {"name": "List", "components": [{"type": "ScrollView", "content": "Viewport/Content"}],
       "children": [{"name": "Viewport", "children": [{"name": "Content"}]}]},
      {"name": "Dealer", "components": [{"type": "SkeletalAnimation", "skeleton": "dealer",
                                          "clips": [{"name": "idle", "duration": 2}], "animation": "idle", "loop": true}]},
      {"name": "Face", "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Win", "loop": false}],
                                        "transitions": [{"to": "Win", "condition": "Trigger", "parameter": "win"}]}]},
      {"name": "Extra", "components": [{"type": "SomethingElse", "x": 1}]}
    ]}
  ]
})";

TEST(SceneFile, ReadsNodesLayoutAndEveryComponentKind) {
    // The sink drops whatever parsing logs. It is replaced again right after the parse, so
    // messages from the rest of the test are not swallowed.
    set_log_sink([](LogLevel, std::string_view) {});
    auto parsed = parse_scene(lobby_text);
    set_log_sink(nullptr);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    Scene scene("H_Lobby", 2);
    // Each root is moved into the scene, which owns it from here on. The entries left in
    // parsed.roots must not be used afterwards.
    for (auto& root : parsed.roots)
        scene.add_root(std::move(root));

    Node* money = scene.find("Canvas/Money");
    ASSERT_NE(money, nullptr);
    EXPECT_FALSE(money->active_self());
    // The text gives two numbers for position and scale. The missing z becomes 0 for a position
    // but 1 for a scale, so a flat scale does not collapse depth.
    EXPECT_EQ(money->position(), (Vec3{10, -20, 0}));
    EXPECT_EQ(money->anchor_min(), (Vec2{0, 1}));
    EXPECT_EQ(money->pivot(), (Vec2{0, 1}));
    EXPECT_EQ(money->scale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(money->rotation().z, 90);
    // The last two hex digits of #FF000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    // The tolerance allows for rounding in the division.
    EXPECT_NEAR(money->color().a, 128 / 255.0, 1e-9);
    // plain_text() leaves out the color tags, so only the characters between them remain.
    EXPECT_EQ(money->get<Label>()->plain_text(), "1,000");
    EXPECT_EQ(money->get<Label>()->alignment(), TextAlignment::MiddleLeft);

    auto* timer = scene.find("Canvas/Timer")->get<Image>();
    EXPECT_EQ(timer->sprite(), "Timer_Ring");
    EXPECT_EQ(timer->type(), ImageType::Filled);
    EXPECT_EQ(timer->fill_amount(), 0.25);
    EXPECT_FALSE(timer->fill_clockwise());

    // An exact comparison is intended: a slider that kept its value as a 32-bit float would give
    // 16777216 here.
    EXPECT_EQ(scene.find("Canvas/Bet")->get<Slider>()->value(), 16777217.0);
    EXPECT_FALSE(scene.find("Canvas/Bet")->get<Button>()->interactable());
    // Masking is not a key in the text; it follows from the content kind "Password".
    EXPECT_TRUE(scene.find("Canvas/Pin")->get<TextField>()->masked());
    // Alpha C8 is 12 * 16 + 8 = 200, and FF in the other channels gives 1.
    EXPECT_EQ(scene.find("Canvas/Pin")->get<TextField>()->placeholder_color(), (Color{1, 1, 1, 200.0 / 255}));
    // The dropdown value is a zero-based index, so 1 selects the second option.
    EXPECT_EQ(scene.find("Canvas/Sort")->get<Dropdown>()->caption(), "Players");
    // The content path is relative to the node that holds the ScrollView. In the text the
    // component comes before the children it points to, so the link can only be resolved once
    // those children exist.
    EXPECT_EQ(scene.find("Canvas/List")->get<ScrollView>()->content(),
              scene.find("Canvas/List/Viewport/Content"));
    EXPECT_EQ(scene.find("Canvas/Dealer")->get<SkeletalAnimation>()->current_clip(), "idle");
    // No start state is named, so the first one listed is current. The "win" trigger was never
    // set, so the transition has not fired.
    EXPECT_EQ(scene.find("Canvas/Face")->get<Animator>()->current_state(), "Idle");
    EXPECT_TRUE(scene.find("Canvas/Extra")->components().empty()) << "unknown kinds are skipped";
    EXPECT_NE(scene.find_component<AudioListener>(), nullptr);
}

TEST(SceneFile, WrittenSceneReadsBackTheSame) {
    set_log_sink([](LogLevel, std::string_view) {});
    auto parsed = parse_scene(lobby_text);
    set_log_sink(nullptr);
    ASSERT_TRUE(parsed.ok());
    Scene scene("H_Lobby", 2);
    for (auto& root : parsed.roots)
        scene.add_root(std::move(root));
    // The comparison is between two written texts, not with the sample, because writing may lay
    // the text out differently and the unknown component was dropped while reading.
    const std::string written = scene_to_text(scene);
    auto again = parse_scene(written);
    ASSERT_TRUE(again.ok()) << again.error;
    Scene copy("H_Lobby", 2);
    for (auto& root : again.roots)
        copy.add_root(std::move(root));
    EXPECT_EQ(scene_to_text(copy), written);
}

TEST(SceneFile, MalformedFilesAreRefusedWithAReason) {
    // The second field is a fragment that must occur somewhere in the error, so the full wording
    // may change freely. For the nested node B the fragment is "A/B": the error has to give the
    // path to the bad node, not just its name.
    struct Case {
        const char* text;
        const char* expected_in_error;
    };
    for (const Case& c : {
             Case{"{", "JSON"},
             Case{"[]", "roots"},
             Case{R"({"roots": [5]})", "object"},
             Case{R"({"roots": [{"name": "A", "position": "here"}]})", "position"},
             Case{R"({"roots": [{"name": "A", "color": "red"}]})", "color"},
             Case{R"({"roots": [{"name": "A", "components": [{"sprite": "x"}]}]})", "type"},
             Case{R"({"roots": [{"name": "A", "components": [{"type": "Label", "font_size": "big"}]}]})",
                  "font_size"},
             Case{R"({"roots": [{"name": "A", "children": [{"name": "B", "active": 1}]}]})", "A/B"},
         }) {
        auto parsed = parse_scene(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error.find(c.expected_in_error), std::string::npos)
            << c.text << " -> " << parsed.error;
        // A refused text yields no roots at all, even when the fault lies deep inside a root that
        // was otherwise readable.
        EXPECT_TRUE(parsed.roots.empty());
    }
}

TEST(SceneFile, CustomComponentKinds) {
    struct Marker : CopyableComponent<Marker> {
        std::string tag;
    };
    // The name is matched against "type" in the text. The first function builds a component from
    // its JSON object, the second writes one back. Nothing here removes the registration when the
    // test ends.
    register_component_type(
        "Marker",
        [](const nlohmann::ordered_json& json) {
            auto marker = std::make_unique<Marker>();
            // A missing "tag" key gives an empty string instead of an exception.
            marker->tag = json.value("tag", "");
            return marker;
        },
        [](const Component& component, nlohmann::ordered_json& out) {
            // The writer receives the base class, so it checks the real type first and returns
            // false, leaving the output untouched, for a component of another kind.
            auto* marker = dynamic_cast<const Marker*>(&component);
            if (!marker)
                return false;
            out["tag"] = marker->tag;
            return true;
        });
    auto parsed = parse_template(R"({"name": "Slot", "components": [{"type": "Marker", "tag": "seat"}]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.root->get<Marker>()->tag, "seat");
    EXPECT_EQ(node_to_json(*parsed.root)["components"][0]["tag"], "seat");
    // The tag reaches the new instance through the copy that CopyableComponent provides, not by
    // parsing the text again.
    EXPECT_EQ(parsed.root->instantiate()->get<Marker>()->tag, "seat");
}

TEST(Assets, FileSourceReadsUnderItsRootAndRefusesEscapes) {
    // HOLDEM_SOURCE_DIR comes from the build, and the source tree must still be there when the
    // tests run.
    const FileAssetSource assets(std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets");
    EXPECT_TRUE(assets.exists("scenes/H_LogIn.json"));
    EXPECT_TRUE(assets.read_text("scenes/H_LogIn.json").has_value());
    EXPECT_FALSE(assets.exists("scenes/Nope.json"));
    // A folder does not count as an existing asset.
    EXPECT_FALSE(assets.exists("scenes"));
    // The second path enters the root and then climbs out of it. The third is absolute, and
    // joining an absolute path with std::filesystem discards the root in front of it.
    for (const char* refused : {"../CMakeLists.txt", "scenes/../../CMakeLists.txt", "/etc/passwd", ""})
        EXPECT_FALSE(assets.read_text(refused).has_value()) << refused;
}

TEST(Assets, EveryBuiltInSceneFileParses) {
    const FileAssetSource assets(std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets");
    for (const char* name : {"InitScene", "H_LogIn", "H_Lobby", "H_Player_Match_6", "H_Player_Match_9",
                             "V_LogIn", "V_Lobby", "V_Player_Match_6", "V_Player_Match_9"}) {
        auto text = assets.read_text(scene_path(name));
        // A missing file ends the whole test here, since the text is dereferenced next. A parse
        // error is only recorded, and the loop goes on to the remaining names.
        ASSERT_TRUE(text) << name;
        auto parsed = parse_scene(*text);
        EXPECT_TRUE(parsed.ok()) << name << ": " << parsed.error;
        bool has_listener = false;
        // The listener may sit anywhere in the tree of any root, so one hit among all roots is
        // enough.
        for (auto& root : parsed.roots)
            has_listener = has_listener || root->get_in_children<AudioListener>();
        EXPECT_TRUE(has_listener) << name;
    }
}

TEST(Assets, LoadTemplateByName) {
    // A source with a single entry also pins down the path that load_template builds: "RoomSlot"
    // must be asked for as "prefabbundle/RoomSlot.json".
    struct OneFile : AssetSource {
        std::optional<std::string> read_text(std::string_view path) const override {
            if (path == "prefabbundle/RoomSlot.json")
                return R"({"name": "RoomSlot", "children": [{"name": "Title"}]})";
            return std::nullopt;
        }
        bool exists(std::string_view path) const override { return path == "prefabbundle/RoomSlot.json"; }
    } assets;
    auto slot = load_template(assets, "RoomSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->find("Title"), nullptr);
    set_log_sink([](LogLevel, std::string_view) {});
    EXPECT_EQ(load_template(assets, "Missing"), nullptr);
    set_log_sink(nullptr);
}

} // namespace
} // namespace holdem::core
