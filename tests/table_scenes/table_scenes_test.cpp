/*
 * Holds the table scene files to what the table code expects of them. For each scene the fixture
 * parses the file into live nodes and also keeps its raw text and plain JSON, so a test can ask
 * what was loaded, what was literally written, or both. Most checks look nodes up by name below
 * the canvas and then examine their parent, components or asset paths. The later tests go further:
 * they tick the frame loop to watch the figures move, and add the betting panels to their nodes to
 * see that binding succeeds.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/animator.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/scene_file.h"
#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/present/localisation/translation_string.h"
#include "client/present/present_components.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/bet_panel_host.h"
#include "client/table/betting/betting_panel.h"
#include "client/table/props/idle_cyclers.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"
#include "client/table/table_components.h"
#include "common/log.h"
#include "tools/scenes/table_layouts.h"
#include "tools/scenes/table_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace holdem::table {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The macro is a string literal, so it joins with "/assets" at compile time; the path does not
// depend on the directory the tests run from.
const fs::path assets = HOLDEM_SOURCE_DIR "/assets";

// Binary mode keeps line endings as they are on disk, which the exact comparison with the
// generator's text relies on. A file that cannot be opened gives an empty string, and Json::parse
// then throws on it.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name serves as file name under assets/scenes, as key into the generator's layouts and as
// suffix of the test name. The seats count the otherPlayer views and leave out the local player,
// so 6 means otherPlayer_0 to otherPlayer_5 plus player.
struct TableScene {
    std::string name;
    int seats;
};

// One table screen loaded as the game loads it, with a frame loop for its animated parts.
class TableScenes : public ::testing::TestWithParam<TableScene> {
protected:
    // Component kinds are registered before parsing so that the scene's type names are known.
    // Anything logged above Info level during the parse is collected for a later test instead of
    // stopping the set-up here.
    void SetUp() override {
        present::register_present_components();
        register_table_components();
        text = read(assets / "scenes" / (GetParam().name + ".json"));
        set_log_sink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info)
                load_warnings.emplace_back(line);
        });
        auto parsed = core::parse_scene(text);
        // The sink captures this fixture, so it is removed before the assertion below, which
        // returns from SetUp on failure and would otherwise leave the sink pointing at a destroyed
        // object.
        set_log_sink(nullptr);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The roots move into the fixture before the canvas pointer is taken. That pointer owns
        // nothing and stays valid as long as this vector keeps the node.
        roots = std::move(parsed.roots);
        for (auto& root : roots)
            if (root->name() == "Canvas")
                canvas = root.get();
        ASSERT_NE(canvas, nullptr);
    }

    int seats() const { return GetParam().seats; }

    // Every node below `root` (itself included) named `name`.
    static std::vector<core::Node*> named(core::Node& root, std::string_view name) {
        // Walks depth first with parents before children, so the front of the result is the
        // topmost match on the first branch that has one. No match gives an empty list, not a
        // failure.
        std::vector<core::Node*> found;
        std::function<void(core::Node&)> walk = [&](core::Node& node) {
            if (node.name() == name)
                found.push_back(&node);
            for (core::Node* child : node.children())
                walk(*child);
        };
        walk(root);
        return found;
    }

    core::Node& only(std::string_view name) {
        // ASSERT macros need a function returning void, so a wrong count is recorded with
        // ADD_FAILURE and the caller still gets a node to go on with: the first match, or a
        // placeholder if there is none. The placeholder is static, so it is shared by all later
        // calls.
        auto found = named(*canvas, name);
        if (found.size() != 1)
            ADD_FAILURE() << name << " found " << found.size() << " times";
        static core::Node nowhere("nowhere");
        return found.empty() ? nowhere : *found.front();
    }

    std::vector<core::Node*> seat_roots() {
        // The local seat comes first, then the views in order; a scene with 6 seats gives 7 roots.
        std::vector<core::Node*> roots_found{&only("player")};
        for (int view = 0; view < seats(); ++view)
            roots_found.push_back(&only("otherPlayer_" + std::to_string(view)));
        return roots_found;
    }

    const Json* json_of(std::string_view node_name) const {
        // Searches the file's JSON, not the loaded nodes, and stops at the first match in file
        // order. The result points into file_json, so it holds only while that is left unchanged;
        // null means no node has the name.
        std::function<const Json*(const Json&)> walk = [&](const Json& node) -> const Json* {
            if (node.value("name", "") == node_name)
                return &node;
            if (auto children = node.find("children"); children != node.end())
                for (const Json& child : *children)
                    if (const Json* found = walk(child))
                        return found;
            return nullptr;
        };
        for (const Json& root : file_json["roots"])
            if (const Json* found = walk(root))
                return found;
        return nullptr;
    }

    // Declared before the roots, so the loop exists when the nodes are parsed and is destroyed
    // after them.
    core::FrameLoop loop;
    // The file's exact bytes, for comparison with the generator's output.
    std::string text;
    // Read while the fixture is constructed, before SetUp runs. It shows which members the file
    // really states, which a loaded component cannot tell once defaults have filled the gaps.
    Json file_json = Json::parse(read(assets / "scenes" / (GetParam().name + ".json")));
    std::vector<std::string> load_warnings;
    std::vector<std::unique_ptr<core::Node>> roots;
    core::Node* canvas = nullptr;
};

TEST_P(TableScenes, IsWhatTheGeneratorWrites) {
    const auto& layouts = scenes::table_layouts();
    // GetParam is static, so the lambda can call it without capturing the fixture.
    const auto layout = std::find_if(layouts.begin(), layouts.end(), [](const scenes::TableLayout& entry) {
        return entry.scene == GetParam().name;
    });
    ASSERT_NE(layout, layouts.end());
    EXPECT_EQ(layout->seats, seats());
    // Comparing inside EXPECT_TRUE rather than with EXPECT_EQ keeps a mismatch from printing two
    // whole scene files; the message names the tool to run instead.
    EXPECT_TRUE(text == scenes::table_scene_text(*layout))
        << "assets/scenes/" << GetParam().name << ".json differs from what holdem-scene-gen writes: run it";
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(load_warnings.empty()) << "every component kind is known; first: " << load_warnings.front();
}

TEST_P(TableScenes, TheControllersNodesAreEachFoundOnce) {
    const int n = seats();
    std::vector<std::string> names = {"player",
                                      "startPoint",
                                      "chipPilePoint",
                                      "backCardForPlayerHandCard",
                                      "backCardForCommunityCard",
                                      "dealerChip",
                                      "actionPanel",
                                      "checkFoldToggle_",
                                      "checkCallToggle_",
                                      "bettingPanel",
                                      "bettingPanel_After_Preflop",
                                      "dragCanvas",
                                      "dragCanvasCharacter",
                                      "backCard",
                                      "messageBox_OK",
                                      "textInMessageBox_OK",
                                      "messageBox_OK_Button",
                                      "dealerImage",
                                      "bigBlindRequestPanel",
                                      "rebuyPanel",
                                      "throwingChipsParent",
                                      "POTTableMoneyUI",
                                      "TableMoneyUI",
                                      "showDown",
                                      "Notice",
                                      "subScript",
                                      "watchingModeButton",
                                      "sitOutButton",
                                      "participationButton",
                                      "isANTI",
                                      "sB",
                                      "bB",
                                      "minBuyIn",
                                      "maxBuyIn",
                                      "PlayerMatchSFXList"};
    // Adds field_0 up to field_(count - 1) to the names and checks that the next index is absent.
    // With count 5, communityCard_0 to communityCard_4 must exist and communityCard_5 must not, so
    // a scene with one too many fails as well as one with too few.
    const auto numbered = [&](const std::string& field, int count) {
        for (int k = 0; k < count; ++k)
            names.push_back(field + "_" + std::to_string(k));
        EXPECT_TRUE(named(*canvas, field + "_" + std::to_string(count)).empty()) << field << " has " << count;
    };
    numbered("otherPlayer", n);
    // The dealer chip has two more places than there are views: 8 in a scene with 6 seats, 11 in
    // one with 9.
    numbered("dealerChipPoints", n + 2);
    numbered("backCardForOtherPlayersHandCard", n);
    numbered("communityCard", 5);
    numbered("cardLight", 5);
    numbered("lightEff", 2);
    numbered("myCardEff", 2);
    numbered("myDestPos", 3);
    // Exactly one match is required, because a second node with the same name would make a look-up
    // by name ambiguous.
    for (const std::string& name : names)
        EXPECT_EQ(named(*canvas, name).size(), 1u) << name;

    // Parts that belong to a panel sit inside it.
    const std::pair<const char*, const char*> inside[] = {{"watchingModeButton", "subScript"},
                                                          {"sitOutButton", "subScript"},
                                                          {"participationButton", "subScript"},
                                                          {"textInMessageBox_OK", "messageBox_OK"},
                                                          {"messageBox_OK_Button", "messageBox_OK"},
                                                          {"dragCanvasCharacter", "dragCanvas"},
                                                          {"backCard", "dragCanvas"},
                                                          {"lightEff_1", "dragCanvas"},
                                                          {"myCardEff_0", "dragCanvas"},
                                                          {"myDestPos_2", "dragCanvas"}};
    // Each of these parts was already counted once in the whole canvas, so finding it below the
    // panel proves that the single node sits there. Any depth below the panel will do.
    for (const auto& [part, panel] : inside)
        EXPECT_EQ(named(only(panel), part).size(), 1u) << part << " in " << panel;
    EXPECT_NE(only("POTTableMoneyUI").parent(), canvas) << "its parent is the pot badge";

    // The places the table moves things between share the canvas's space.
    for (const char* direct : {"startPoint", "chipPilePoint", "dealerChip", "throwingChipsParent",
                               "backCardForPlayerHandCard", "backCardForCommunityCard", "player"})
        EXPECT_EQ(only(direct).parent(), canvas) << direct;
    for (int k = 0; k < n + 2; ++k)
        EXPECT_EQ(only("dealerChipPoints_" + std::to_string(k)).parent(), canvas);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(only("communityCard_" + std::to_string(k)).parent(), canvas);
    for (int view = 0; view < n; ++view) {
        EXPECT_EQ(only("otherPlayer_" + std::to_string(view)).parent(), canvas);
        EXPECT_EQ(only("backCardForOtherPlayersHandCard_" + std::to_string(view)).parent(), canvas);
    }
}

TEST_P(TableScenes, EverySeatCarriesItsPartsBelowItsOwnRoot) {
    // Names are compared letter for letter, so the local seat's myTrunObj and the other seats'
    // myTurnObj are two separate parts, and changing a spelling here means changing it in the
    // scenes too.
    const std::vector<std::string> common = {
        "nameBox",       "nameLabel",    "moneyLabel",   "tableMoney",  "tableMoenyParent",
        "rankImage",     "rank_Text",    "percent",      "handCard_0",  "handCard_1",
        "character_2D",  "timerImage",   "bookingLabel", "sitOutLabel", "emoticonBubble",
        "emoticonImage", "speechBubble", "speechText",   "total_Money", "total_Money_Temp",
        "myTurn",        "myAction",     "myWin",        "plusMoney",   "myTrunImg"};
    const std::vector<std::string> local_only = {"backCard_0", "backCard_1", "myTrunObj"};
    const std::vector<std::string> opponent_only = {"information", "emtpyInfo", "receivedBackCard_0",
                                                    "receivedBackCard_1", "myTurnObj"};
    const auto roots_found = seat_roots();
    for (core::Node* seat : roots_found) {
        const bool local = seat->name() == "player";
        // A seat must have the common parts and those of its own kind, and none of the other
        // kind's. The second loop below checks that absence.
        std::vector<std::string> expected = common;
        const auto& own = local ? local_only : opponent_only;
        expected.insert(expected.end(), own.begin(), own.end());
        for (const std::string& name : expected)
            EXPECT_EQ(named(*seat, name).size(), 1u) << seat->name() << "/" << name;
        for (const std::string& name : local ? opponent_only : local_only)
            EXPECT_TRUE(named(*seat, name).empty()) << seat->name() << " has " << name;
        // Positions that add to the seat's own: direct children of the root.
        for (const char* direct : {"tableMoenyParent", "total_Money", "total_Money_Temp"})
            EXPECT_EQ(named(*seat, direct).front()->parent(), seat) << seat->name() << "/" << direct;
        if (local) {
            // Only the local seat needs its cards directly below the root; for the other seats it
            // is enough that the cards are somewhere inside.
            for (const char* card : {"handCard_0", "handCard_1", "backCard_0", "backCard_1"})
                EXPECT_EQ(named(*seat, card).front()->parent(), seat) << card;
        }
        for (const char* card : {"handCard_0", "handCard_1"}) {
            core::Node& face = *named(*seat, card).front();
            // A fatal check, since child(0) is read next and needs at least one child.
            ASSERT_GT(face.child_count(), 0u) << seat->name() << "/" << card;
            EXPECT_NE(face.child(0)->get<core::Image>(), nullptr) << "its first child is the highlight";
            // The highlight has to start switched off, or each card would appear highlighted as
            // soon as the scene loads.
            EXPECT_FALSE(face.child(0)->active_self());
        }
    }
    // No seat part outside a seat, so no scene-wide look-up can find one.
    for (const std::string& name : common)
        EXPECT_EQ(named(*canvas, name).size(), roots_found.size()) << name;
}

TEST_P(TableScenes, NodesCarryTheViewPartsTheirFieldsAre) {
    using Check = std::function<bool(core::Node&)>;
    const Check label = [](core::Node& node) { return node.get<core::Label>() != nullptr; };
    const Check image = [](core::Node& node) { return node.get<core::Image>() != nullptr; };
    const Check button = [](core::Node& node) { return node.get<core::Button>() != nullptr; };
    const Check toggle = [](core::Node& node) { return node.get<core::Toggle>() != nullptr; };
    // Having a skeleton is not enough: it must also contain a clip called "animation", so a
    // skeleton with differently named clips fails.
    const Check animation = [](core::Node& node) {
        auto* skeleton = node.get<core::SkeletalAnimation>();
        return skeleton && skeleton->find_clip("animation");
    };
    // Both the image type and the fill method count. A plain image on the same node would still
    // draw the picture but could not be filled round a full circle.
    const Check ring = [](core::Node& node) {
        auto* ring_image = node.get<core::Image>();
        return ring_image && ring_image->type() == core::ImageType::Filled &&
               ring_image->fill_method() == core::FillMethod::Radial360;
    };
    // One skeleton has to hold a clip for each of the six actions; a single missing one fails the
    // node.
    const Check actions = [](core::Node& node) {
        auto* skeleton = node.get<core::SkeletalAnimation>();
        if (!skeleton)
            return false;
        for (const char* action : {"CHECK", "CALL", "BET", "RAISE", "ALLIN", "FOLD"})
            if (!skeleton->find_clip(action))
                return false;
        return true;
    };
    const std::vector<std::pair<std::string, Check>> scene_wide = {{"POTTableMoneyUI", label},
                                                                   {"TableMoneyUI", label},
                                                                   {"isANTI", label},
                                                                   {"sB", label},
                                                                   {"bB", label},
                                                                   {"minBuyIn", label},
                                                                   {"maxBuyIn", label},
                                                                   {"textInMessageBox_OK", label},
                                                                   {"messageBox_OK_Button", button},
                                                                   {"watchingModeButton", button},
                                                                   {"sitOutButton", button},
                                                                   {"participationButton", button},
                                                                   {"checkFoldToggle_", toggle},
                                                                   {"checkCallToggle_", toggle},
                                                                   {"dealerImage", image},
                                                                   {"dragCanvasCharacter", image},
                                                                   {"backCard", image},
                                                                   {"myCardEff_0", image},
                                                                   {"myCardEff_1", image},
                                                                   {"lightEff_0", image},
                                                                   {"lightEff_1", image},
                                                                   {"showDown", animation},
                                                                   {"communityCard_0", image},
                                                                   {"cardLight_4", animation},
                                                                   {"backCardForPlayerHandCard", image},
                                                                   {"backCardForCommunityCard", image}};
    for (const auto& [name, check] : scene_wide)
        EXPECT_TRUE(check(only(name))) << name;
    // These names occur once in every seat, so they are looked up below each seat root; a search
    // from the canvas would find several.
    const std::vector<std::pair<std::string, Check>> in_seat = {
        {"nameBox", image},      {"nameLabel", label}, {"moneyLabel", label},    {"tableMoney", label},
        {"rankImage", image},    {"rank_Text", label}, {"percent", label},       {"handCard_1", image},
        {"character_2D", image}, {"timerImage", ring}, {"emoticonImage", image}, {"speechText", label},
        {"myAction", actions},   {"myWin", animation}, {"plusMoney", label},     {"myTrunImg", image}};
    for (core::Node* seat : seat_roots())
        for (const auto& [name, check] : in_seat)
            EXPECT_TRUE(check(*named(*seat, name).front())) << seat->name() << "/" << name;
}

TEST_P(TableScenes, TheSoundListHoldsEveryClipInItsEnumerationsOrder) {
    const auto* sounds = only("PlayerMatchSFXList").get<PlayerMatchSFXList>();
    ASSERT_NE(sounds, nullptr);
    const Json* written = json_of("PlayerMatchSFXList");
    ASSERT_NE(written, nullptr);
    const Json& component = (*written)["components"][0];
    // The enumeration argument matters only for its type, which selects the entries to compare
    // with. Position k in the list must carry the name of entry k, so adding or reordering an
    // entry means changing the scene's list in step.
    const auto check = [&](const char* member, const std::vector<core::AudioClip>& list, auto enumeration) {
        EXPECT_TRUE(component.contains(member)) << member << " is written out in the scene";
        const auto entries = core::enum_entries(enumeration);
        // A fatal check, because the loop indexes the list by the enumeration's length. It leaves
        // only this lambda, so the remaining lists are still checked.
        ASSERT_EQ(list.size(), entries.size()) << member;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(list[k].name, entries[k].second) << member << " " << k;
            EXPECT_TRUE(fs::exists(assets / list[k].path)) << list[k].path;
        }
    };
    check("background_Audio_List", sounds->background_Audio_List, core::Match_BGM_List{});
    check("main_Audio_List", sounds->main_Audio_List, core::MainPlaying_SFX_List{});
    // Both voices use the same enumeration and therefore the same clip names in the same order;
    // only the paths can tell them apart, which the last check does for the first clip.
    check("male_Audio_List", sounds->male_Audio_List, core::Action_SFX_List{});
    check("female_Audio_List", sounds->female_Audio_List, core::Action_SFX_List{});
    EXPECT_NE(sounds->male_Audio_List[0].path, sounds->female_Audio_List[0].path);
}

TEST_P(TableScenes, TheSettingsAreStatedAndSane) {
    const auto* settings = canvas->get<HoldemTableSettings>();
    ASSERT_NE(settings, nullptr);
    // Relies on the canvas being the second root in the file and the settings being its first
    // component. The JSON is consulted because a member left out of the file would quietly load as
    // its default.
    const Json& written = file_json["roots"][1]["components"][0];
    for (const char* member : {"cardOpenSpeed", "objectMoveSpeed", "bettingTime", "IsTableChipTrans",
                               "backCardSprite", "actionSprite", "turnSprites"})
        EXPECT_TRUE(written.contains(member)) << member;
    // The two speeds must lie strictly between their bounds, while the betting time may equal
    // either end, 8 or 13.
    EXPECT_GT(settings->cardOpenSpeed, 0.5);
    EXPECT_LT(settings->cardOpenSpeed, 20);
    EXPECT_GT(settings->objectMoveSpeed, 0.2);
    EXPECT_LT(settings->objectMoveSpeed, 20);
    EXPECT_GE(settings->bettingTime, 8);
    EXPECT_LE(settings->bettingTime, 13);
    EXPECT_FALSE(settings->IsTableChipTrans);
    EXPECT_TRUE(fs::exists(assets / settings->backCardSprite)) << settings->backCardSprite;
    // Slots 3 and 4 are deliberately absent from this list, so their contents are not checked.
    for (int used : {0, 1, 2, 5, 6, 7})
        EXPECT_TRUE(fs::exists(assets / settings->actionSprite[used]))
            << used << ": " << settings->actionSprite[used];
    for (const std::string& turn : settings->turnSprites)
        EXPECT_TRUE(fs::exists(assets / turn)) << turn;
    EXPECT_NE(settings->turnSprites[0], settings->turnSprites[1]);
}

TEST_P(TableScenes, EveryPictureAndTranslatedTextExists) {
    const Json table = Json::parse(read(assets / "TranslationString" / "TranslationString.json"));
    int pictures = 0;
    std::function<void(core::Node&)> walk = [&](core::Node& node) {
        // An image without a sprite is allowed and is neither checked nor counted.
        if (auto* picture = node.get<core::Image>(); picture && !picture->sprite().empty()) {
            EXPECT_TRUE(fs::exists(assets / picture->sprite())) << node.name() << ": " << picture->sprite();
            ++pictures;
        }
        if (auto* skeleton = node.get<core::SkeletalAnimation>(); skeleton && !skeleton->skeleton().empty()) {
            // A skeleton is stated as a bare name; a skeleton called "x" needs
            // assets/spritebundle/x.png.
            EXPECT_TRUE(fs::exists(assets / ("spritebundle/" + skeleton->skeleton() + ".png")))
                << node.name();
        }
        if (node.get<present::TranslationString>()) {
            // The label's own text is the translation key, so a node with a TranslationString must
            // also have a Label, and editing that text in a scene means editing the table too.
            const std::string key = node.get<core::Label>()->text();
            // Fatal because the lookups below need the key to be present. It ends the walk for
            // this node and its children only; the nodes beside it are still visited.
            ASSERT_TRUE(table.contains(key)) << node.name() << ": \"" << key << "\" has no translation";
            // A missing language falls back to empty text, so absent and blank translations fail
            // alike.
            EXPECT_FALSE(table[key].value("Korean", "").empty()) << key;
            EXPECT_FALSE(table[key].value("Chinese", "").empty()) << key;
        }
        for (core::Node* child : node.children())
            walk(*child);
    };
    walk(*canvas);
    // Guards against a walk that passes because it met hardly any pictures.
    EXPECT_GT(pictures, 100);
}

// Seats are laid out apart and inside the canvas; the view at the local seat's place stands in
// for the local seat only while watching.
TEST_P(TableScenes, SeatsNeitherOverlapNorLeaveTheCanvas) {
    struct Area {
        std::string name;
        double left, right, bottom, top;
    };
    const core::Vec2 canvas_size = canvas->size();
    std::vector<Area> areas;
    for (core::Node* seat : seat_roots()) {
        // The last view, otherPlayer_5 in a scene with 6 seats, shares the local seat's place and
        // would always overlap it, so it is left out here and checked at the end instead.
        if (seat->name() == "otherPlayer_" + std::to_string(seats() - 1))
            continue;
        // The position is taken as the middle of the seat, with y pointing up: a seat at x 100
        // that is 40 wide covers 80 to 120.
        const core::Vec3 at = seat->position();
        const core::Vec2 size = seat->size();
        areas.push_back(
            {seat->name(), at.x - size.x / 2, at.x + size.x / 2, at.y - size.y / 2, at.y + size.y / 2});
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        // The canvas has its origin in the middle, so a width of 1280 allows x from -640 to 640.
        // Touching the edge is still inside.
        EXPECT_GE(a.left, -canvas_size.x / 2) << a.name;
        EXPECT_LE(a.right, canvas_size.x / 2) << a.name;
        EXPECT_GE(a.bottom, -canvas_size.y / 2) << a.name;
        EXPECT_LE(a.top, canvas_size.y / 2) << a.name;
        // Starting at i + 1 compares each pair once and never a seat with itself.
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const Area& b = areas[j];
            // Two rectangles are apart if one lies wholly to one side of the other. Shared edges
            // count as apart: a right edge at 120 and a left edge at 120 pass.
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    EXPECT_FALSE(only("otherPlayer_" + std::to_string(seats() - 1)).active_self())
        << "shown only while watching";
}

// The figures' state machines answer their cyclers: the dealer goes through its standby motions
// one after another, each played to its end; a seat figure changes its idle motion and plays an
// action it is asked for; the squeeze figure's idle loop settles on an idle motion.
TEST_P(TableScenes, TheFiguresMoveAsTheirCyclersDrive) {
    // All three scripts draw from this one generator, so an extra draw in one of them shifts what
    // the others receive. It is a local, so it must stay in scope for as long as the loop is
    // ticked.
    core::Well512 random(16);
    core::Node& dealer = only("dealerImage");
    ASSERT_NE(dealer.get<ExtraAni>(), nullptr);
    dealer.get<ExtraAni>()->set_random(&random);
    core::Node& figure = *named(only("player"), "character_2D").front();
    ASSERT_NE(figure.get<AnimatorScript>(), nullptr);
    figure.get<AnimatorScript>()->set_random(&random);
    core::Node& squeezed = only("dragCanvasCharacter");
    ASSERT_NE(squeezed.get<CharacterAnimation>(), nullptr);
    squeezed.get<CharacterAnimation>()->set_random(&random);
    // Only the local figure is followed below; for the other seats it is enough that the script is
    // there.
    for (core::Node* seat : seat_roots())
        EXPECT_NE(named(*seat, "character_2D").front()->get<AnimatorScript>(), nullptr) << seat->name();

    const core::Animator& dealer_states = *dealer.get<core::Animator>();
    const core::Animator& figure_states = *figure.get<core::Animator>();
    std::set<std::string> standbys, idles;
    std::string last_standby;
    // Starts far above any real length so that the first finished motion replaces it. If none
    // finished it would stay at 1e9, but the check for five different standbys rules that out.
    double standby_since = 0, shortest_standby = 1e9;
    constexpr double frame = 1.0 / 60;
    double now = 0;
    // 3600 frames of a sixtieth of a second, so one simulated minute passes without any real
    // waiting.
    for (int step = 0; step < 60 * 60; ++step, now += frame) {
        loop.tick(frame);
        const std::string& state = dealer_states.current_state();
        // A motion's length is known only when the state changes. One first seen at 1.0 and
        // replaced at 4.0 lasted 3.0, which passes the 2.5 limit below. The motion still playing
        // when the loop ends is not measured, and one that follows itself counts as a single
        // longer one.
        if (state != last_standby) {
            if (last_standby.starts_with("Standby_"))
                shortest_standby = std::min(shortest_standby, now - standby_since);
            last_standby = state;
            standby_since = now;
        }
        if (state.starts_with("Standby_"))
            standbys.insert(state);
        if (figure_states.current_state().starts_with("Idle "))
            idles.insert(figure_states.current_state());
    }
    EXPECT_GE(standbys.size(), 5u);
    EXPECT_GE(shortest_standby, 2.5) << "a standby motion is never cut short";
    EXPECT_GE(idles.size(), 3u);
    // "Idle " is five characters long, so substr(5) leaves the number: "Idle 3" gives 3.
    for (const std::string& state : idles)
        EXPECT_LE(std::stoi(state.substr(5)), 4) << "the seat cycler picks idles 0 to 4";

    // Writing the field is the whole request. Two ticks are allowed for it to show up in the
    // animator, and nothing here resets it afterwards, so the figure has to return to an idle
    // motion by itself within the next 120 frames, or two seconds.
    figure.get<AnimatorScript>()->state = StateAni::FOLD;
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_EQ(figure_states.current_state(), "FOLD");
    for (int step = 0; step < 120; ++step)
        loop.tick(frame);
    EXPECT_TRUE(figure_states.current_state().starts_with("Idle ")) << figure_states.current_state();

    // The squeeze figure sits below dragCanvas, so the panel is switched on before its idle loop
    // is restarted and ticked.
    only("dragCanvas").set_active(true);
    squeezed.get<CharacterAnimation>()->ReStart();
    for (int step = 0; step < 30; ++step)
        loop.tick(frame);
    const core::Animator& squeezed_states = *squeezed.get<core::Animator>();
    // The script's value and the animator's state must agree after half a second: a value of 2
    // requires the state "Idle 2".
    EXPECT_EQ(squeezed_states.current_state(),
              "Idle " + std::to_string(squeezed.get<CharacterAnimation>()->value()));
}

// The panels bind every node they look for below their own.
class NoTable : public BetPanelHost {
public:
    double MAX() const override { return -1; }
    // The setters drop what they are given and the getters return constants, so the panels can be
    // bound without a running table and nothing they call has an effect.
    void SetChips(std::int64_t) override {}
    std::int64_t CurrentPotMoney() const override { return 0; }
    std::int64_t PrevChips() const override { return 0; }
    bool BettingSliderSound() const override { return false; }
    void SetBettingSliderSound(bool) override {}
    void NoticeOn() override {}
    void SetPreActionTogglesShown(bool) override {}
    void OnClickActionButton(int) override {}
};

TEST_P(TableScenes, ThePanelsFindTheirNodes) {
    NoTable host;
    core::GameData data;
    auto sounds = core::ref_of(*only("PlayerMatchSFXList").get<PlayerMatchSFXList>());
    for (const char* name : {"bettingPanel", "bettingPanel_After_Preflop"}) {
        // The scene supplies only the nodes; the panel component is added here, on top of them,
        // before it is bound.
        auto& panel = only(name).add<BettingPanel>();
        // Bind has to return an empty list. Comparing with an empty vector, rather than asking
        // whether the list is empty, makes a failure print the entries.
        EXPECT_EQ(panel.Bind(data, host, sounds), std::vector<std::string>{}) << name;
        EXPECT_GE(panel.bettingObjects.size(), 5u) << name;
    }
    core::Node& actions = only("actionPanel");
    const auto* pictures = actions.get<ActionPanelPictures>();
    ASSERT_NE(pictures, nullptr);
    auto& panel = actions.add<ActionPanel>();
    EXPECT_EQ(panel.Bind(host, pictures->sprites), std::vector<std::string>{});
    // Going through pointers avoids copying the lists; this works because both have the same type.
    for (const auto* list : {&pictures->sprites.actionSpriteFalse, &pictures->sprites.actionSpriteTrue})
        for (const std::string& picture : *list)
            EXPECT_TRUE(fs::exists(assets / picture)) << picture;
    for (const std::string& picture :
         {pictures->sprites.actionSpriteCall, pictures->sprites.actionSpriteRaise})
        EXPECT_TRUE(fs::exists(assets / picture)) << picture;
    // Comes after Bind, which is given the pictures and must have found the images before
    // actionImg[0] can be read. Enabling the panel must put the first "true" picture on the first
    // button.
    panel.SetInteractable(true);
    EXPECT_EQ(panel.actionImg[0]->sprite(), pictures->sprites.actionSpriteTrue[0]);
}

// Each scene runs every test above. The last argument turns the scene name into the test name, so
// names must be unique and made of letters, digits and underscores only. A new scene needs an
// entry here as well as a layout in the generator.
INSTANTIATE_TEST_SUITE_P(Tables, TableScenes,
                         ::testing::Values(TableScene{"H_Player_Match_6", 6},
                                           TableScene{"H_Player_Match_9", 9},
                                           TableScene{"V_Player_Match_6", 6},
                                           TableScene{"V_Player_Match_9", 9}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace holdem::table
