/*
 * Turns JSON text into detached Node trees with their components, and turns nodes back into JSON.
 * Reading goes through read_node, which recurses over children and hands each component object to
 * a registered reader or to read_builtin; an error string is passed down the whole way, and any
 * text in it marks the result as failed. Writing mirrors this in node_to_json, which tries
 * write_builtin first and then the registered writers. Both directions share one registry of
 * custom kinds, which has to be filled before files that use them are read, because a type nobody
 * knows is skipped with a warning.
 */
#include "client/core/scene/scene_file.h"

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
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/rich_text.h"
#include "client/core/scene/scene.h"
#include "common/log.h"

#include <array>
#include <map>
#include <optional>

namespace holdem::core {

using Json = nlohmann::ordered_json;

namespace {

// Enum names as written in the files, in enum order.
constexpr std::array<std::string_view, 4> image_type_names{"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::array<std::string_view, 5> fill_method_names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                            "Radial360"};
constexpr std::array<std::string_view, 9> alignment_names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<std::string_view, 5> content_names{"Standard", "Password", "IntegerNumber",
                                                        "DecimalNumber", "Alphanumeric"};
constexpr std::array<std::string_view, 8> condition_names{
    "Trigger", "BoolTrue", "BoolFalse", "IntEquals", "IntNotEquals", "IntGreater", "IntLess", "ExitTime"};

// Looks a name up by the enum's numeric value, the inverse of Reader::choice. There is no range
// check, so the value must be below N; a new enumerator needs its name at the same position in the
// table.
template <class Enum, std::size_t N>
std::string_view enum_name(const std::array<std::string_view, N>& names, Enum value) {
    return names[static_cast<std::size_t>(value)];
}

// Reads members of one object, remembering the first problem found.
class Reader {
public:
    // Keeps references to the object and the error string, so both must outlive the reader.
    // Several readers can share one error string, as those for a node and its components do. The
    // last argument becomes the prefix of messages, for example "/Canvas/Title Image" for an Image
    // on node Title below root Canvas.
    Reader(const Json& object, std::string& error, std::string where)
        : m_object(object), m_error(error), m_where(std::move(where)) {}

    bool has(const char* key) const { return m_object.contains(key); }

    // Leaves out untouched when the key is absent or holds another kind of value, so callers load
    // it with the default first. The number is converted to T: 2.7 read into an int gives 2.
    template <class T>
    void number(const char* key, T& out) const {
        if (auto* value = member(key)) {
            if (value->is_number())
                out = value->get<T>();
            else
                fail(key, "a number");
        }
    }
    void boolean(const char* key, bool& out) const {
        if (auto* value = member(key)) {
            if (value->is_boolean())
                out = value->get<bool>();
            else
                fail(key, "true or false");
        }
    }
    void text(const char* key, std::string& out) const {
        if (auto* value = member(key)) {
            if (value->is_string())
                out = value->get<std::string>();
            else
                fail(key, "a string");
        }
    }
    // An empty result means either absent or malformed. Only the malformed case has also recorded
    // an error, so callers can simply skip the setter and look at the error later.
    std::optional<Vec2> vec2(const char* key) const {
        auto values = numbers(key, 2, 2);
        if (!values)
            return std::nullopt;
        return Vec2{(*values)[0], (*values)[1]};
    }
    // Two values are x and y; z stays as given.
    std::optional<Vec3> vec3(const char* key, Vec3 fallback) const {
        auto values = numbers(key, 2, 3);
        if (!values)
            return std::nullopt;
        // With a fallback z of 1, [10, 20] becomes (10, 20, 1), while [10, 20, 5] ignores the
        // fallback.
        return Vec3{(*values)[0], (*values)[1], values->size() == 3 ? (*values)[2] : fallback.z};
    }
    std::optional<Color> color(const char* key) const {
        auto* value = member(key);
        if (!value)
            return std::nullopt;
        // A string that parse_hex_color rejects falls through to the same failure as a value that
        // is no string.
        if (value->is_string()) {
            if (auto parsed = parse_hex_color(value->get<std::string>()))
                return parsed;
        }
        fail(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return std::nullopt;
    }
    // The match is exact, including case, and the position in the table becomes the enum value:
    // "Tiled" in image_type_names gives the enumerator with value 2. An unknown name records an
    // error and leaves out as it was.
    template <class Enum, std::size_t N>
    void choice(const char* key, const std::array<std::string_view, N>& names, Enum& out) const {
        auto* value = member(key);
        if (!value)
            return;
        if (value->is_string()) {
            const auto name = value->get<std::string>();
            for (std::size_t i = 0; i < N; ++i) {
                if (names[i] == name) {
                    out = static_cast<Enum>(i);
                    return;
                }
            }
        }
        fail(key, "one of the names of its kind");
    }

    // Returns a pointer into the JSON document, valid as long as that document lives, or null when
    // the key is absent. A key with an explicit JSON null counts as present and so fails the type
    // checks of the callers.
    const Json* member(const char* key) const {
        auto found = m_object.find(key);
        return found == m_object.end() ? nullptr : &*found;
    }
    void fail(const char* key, const char* expected) const {
        // Later problems are dropped, so reading can carry on after a failure and the first cause
        // is still the one reported, such as: /Canvas: "size" must be an array of numbers.
        if (m_error.empty())
            m_error = m_where + ": \"" + key + "\" must be " + expected;
    }

private:
    std::optional<std::vector<double>> numbers(const char* key, std::size_t min, std::size_t max) const {
        auto* value = member(key);
        if (!value)
            return std::nullopt;
        if (value->is_array() && value->size() >= min && value->size() <= max) {
            std::vector<double> result;
            for (auto& item : *value) {
                if (!item.is_number())
                    break;
                result.push_back(item.get<double>());
            }
            // An item that is no number ended the loop early and left result shorter than the
            // array: [1, "a"] yields one value against a size of two and is treated as a failure.
            if (result.size() == value->size())
                return result;
        }
        fail(key, "an array of numbers");
        return std::nullopt;
    }

    const Json& m_object;
    std::string& m_error;
    std::string m_where;
};

struct ComponentKind {
    ComponentReader reader;
    // May be empty, as register_component_type defaults it; node_to_json tests it before calling.
    ComponentWriter writer;
};

// A function-local static is built on first use, so registering from another file's static
// initialisers finds a constructed map. The map is ordered by type name, which also fixes the
// order in which node_to_json asks the writers.
std::map<std::string, ComponentKind, std::less<>>& custom_kinds() {
    static std::map<std::string, ComponentKind, std::less<>> kinds;
    return kinds;
}

// Creates the component that matches the type name and fills it through its setters, with defaults
// for absent members. An unknown name returns null without recording an error, whereas a malformed
// member records an error and still returns a component, so the caller has to test the error
// before the pointer.
std::unique_ptr<Component> read_builtin(const std::string& type, const Reader& in) {
    if (type == "Image") {
        auto image = std::make_unique<Image>();
        std::string sprite;
        in.text("sprite", sprite);
        image->set_sprite(sprite);
        if (auto color = in.color("color"))
            image->set_color(*color);
        // Starting from the component's own value keeps the default of the class when the member
        // is absent; the members below follow the same pattern.
        ImageType image_type = image->type();
        in.choice("image_type", image_type_names, image_type);
        image->set_type(image_type);
        FillMethod method = image->fill_method();
        in.choice("fill_method", fill_method_names, method);
        image->set_fill_method(method);
        double amount = image->fill_amount();
        in.number("fill_amount", amount);
        image->set_fill_amount(amount);
        int origin = image->fill_origin();
        in.number("fill_origin", origin);
        image->set_fill_origin(origin);
        bool clockwise = image->fill_clockwise();
        in.boolean("fill_clockwise", clockwise);
        image->set_fill_clockwise(clockwise);
        bool preserve = image->preserve_aspect();
        in.boolean("preserve_aspect", preserve);
        image->set_preserve_aspect(preserve);
        return image;
    }
    if (type == "Label") {
        auto label = std::make_unique<Label>();
        std::string text;
        in.text("text", text);
        label->set_text(text);
        if (auto color = in.color("color"))
            label->set_color(*color);
        int size = label->font_size();
        in.number("font_size", size);
        label->set_font_size(size);
        TextAlignment alignment = label->alignment();
        in.choice("alignment", alignment_names, alignment);
        label->set_alignment(alignment);
        std::string font;
        in.text("font", font);
        label->set_font(font);
        return label;
    }
    if (type == "Button") {
        auto button = std::make_unique<Button>();
        bool interactable = true;
        in.boolean("interactable", interactable);
        button->set_interactable(interactable);
        return button;
    }
    if (type == "Toggle") {
        auto toggle = std::make_unique<Toggle>();
        bool interactable = true;
        bool on = false;
        in.boolean("interactable", interactable);
        in.boolean("is_on", on);
        toggle->set_interactable(interactable);
        // The value from the file is the starting state and not a change made by a user, hence
        // Notify::No here and in the other controls.
        toggle->set_is_on(on, Notify::No);
        return toggle;
    }
    if (type == "Slider") {
        auto slider = std::make_unique<Slider>();
        double min = 0;
        double max = 1;
        double value = 0;
        bool whole = false;
        bool interactable = true;
        in.number("min", min);
        in.number("max", max);
        in.number("value", value);
        in.boolean("whole_numbers", whole);
        in.boolean("interactable", interactable);
        // Whole-number mode and range go in before the value, so that set_value works with the
        // final limits. In the other order a value of 50 meant for a range of 0 to 100 would meet
        // the range a new slider starts with.
        slider->set_whole_numbers(whole);
        slider->set_range(min, max, Notify::No);
        slider->set_value(value, Notify::No);
        slider->set_interactable(interactable);
        return slider;
    }
    if (type == "TextField") {
        auto field = std::make_unique<TextField>();
        std::string text;
        std::string placeholder;
        TextContent content = TextContent::Standard;
        int limit = 0;
        bool interactable = true;
        in.text("text", text);
        in.text("placeholder", placeholder);
        in.choice("content", content_names, content);
        in.number("character_limit", limit);
        in.boolean("interactable", interactable);
        // The content kind and the limit are set before the text, so the text arrives under the
        // rules the file asks for.
        field->set_content(content);
        field->set_character_limit(limit);
        field->set_text(text, Notify::No);
        field->set_placeholder(placeholder);
        if (auto color = in.color("placeholder_color"))
            field->set_placeholder_color(*color);
        field->set_interactable(interactable);
        return field;
    }
    if (type == "Dropdown") {
        auto dropdown = std::make_unique<Dropdown>();
        std::vector<std::string> options;
        if (auto* list = in.member("options")) {
            if (list->is_array()) {
                // Entries that are not strings are left out without an error, and later ones move
                // up: ["A", 3, "B"] becomes A and B, so a value of 1 means B.
                for (auto& option : *list)
                    if (option.is_string())
                        options.push_back(option.get<std::string>());
            } else {
                in.fail("options", "an array of strings");
            }
        }
        int value = 0;
        bool interactable = true;
        in.number("value", value);
        in.boolean("interactable", interactable);
        // The value is an index into the options, so the options have to be in place first.
        dropdown->set_options(std::move(options));
        dropdown->set_value(value, Notify::No);
        dropdown->set_interactable(interactable);
        return dropdown;
    }
    if (type == "ScrollView") {
        auto scroll = std::make_unique<ScrollView>();
        std::string content;
        bool horizontal = false;
        bool vertical = true;
        in.text("content", content);
        in.boolean("horizontal", horizontal);
        in.boolean("vertical", vertical);
        scroll->set_content_path(content);
        scroll->set_horizontal(horizontal);
        scroll->set_vertical(vertical);
        // Without this member the view keeps the scroll position it was constructed with.
        if (auto position = in.vec2("position"))
            scroll->set_normalized_position(*position, Notify::No);
        return scroll;
    }
    if (type == "SkeletalAnimation") {
        auto animation = std::make_unique<SkeletalAnimation>();
        std::string skeleton;
        std::string skin;
        in.text("skeleton", skeleton);
        in.text("skin", skin);
        animation->set_skeleton(skeleton);
        animation->set_skin(skin);
        std::vector<AnimationClip> clips;
        if (auto* list = in.member("clips")) {
            if (!list->is_array())
                in.fail("clips", "an array of {\"name\", \"duration\"}");
            else
                for (auto& item : *list) {
                    // The contains test has to come before the [] access: item is const, and
                    // nlohmann's const operator[] requires the key to exist.
                    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                        in.fail("clips", "an array of {\"name\", \"duration\"}");
                        // Clips gathered so far are still handed to the component, but the
                        // recorded error makes read_node discard it.
                        break;
                    }
                    // The duration stays 0 unless the entry has a numeric one; unlike the name, it
                    // is not required.
                    AnimationClip clip{item["name"].get<std::string>(), 0};
                    if (item.contains("duration") && item["duration"].is_number())
                        clip.duration = item["duration"].get<double>();
                    clips.push_back(std::move(clip));
                }
        }
        // The clip list is handed over before play is called, so the starting clip can be found in
        // it.
        animation->set_clips(std::move(clips));
        double time_scale = 1;
        in.number("time_scale", time_scale);
        animation->set_time_scale(time_scale);
        std::string initial;
        bool loop = false;
        in.text("animation", initial);
        in.boolean("loop", loop);
        if (!initial.empty())
            animation->play(initial, loop ? AnimationLoop::Loop : AnimationLoop::Once);
        return animation;
    }
    if (type == "Animator") {
        auto animator = std::make_unique<Animator>();
        std::vector<AnimatorState> states;
        // A "states" member that is no array is treated like an absent one, and entries that are
        // no objects are skipped, without an error in either case.
        if (auto* list = in.member("states"); list && list->is_array()) {
            for (auto& item : *list) {
                if (!item.is_object())
                    continue;
                AnimatorState state;
                // Each entry gets an error string of its own that nobody reads. A wrong member
                // inside a state, such as a duration given as text, therefore keeps the field's
                // default and does not fail the whole file. Transitions below are read the same
                // way.
                std::string ignored;
                Reader entry(item, ignored, "state");
                entry.text("name", state.name);
                entry.number("duration", state.duration);
                entry.boolean("loop", state.loop);
                states.push_back(std::move(state));
            }
        }
        // The first state is the default start. Its name has to be copied here, because the list
        // is moved into the animator two statements later.
        std::string initial = states.empty() ? std::string() : states.front().name;
        in.text("initial", initial);
        animator->set_states(std::move(states), initial);
        std::vector<AnimatorTransition> transitions;
        if (auto* list = in.member("transitions"); list && list->is_array()) {
            for (auto& item : *list) {
                if (!item.is_object())
                    continue;
                AnimatorTransition transition;
                std::string ignored;
                Reader entry(item, ignored, "transition");
                entry.text("from", transition.from);
                entry.text("to", transition.to);
                entry.choice("condition", condition_names, transition.condition);
                entry.text("parameter", transition.parameter);
                entry.number("value", transition.value);
                transitions.push_back(std::move(transition));
            }
        }
        animator->set_transitions(std::move(transitions));
        return animator;
    }
    if (type == "AudioListener") {
        auto listener = std::make_unique<AudioListener>();
        bool muted = false;
        in.boolean("muted", muted);
        listener->set_muted(muted);
        return listener;
    }
    return nullptr;
}

// Builds one node with its components and, depth first, its children. The where argument is the
// path of the parent, empty for a root. A null result comes with an error set, but an error can
// also be set next to a returned node, so callers have to look at both.
std::unique_ptr<Node> read_node(const Json& json, std::string& error, const std::string& where) {
    if (!json.is_object()) {
        error = where + ": a node must be an object";
        return nullptr;
    }
    std::string name;
    // The name is read through a temporary reader first, so that all later messages can carry the
    // full path: parent "/Canvas" and name "Title" give "/Canvas/Title". A missing name is allowed
    // and stays empty.
    Reader(json, error, where).text("name", name);
    auto node = std::make_unique<Node>(name);
    const std::string here = where + "/" + name;
    Reader in(json, error, here);
    bool active = true;
    in.boolean("active", active);
    node->set_active(active);
    if (auto position = in.vec3("position", {}))
        node->set_position(*position);
    if (auto size = in.vec2("size"))
        node->set_size(*size);
    // set_anchors takes both corners, so when the file gives just one, the other is filled in from
    // the node's current value.
    auto anchor_min = in.vec2("anchor_min");
    auto anchor_max = in.vec2("anchor_max");
    if (anchor_min || anchor_max)
        node->set_anchors(anchor_min.value_or(node->anchor_min()), anchor_max.value_or(node->anchor_max()));
    if (auto pivot = in.vec2("pivot"))
        node->set_pivot(*pivot);
    // Two values leave z at 1, so [2, 2] becomes (2, 2, 1) and does not flatten the node's depth.
    if (auto scale = in.vec3("scale", {1, 1, 1}))
        node->set_scale(*scale);
    if (auto rotation = in.vec3("rotation", {}))
        node->set_rotation(*rotation);
    if (auto color = in.color("color"))
        node->set_color(*color);
    // One test covers all the members above: their setters were skipped for malformed values, and
    // the node is dropped here before any component is built.
    if (!error.empty())
        return nullptr;

    if (auto* components = in.member("components")) {
        if (!components->is_array()) {
            in.fail("components", "an array");
            return nullptr;
        }
        for (auto& item : *components) {
            if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
                error = here + ": every component needs a \"type\"";
                return nullptr;
            }
            const auto type = item["type"].get<std::string>();
            Reader members(item, error, here + " " + type);
            std::unique_ptr<Component> component;
            // A registered reader wins over a built-in kind of the same name. It gets the raw JSON
            // object but not the error string, so the way for it to refuse is to return null,
            // which leads to the warning below.
            auto custom = custom_kinds().find(type);
            if (custom != custom_kinds().end())
                component = custom->second.reader(item);
            else
                component = read_builtin(type, members);
            // Has to come before the null test, because read_builtin returns a half-filled
            // component for a malformed member.
            if (!error.empty())
                return nullptr;
            // An unknown type is not fatal: the node loads without that component, and the rest of
            // the file is still read.
            if (!component) {
                log_warning("scene file: " + here + " has a component of unknown type \"" + type +
                            "\"; skipped");
                continue;
            }
            // Read here for built-in and custom kinds alike, so readers need not handle "enabled"
            // themselves.
            bool enabled = true;
            members.boolean("enabled", enabled);
            component->set_enabled(enabled);
            node->attach(std::move(component));
        }
    }
    if (auto* children = in.member("children")) {
        if (!children->is_array()) {
            in.fail("children", "an array");
            return nullptr;
        }
        for (auto& item : *children) {
            auto child = read_node(item, error, here);
            // A failed child takes the whole tree down: returning destroys this node and the
            // children already attached, and the callers above do the same.
            if (!child)
                return nullptr;
            node->add_child(std::move(child));
        }
    }
    return node;
}

Json vec(Vec2 value) {
    return Json::array({value.x, value.y});
}

// Writes z out even where the file gave two values, so a scale read from [2, 2] is written back as
// [2, 2, 1].
Json vec(Vec3 value) {
    return Json::array({value.x, value.y, value.z});
}

// Counterpart of read_builtin: member names and enum tables have to stay the same in both. An
// empty result means that no built-in class matched. The casts are tried in order and the first
// match wins, so a class derived from one of these is written as its base unless it is tested
// earlier in the chain.
std::optional<Json> write_builtin(const Component& component) {
    Json out;
    if (auto* image = dynamic_cast<const Image*>(&component)) {
        out["type"] = "Image";
        out["sprite"] = image->sprite();
        out["color"] = to_hex_color(image->color());
        out["image_type"] = enum_name(image_type_names, image->type());
        out["fill_method"] = enum_name(fill_method_names, image->fill_method());
        out["fill_amount"] = image->fill_amount();
        out["fill_origin"] = image->fill_origin();
        out["fill_clockwise"] = image->fill_clockwise();
        out["preserve_aspect"] = image->preserve_aspect();
    } else if (auto* label = dynamic_cast<const Label*>(&component)) {
        out["type"] = "Label";
        out["text"] = label->text();
        out["color"] = to_hex_color(label->color());
        out["font_size"] = label->font_size();
        out["alignment"] = enum_name(alignment_names, label->alignment());
        out["font"] = label->font();
    } else if (auto* button = dynamic_cast<const Button*>(&component)) {
        out["type"] = "Button";
        out["interactable"] = button->interactable();
    } else if (auto* toggle = dynamic_cast<const Toggle*>(&component)) {
        out["type"] = "Toggle";
        out["interactable"] = toggle->interactable();
        out["is_on"] = toggle->is_on();
    } else if (auto* slider = dynamic_cast<const Slider*>(&component)) {
        out["type"] = "Slider";
        out["min"] = slider->min_value();
        out["max"] = slider->max_value();
        out["value"] = slider->value();
        out["whole_numbers"] = slider->whole_numbers();
        out["interactable"] = slider->interactable();
    } else if (auto* field = dynamic_cast<const TextField*>(&component)) {
        out["type"] = "TextField";
        out["text"] = field->text();
        out["placeholder"] = field->placeholder();
        out["placeholder_color"] = to_hex_color(field->placeholder_color());
        out["content"] = enum_name(content_names, field->content());
        out["character_limit"] = field->character_limit();
        out["interactable"] = field->interactable();
    } else if (auto* dropdown = dynamic_cast<const Dropdown*>(&component)) {
        out["type"] = "Dropdown";
        out["options"] = dropdown->options();
        out["value"] = dropdown->value();
        out["interactable"] = dropdown->interactable();
    } else if (auto* scroll = dynamic_cast<const ScrollView*>(&component)) {
        out["type"] = "ScrollView";
        out["content"] = scroll->content_path();
        out["horizontal"] = scroll->horizontal();
        out["vertical"] = scroll->vertical();
        out["position"] = vec(scroll->normalized_position());
    } else if (auto* animation = dynamic_cast<const SkeletalAnimation*>(&component)) {
        out["type"] = "SkeletalAnimation";
        out["skeleton"] = animation->skeleton();
        out["skin"] = animation->skin();
        Json clips = Json::array();
        for (auto& clip : animation->clips())
            clips.push_back({{"name", clip.name}, {"duration", clip.duration}});
        out["clips"] = std::move(clips);
        out["time_scale"] = animation->time_scale();
        // The clip current at the time of writing becomes the starting clip when the file is read
        // again. With no clip both members are left out, and read_builtin then does not call play.
        if (!animation->current_clip().empty()) {
            out["animation"] = animation->current_clip();
            out["loop"] = animation->loop() == AnimationLoop::Loop;
        }
    } else if (auto* animator = dynamic_cast<const Animator*>(&component)) {
        out["type"] = "Animator";
        Json states = Json::array();
        for (auto& state : animator->states())
            states.push_back({{"name", state.name}, {"duration", state.duration}, {"loop", state.loop}});
        out["states"] = std::move(states);
        out["initial"] = animator->initial_state();
        Json transitions = Json::array();
        for (auto& transition : animator->transitions())
            transitions.push_back({{"from", transition.from},
                                   {"to", transition.to},
                                   {"condition", enum_name(condition_names, transition.condition)},
                                   {"parameter", transition.parameter},
                                   {"value", transition.value}});
        out["transitions"] = std::move(transitions);
    } else if (auto* listener = dynamic_cast<const AudioListener*>(&component)) {
        out["type"] = "AudioListener";
        out["muted"] = listener->muted();
    } else {
        return std::nullopt;
    }
    return out;
}

} // namespace

// Wraps read_node for callers that have a JSON value already, and ensures that the result holds
// either a root or an error, not both.
TemplateFileResult node_from_json(const Json& json) {
    TemplateFileResult result;
    result.root = read_node(json, result.error, "");
    // The error decides, not the pointer: when "enabled" of a childless node's last component is
    // no boolean, read_node records the error and still returns the node.
    if (!result.error.empty())
        result.root.reset();
    else if (!result.root)
        result.error = "not a node";
    return result;
}

SceneFileResult parse_scene(std::string_view text) {
    SceneFileResult result;
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // is tested next.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!json.is_object() || !json.contains("roots") || !json["roots"].is_array()) {
        result.error = "a scene file is an object with a \"roots\" array";
        return result;
    }
    for (auto& item : json["roots"]) {
        auto root = read_node(item, result.error, "");
        if (!root) {
            if (result.error.empty())
                result.error = "a root is not a node";
            // Roots read before the failing one are thrown away, so this path does not hand out
            // part of a scene.
            result.roots.clear();
            return result;
        }
        result.roots.push_back(std::move(root));
    }
    return result;
}

TemplateFileResult parse_template(std::string_view text) {
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
        return {nullptr, "not valid JSON"};
    return node_from_json(json);
}

// Writes the node and its subtree in the form read_node accepts. Flags that have their default
// value and empty lists are left out, since the reader fills in the same defaults.
Json node_to_json(const Node& node) {
    Json out;
    out["name"] = node.name();
    // This is the node's own flag; absent means active when read back.
    if (!node.active_self())
        out["active"] = false;
    out["position"] = vec(node.position());
    out["size"] = vec(node.size());
    out["anchor_min"] = vec(node.anchor_min());
    out["anchor_max"] = vec(node.anchor_max());
    out["pivot"] = vec(node.pivot());
    out["scale"] = vec(node.scale());
    out["rotation"] = vec(node.rotation());
    out["color"] = to_hex_color(node.color());
    Json components = Json::array();
    for (auto& component : node.components()) {
        // Built-in classes are tried first, so a registered writer is asked only about components
        // that write_builtin does not recognise.
        std::optional<Json> written = write_builtin(*component);
        if (!written) {
            for (auto& [type, kind] : custom_kinds()) {
                // A fresh object for each writer, so one that returns false after storing some
                // members leaves nothing behind for the next.
                Json custom;
                if (kind.writer && kind.writer(*component, custom)) {
                    // Set after the writer has run, so the type always equals the registry key
                    // under which read_node will look up the reader, whatever the writer stored
                    // there.
                    custom["type"] = type;
                    written = std::move(custom);
                    break;
                }
            }
        }
        // A component that neither side can write is left out of the output without a message.
        if (!written)
            continue;
        if (!component->enabled())
            (*written)["enabled"] = false;
        components.push_back(std::move(*written));
    }
    if (!components.empty())
        out["components"] = std::move(components);
    Json children = Json::array();
    for (Node* child : node.children())
        children.push_back(node_to_json(*child));
    if (!children.empty())
        out["children"] = std::move(children);
    return out;
}

// The "scene" name is informative only: parse_scene looks at "roots" and nothing else at this
// level.
std::string scene_to_text(const Scene& scene) {
    Json out;
    out["scene"] = scene.name();
    Json roots = Json::array();
    for (Node* root : scene.roots())
        roots.push_back(node_to_json(*root));
    out["roots"] = std::move(roots);
    return out.dump(2);
}

// For example, "Lobby" gives "scenes/Lobby.json".
std::string scene_path(std::string_view scene_name) {
    return std::string(scene_folder) + std::string(scene_name) + ".json";
}

std::string template_path(std::string_view template_name) {
    return std::string(template_folder) + std::string(template_name) + ".json";
}

std::unique_ptr<Node> load_template(const AssetSource& assets, std::string_view name) {
    const std::string path = template_path(name);
    auto text = assets.read_text(path);
    if (!text) {
        log_warning("template not found: " + path);
        return nullptr;
    }
    auto parsed = parse_template(*text);
    if (!parsed.ok()) {
        log_error("template " + path + " is malformed: " + parsed.error);
        return nullptr;
    }
    // root is a member of a local and not a local itself, so it needs an explicit move to be
    // returned.
    return std::move(parsed.root);
}

// Registering a name again replaces both its reader and its writer.
void register_component_type(std::string type, ComponentReader reader, ComponentWriter writer) {
    custom_kinds()[std::move(type)] = ComponentKind{std::move(reader), std::move(writer)};
}

} // namespace holdem::core
