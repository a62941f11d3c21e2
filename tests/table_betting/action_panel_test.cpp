/*
 * Tests which pictures an action panel shows and when its buttons reach the host. The fixture
 * builds three buttons with an image and a label each, then binds the panel to a fake host. The
 * tests set a label, switch usability and read back the pictures, the button states and what the
 * host recorded.
 */
#include "client/table/betting/action_panel.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

namespace holdem::table {
namespace {

class ActionPanelTest : public ::testing::Test {
protected:
    ActionPanelTest() {
        core::Node& root = table.add_child("actionPanel");
        for (int k = 0; k < 3; ++k) {
            core::Node& button = root.add_child("actionButton_" + std::to_string(k));
            button.add<core::Button>();
            button.add_child("actionImg_" + std::to_string(k)).add<core::Image>();
            button.add_child("actionText_" + std::to_string(k)).add<core::Label>();
        }
        root.add_child("callMoney").add<core::Label>();
        panel = &root.add<ActionPanel>();
        // The nodes must be in the tree before this call, which returns the names it could not
        // find. The short sprite names show the state and the button: "t1" is button 1 while
        // usable.
        missing = panel->Bind(host, {.actionSpriteFalse = {"f0", "f1", "f2"},
                                     .actionSpriteTrue = {"t0", "t1", "t2"},
                                     .actionSpriteCall = "call",
                                     .actionSpriteRaise = "raise"});
    }

    std::vector<std::string> pictures() const {
        std::vector<std::string> sprites;
        for (const auto& image : panel->actionImg)
            sprites.push_back(image->sprite());
        return sprites;
    }
    void label(int k, std::string text) { panel->actionText[k]->set_text(std::move(text)); }

    // Members are built in this order, so loop exists before host takes it. `panel` points into
    // the tree that `table` owns.
    core::FrameLoop loop;
    testing::FakeHost host{loop, {}};
    core::Node table{"Canvas"};
    ActionPanel* panel = nullptr;
    std::vector<std::string> missing;
};

TEST_F(ActionPanelTest, UsableShowsTheCallPicturesWhenTheMiddleButtonCalls) {
    EXPECT_TRUE(missing.empty());
    struct Case {
        const char* middle;
        bool usable;
        std::vector<std::string> pictures;
    };
    // The first two rows differ only in the middle label: CALL changes the pictures of buttons 1
    // and 2, while button 0 keeps "t0". The last row shows that CALL makes no difference while the
    // panel is unusable.
    const Case cases[] = {
        {"CALL", true, {"t0", "call", "raise"}},
        {"CHECK", true, {"t0", "t1", "t2"}},
        {"CALL", false, {"f0", "f1", "f2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.middle) + (c.usable ? " usable" : " unusable"));
        label(1, c.middle);
        panel->SetInteractable(c.usable);
        EXPECT_EQ(pictures(), c.pictures);
        EXPECT_EQ(host.toggles_shown, !c.usable);
        for (const auto& button : panel->actionButton)
            EXPECT_EQ(button->interactable(), c.usable);
    }
}

TEST_F(ActionPanelTest, ButtonsCallTheControllerOnlyWhileUsable) {
    panel->SetInteractable(true);
    for (const auto& button : panel->actionButton)
        button->click();
    EXPECT_EQ(host.clicks, (std::vector<int>{0, 1, 2}));
    panel->SetInteractable(false);
    panel->actionButton[1]->click();
    // Still three, so the click on the unusable button was not passed on.
    EXPECT_EQ(host.clicks.size(), 3u);
}

} // namespace
} // namespace holdem::table
