/*
 * Builds the hidden rebuy panel: title, balance, chosen amount, a slider with its two bounds, a
 * count-down ring and the two answer buttons. The amounts are written as 0 and the slider gets no
 * range here, so all of them have to be filled in before the panel is shown. Positions count from
 * the panel's centre, and those that depend on its width are worked out from size.x.
 */
#include "tools/scenes/rebuy_nodes.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/slider.h"
#include "client/table/participation/rebuy_panel.h"
#include "tools/scenes/scene_kit.h"

namespace holdem::scenes {

void add_rebuy_panel(core::Node& canvas, const TableLayout& layout) {
    const Color gold = rgb(229, 190, 74);
    // The widths are written as doubles because braces do not allow a whole number chosen at run
    // time to turn into one.
    const Vec2 size{layout.orientation == Orientation::Horizontal ? 900.0 : 960.0, 560};
    core::Node& panel = place(canvas, "rebuyPanel", {0, 0}, size, Shown::No);
    // The count-down's starting text below, 15, repeats this value, so change both together.
    panel.add<table::RebuyPanel>().bookingTime = 15;
    picture(place(panel, "rebuyGround", {0, 0}, {size.x - 44, size.y - 44}), "", rgb(22, 30, 36));
    picture(place(panel, "rebuyFrame", {0, 0}, size), sprite("UI/Panel_Dark"));
    translated(place(panel, "Title", {0, 220}, {600, 60}), "Rebuy", {.size = 40, .color = gold});

    translated(place(panel, "balanceCaption", {-150, 140}, {260, 44}), "Money",
               {.size = 28, .alignment = core::TextAlignment::MiddleRight});
    text(place(panel, "avilableBalanceText", {130, 140}, {280, 44}), "0",
         {.size = 28, .alignment = core::TextAlignment::MiddleLeft});
    text(place(panel, "rebuyValue", {0, 66}, {500, 70}), "0", {.size = 52, .color = gold});

    // Leaves 150 on each side for the MIN and MAX buttons: a panel 900 wide has a track of 600,
    // and the buttons reach from 315 to 425 of its half width of 450.
    const double track = size.x - 300;
    core::Node& slider = place(panel, "rebuySlider", {0, -20}, {track, 44});
    picture(slider, sprite("UI/Slider_Track"));
    slider.add<core::Slider>().set_whole_numbers(true);
    for (const bool top : {false, true}) {
        const double x = (top ? 1 : -1) * (track / 2 + 70);
        core::Node& bound = place(panel, top ? "rebuyMaxButton" : "rebuyMinButton", {x, -20}, {110, 60});
        picture(bound, sprite("UI/Button_Dark"));
        bound.add<core::Button>();
        text(place(bound, "Text", {0, 2}, {100, 50}), top ? "MAX" : "MIN", {.size = 26});
        // The limits stand below the track's two ends and are aligned outwards, so longer amounts
        // grow towards the middle.
        text(place(panel, top ? "maxValueText" : "minValueText", {(top ? 1 : -1) * (track / 2 - 90), -76},
                   {240, 40}),
             "0",
             {.size = 24,
              .alignment = top ? core::TextAlignment::MiddleRight : core::TextAlignment::MiddleLeft});
    }

    core::Node& timer = place(panel, "rebuyTimer", {size.x / 2 - 90, 200}, {96, 96});
    auto& ring = picture(place(timer, "rebuyTimerImage", {0, 0}, {96, 96}), sprite("Table/TimerRing"));
    ring.set_type(core::ImageType::Filled);
    ring.set_fill_method(core::FillMethod::Radial360);
    ring.set_fill_origin(2);
    // Full at the start; the fill amount shrinks the ring as a share of 1, as 0.75 does in the
    // preview.
    ring.set_fill_amount(1);
    text(place(timer, "rebuyTimerText", {0, 0}, {80, 60}), "15", {.size = 34});

    button(panel, "rebuyConfirmButton", {-180, -190}, {300, 90}, "UI/Button_Green", "Confirm", 32);
    button(panel, "rebuyCancelButton", {180, -190}, {300, 90}, "UI/Button_Gray", "Cancel", 32);
}

} // namespace holdem::scenes
