/*
 * Builds the button that opens the picker and a hidden panel with two tabs, each with its own list
 * in the same place. The lists come from emoticon_names and speech_phrases: every entry becomes a
 * button whose EmoticonButton holds the entry's text as its value. The grids are worked out from
 * the panel size, so one code path serves both orientations. The emoticon list starts shown and
 * the speech list hidden, which has to agree with the tab built as chosen.
 */
#include "tools/scenes/emoticon_picker_nodes.h"

#include "client/core/scene/components/button.h"
#include "client/table/bubbles/emoticon_button.h"
#include "common/emoticons.h"
#include "tools/scenes/scene_kit.h"

#include <string>

namespace holdem::scenes {
namespace {

struct PickerLayout {
    Vec2 open_button;
    Vec2 panel;
    Vec2 panel_size;
};

PickerLayout picker_layout(const TableLayout& layout) {
    if (layout.orientation == Orientation::Horizontal)
        return {.open_button = {-880, -370}, .panel = {-600, -140}, .panel_size = {680, 400}};
    return {.open_button = {-440, -560}, .panel = {0, -330}, .panel_size = {900, 460}};
}

// The chosen tab is white with black text and cannot be pressed; the picker opens on emoticons.
core::Node& picker_tab(core::Node& panel, std::string name, Vec2 at, Vec2 size, std::string caption_key,
                       bool chosen) {
    const Color white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    core::Node& button = place(panel, name, at, size);
    picture(button, "", chosen ? white : black);
    button.add<core::Button>().set_interactable(!chosen);
    translated(place(button, name + "Text", {0, 0}, {size.x - 16, size.y - 8}), std::move(caption_key),
               {.size = 28, .color = chosen ? black : white});
    return button;
}

// The name only numbers the entry by its place in the list; the value is what tells the entries
// apart if the list is reordered.
core::Node& picker_entry(core::Node& list, std::string name, Vec2 at, Vec2 size, std::string value) {
    core::Node& button = place(list, std::move(name), at, size);
    picture(button, sprite("UI/Button_Dark"));
    button.add<core::Button>();
    button.add<table::EmoticonButton>().buttonValue = std::move(value);
    return button;
}

void add_emoticon_list(core::Node& panel, Vec2 size) {
    core::Node& list = place(panel, "emoticonListPanel", {0, -30}, {size.x - 40, size.y - 100});
    constexpr int columns = 6;
    const double step = (size.x - 60) / columns;
    // The whole-number division rounds up, so a part-filled last row counts: 8 names give (8 + 5)
    // / 6 = 2 rows.
    const double rows = (emoticon_names.size() + columns - 1) / columns;
    for (std::size_t k = 0; k < emoticon_names.size(); ++k) {
        const int column = static_cast<int>(k % columns);
        const int row = static_cast<int>(k / columns);
        // Centres the grid on the list: with a width of 680 the step is 103.3 and column 0 lies at
        // -258.3; two rows lie at 65 and -65.
        const Vec2 at{(column - (columns - 1) / 2.0) * step, ((rows - 1) / 2.0 - row) * 130};
        core::Node& button = picker_entry(list, "emoticonButton_" + std::to_string(k), at, {step - 12, 118},
                                          std::string(emoticon_names[k]));
        // The entry's name is also its sprite's name, so a new emoticon needs a picture called the
        // same.
        picture(place(button, "emoticonButtonImage", {0, 0}, {86, 86}),
                sprite("emoticon/" + std::string(emoticon_names[k])))
            .set_preserve_aspect(true);
    }
}

void add_speech_list(core::Node& panel, Vec2 size) {
    core::Node& list = place(panel, "speechListPanel", {0, -30}, {size.x - 40, size.y - 100}, Shown::No);
    constexpr int columns = 2;
    const double width = (size.x - 60) / columns;
    const double rows = (speech_phrases.size() + columns - 1) / columns;
    for (std::size_t k = 0; k < speech_phrases.size(); ++k) {
        const int column = static_cast<int>(k % columns);
        const int row = static_cast<int>(k / columns);
        // Two columns lie half a width either side of the middle, at -155 and 155 for a panel 680
        // wide. Five phrases make three rows, at 68, 0 and -68.
        const Vec2 at{(column - 0.5) * width, ((rows - 1) / 2.0 - row) * 68};
        core::Node& button = picker_entry(list, "speechButton_" + std::to_string(k), at, {width - 12, 60},
                                          std::string(speech_phrases[k]));
        text(place(button, "speechButtonText", {0, 0}, {width - 32, 52}), std::string(speech_phrases[k]),
             {.size = 24});
    }
}

} // namespace

void add_emoticon_picker(core::Node& canvas, const TableLayout& layout) {
    const PickerLayout at = picker_layout(layout);
    // This parent covers the whole canvas, so the layout's positions count from the canvas centre.
    // It stays active; only the panel inside is hidden, which keeps the open button in view.
    core::Node& picker = place(canvas, "EmoticonButtonAction", {0, 0}, layout.canvas);
    core::Node& open = place(picker, "openEmoticonPanelButton", at.open_button, {88, 88});
    picture(open, sprite("emoticon/Smile")).set_preserve_aspect(true);
    open.add<core::Button>();
    core::Node& panel = place(picker, "emoticonPanel", at.panel, at.panel_size, Shown::No);
    // An opaque ground under the panel's frame, so the seats below do not show through it.
    picture(place(panel, "emoticonPanelGround", {0, 0}, {at.panel_size.x - 44, at.panel_size.y - 44}), "",
            rgb(22, 30, 36));
    picture(place(panel, "emoticonPanelFrame", {0, 0}, at.panel_size), sprite("UI/Panel_Dark"));
    // For a panel 680 wide this is 310: the tabs are 300 wide with centres at -160 and 160, which
    // leaves a gap of 20 between them.
    const double tab_width = (at.panel_size.x - 60) / 2;
    const double tab_y = at.panel_size.y / 2 - 46;
    picker_tab(panel, "emoticonListButton", {-tab_width / 2 - 5, tab_y}, {tab_width - 10, 56}, "Emoticon",
               true);
    picker_tab(panel, "speechListButton", {tab_width / 2 + 5, tab_y}, {tab_width - 10, 56}, "Speech", false);
    add_emoticon_list(panel, at.panel_size);
    add_speech_list(panel, at.panel_size);
}

} // namespace holdem::scenes
