/*
 * Turns one line of text into an action on the running client or a reading of its state, and the
 * result into one answer line. The line is split into a verb and the rest; for node commands the
 * rest is resolved to a scene node, and the command then works on that node's components. Nothing
 * is kept between calls, so each command sees the client as it stands at that moment. A command
 * that cannot be carried out is answered as text and lets the program go on; "quit" only reports
 * its outcome and leaves the ending to the caller.
 */
#include "client/app/runtime/control_channel.h"

#include "client/app/runtime/client_runtime.h"
#include "client/core/input/input.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/table/seats/node_space.h"
#include "common/json_text.h"

namespace holdem::app {
namespace {

// "a/b/c" is a path from a root or, failing that, the first "a", the first "b" below it, and so on:
// a seat's parts are named alike in every seat.
core::Node* find_in(const core::Scene& scene, std::string_view path) {
    if (path.find('/') == std::string_view::npos)
        return scene.find_by_name(path);
    // An exact path wins over the looser search below, so a full path still reaches one particular
    // node among many of the same name.
    if (core::Node* exact = scene.find(path))
        return exact;
    const auto slash = path.find('/');
    core::Node* node = scene.find_by_name(path.substr(0, slash));
    std::string_view rest = path.substr(slash + 1);
    // With "seat/cards/left" this takes the first "seat", the first "cards" below it, then the
    // first "left" below that. There is no way back: if the first "seat" has no "cards", the
    // result is null even when a second "seat" has one.
    while (node && !rest.empty()) {
        const auto next = rest.find('/');
        const std::string_view name = rest.substr(0, next);
        core::Node* below = nullptr;
        // The search starts at the children, so a node never matches its own name again: "a/a"
        // needs a second "a" below the first.
        for (core::Node* child : node->children())
            if ((below = child->find_by_name(name)))
                break;
        node = below;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return node;
}

// Each scene is tried with both the exact and the loose search before the next one, so a loose
// match in the active scene beats an exact path in another.
core::Node* find_node(core::SceneManager& scenes, std::string_view path) {
    if (core::Scene* active = scenes.active_scene())
        if (core::Node* found = find_in(*active, path))
            return found;
    for (core::Scene* scene : scenes.loaded_scenes())
        if (core::Node* found = find_in(*scene, path))
            return found;
    return find_in(scenes.persistent_scene(), path);
}

const core::Node& root_of(const core::Node& node) {
    const core::Node* root = &node;
    while (root->parent())
        root = root->parent();
    return *root;
}

// A key is written only when its component is there, so a driver can tell a missing label from an
// empty one. On a node with both a button and a text field, the field's "interactable" replaces
// the button's.
Json node_state(const core::Node& node) {
    const core::Vec3 place = table::point_in(root_of(node), node);
    Json state = {{"active", node.active_in_hierarchy()}, {"place", {place.x, place.y}}};
    if (const auto* button = node.get<core::Button>())
        state["interactable"] = button->interactable();
    if (const auto* field = node.get<core::TextField>()) {
        state["interactable"] = field->interactable();
        state["text"] = field->text();
    }
    if (const auto* label = node.get<core::Label>())
        state["label"] = label->text();
    if (const auto* toggle = node.get<core::Toggle>())
        state["on"] = toggle->is_on();
    if (const auto* image = node.get<core::Image>()) {
        state["sprite"] = image->sprite();
        state["fill"] = image->fill_amount();
    }
    return state;
}

// What a driver needs of the session to know where the flow stands.
Json session_state(const core::GameData& data) {
    // Absent optional values are written as "", so a driver cannot tell them from empty ones.
    return {{"Version_Check", data.Version_Check},
            {"Node_Connection", data.Node_Connection},
            {"User_Account_ID", data.User_Account_ID.value_or("")},
            {"User_Name", data.User_Name.value_or("")},
            {"User_Total_Money", data.User_Total_Money},
            {"Room_ID", data.Room_ID.value_or("")},
            {"Room_Type", data.Room_Type.value_or("")},
            {"Room_Index", data.Room_Index},
            {"User_InGameChips", data.User_InGameChips},
            {"Room_State", data.Room_State.value_or("")},
            {"Room_Blind", data.Room_Blind},
            {"Room_CurMember", data.Room_CurMember},
            {"ParticipationType", std::string(core::enum_name(data.ParticipationType))}};
}

// The first word, and the rest of the line after one space.
std::pair<std::string_view, std::string_view> split_word(std::string_view text) {
    // Only the first space splits: "type a/b hello you" gives "type" and "a/b hello you", and a
    // second split gives "a/b" and "hello you". Both parts are views into the given text, which
    // must outlive them.
    const auto space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

ControlAnswer error(std::string reason) {
    return {"error " + std::move(reason)};
}

} // namespace

ControlAnswer run_control_command(ClientRuntime& runtime, std::string_view command) {
    // Input with Windows line ends leaves a carriage return here; "scene" would otherwise not
    // compare equal to its verb.
    if (!command.empty() && command.back() == '\r')
        command.remove_suffix(1);
    const auto [verb, rest] = split_word(command);
    auto& scenes = runtime.scenes();
    if (verb == "scene") {
        const core::Scene* active = scenes.active_scene();
        return {"ok " + (active ? active->name() : std::string())};
    }
    if (verb == "data")
        return {"ok " + session_state(runtime.data()).dump()};
    if (verb == "quit")
        return {"ok", ControlOutcome::Quit};
    // A node that is not found is a valid answer here, not an error, so a driver can poll until a
    // node appears or goes away.
    if (verb == "state") {
        const core::Node* node = find_node(scenes, rest);
        return {"ok " + (node ? node_state(*node).dump() : std::string("null"))};
    }
    if (verb == "click") {
        core::Node* node = find_node(scenes, rest);
        if (!node)
            return error("no node " + std::string(rest));
        if (!core::click(*node))
            return error(std::string(rest) + " took no click");
        return {"ok"};
    }
    if (verb == "type") {
        // The path ends at the first space, so unlike "click" and "state" this command cannot name
        // a node whose name contains one.
        const auto [path, text] = split_word(rest);
        core::Node* node = find_node(scenes, path);
        auto* field = node ? node->get<core::TextField>() : nullptr;
        if (!field)
            return error("no text field " + std::string(path));
        // Checked before the write, so a refused command leaves the field's text as it was.
        if (!field->interactable() || !node->active_in_hierarchy())
            return error(std::string(path) + " takes no text");
        // With nothing after the path the text is empty, which clears the field.
        field->set_text(std::string(text));
        return {"ok"};
    }
    return error("unknown command");
}

} // namespace holdem::app
