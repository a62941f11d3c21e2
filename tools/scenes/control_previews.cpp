/*
 * Fills in nodes of a canvas that is already built, so that a panel can be pictured as it looks in
 * play. Each function finds its nodes through preview_node and changes their active flag, text,
 * colour, sprite or position in place; nothing is created here. The names must match those the
 * node builders give, and a node must carry the component asked for, since the result of get() is
 * used straight away.
 */
#include "tools/scenes/control_previews.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/slider.h"
#include "tools/scenes/scene_kit.h"

#include <stdexcept>
#include <string>

namespace holdem::scenes {
namespace {

// A plain name is found at any depth, as menuPanel is from the canvas although it sits below
// subScript; a name with a slash is followed as a path from root. A missing node throws, so
// renaming one in a builder stops the preview.
core::Node& preview_node(core::Node& root, std::string_view path) {
    core::Node* found = path.find('/') == std::string_view::npos ? root.find_by_name(path) : root.find(path);
    if (!found)
        throw std::runtime_error("preview: no node " + std::string(path) + " below " + root.name());
    return *found;
}

// How the picker paints its tabs: the chosen one white on black text.
void paint_preview_tab(core::Node& panel, const std::string& name, bool chosen) {
    const Color white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    core::Node& button = preview_node(panel, name);
    button.get<core::Image>()->set_color(chosen ? white : black);
    preview_node(button, name + "Text").get<core::Label>()->set_color(chosen ? black : white);
}

} // namespace

void fill_picker_preview(core::Node& canvas, PickerTab tab) {
    core::Node& panel = preview_node(canvas, "emoticonPanel");
    panel.set_active(true);
    const bool speech = tab == PickerTab::Speech;
    paint_preview_tab(panel, "emoticonListButton", !speech);
    paint_preview_tab(panel, "speechListButton", speech);
    preview_node(panel, "emoticonListPanel").set_active(!speech);
    preview_node(panel, "speechListPanel").set_active(speech);
    core::Node& hero = preview_node(canvas, "player");
    preview_node(hero, "emoticonBubble").set_active(true);
    preview_node(hero, "emoticonBubble/emoticonImage")
        .get<core::Image>()
        ->set_sprite(sprite("emoticon/ThumbsUp"));
    preview_node(hero, "speechBubble").set_active(true);
    preview_node(hero, "speechBubble/speechText").get<core::Label>()->set_text("Good luck!");
}

void fill_menu_preview(core::Node& canvas) {
    preview_node(canvas, "menuPanel").set_active(true);
    core::Node& marker = preview_node(canvas, "ExitReservationImage");
    // Only the image moves, not the button that holds it: its centre goes from 45 units above the
    // canvas's top edge to 45 below, which brings its full height of 80 into view.
    marker.set_position({0, -90, 0});
    preview_node(marker, "ExitReservationText").get<core::Label>()->set_text("Exit reservation");
    // The big-blind panel is built in the action panel's place, so only one of them may show.
    preview_node(canvas, "actionPanel").set_active(false);
    core::Node& blind = preview_node(canvas, "bigBlindRequestPanel");
    blind.set_active(true);
    preview_node(blind, "bigBlindRequestImg_1").set_active(true);
}

void fill_menu_panel_preview(core::Node& canvas, MenuPanel panel) {
    // The quit text is built empty and needs words; the other two panels only need showing.
    if (panel == MenuPanel::Quit) {
        preview_node(canvas, "exitHoldemPanel").set_active(true);
        preview_node(canvas, "exitHoldemText").get<core::Label>()->set_text("Are you sure you want to exit?");
        return;
    }
    preview_node(canvas, panel == MenuPanel::HandRank ? "HandRank" : "inGameOptionPanel").set_active(true);
}

void fill_rebuy_preview(core::Node& canvas) {
    core::Node& panel = preview_node(canvas, "rebuyPanel");
    panel.set_active(true);
    const auto write = [&panel](std::string_view name, std::string value) {
        preview_node(panel, name).get<core::Label>()->set_text(std::move(value));
    };
    write("avilableBalanceText", "1,250,000");
    write("rebuyValue", "200,000");
    write("minValueText", "100,000");
    write("maxValueText", "400,000");
    write("rebuyTimerText", "12");
    preview_node(panel, "rebuyTimerImage").get<core::Image>()->set_fill_amount(0.75);
    auto* slider = preview_node(panel, "rebuySlider").get<core::Slider>();
    // The value lies a third of the way along, (200000 - 100000) / 300000, and agrees with the
    // amounts written above.
    slider->set_range(100000, 400000);
    slider->set_value(200000);
}

} // namespace holdem::scenes
