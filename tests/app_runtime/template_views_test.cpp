// Each process-wide template bound by its own owner, the way the persistent layer does, in one
// scene that also holds a decoy whose nodes carry the same names.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/frame/sequence.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene.h"
#include "client/core/screen/view_binder.h"
#include "client/core/startup/server_order_manager.h"
#include "client/core/startup/test_text_field.h"
#include "client/net/session/notice_banner.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/busy/loading_circle.h"
#include "client/present/present_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace holdem::app {
namespace {

namespace fs = std::filesystem;

// The walk starts at the node itself, so the root counts as below itself. A null node gives false,
// which makes an unbound view fail its check without being dereferenced.
bool is_below(const core::Node* node, const core::Node& root) {
    for (; node; node = node->parent())
        if (node == &root)
            return true;
    return false;
}

class TemplateViews : public ::testing::Test {
protected:
    void SetUp() override {
        present::register_present_components();
        // The loader is shared by the whole process and is given the address of a member of this
        // fixture.
        present::AssetBundleLoader::instance().set_source(&assets);
        // Earlier in the scene than every template, so a scene-wide look-up would land here.
        core::Node& decoy = scene.add_root("Decoy");
        // The decoys carry a Label as well, so a look-up by name and component could succeed on
        // the wrong node instead of coming back empty.
        for (const char* name : {"NoticeBanner", "Text", "Canvas", "Circle", "Chip", "Line0", "Word"})
            decoy.add_child(name).add<core::Label>();
    }
    // Takes the fixture's asset source out of the shared loader before the member is destroyed;
    // otherwise later tests could reach a dangling pointer.
    void TearDown() override { present::AssetBundleLoader::instance().set_source(nullptr); }

    // A template that cannot be loaded is recorded as a failure, and an empty root of the same
    // name takes its place. The caller gets a valid reference either way.
    core::Node& add(std::string_view name) {
        auto tree = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
        EXPECT_TRUE(tree) << name;
        return tree ? scene.add_root(std::move(tree)) : scene.add_root(std::string(name));
    }
    // BelowHost keeps the look-ups inside the given root, which is what shields them from the
    // decoy. Each call makes a new binder with its own list of missing views.
    static core::ViewBinder views_of(core::Node& root) {
        return core::ViewBinder(root, root.name(), core::ViewScope::BelowHost);
    }

    core::FileAssetSource assets{fs::path(HOLDEM_SOURCE_DIR) / "assets"};
    core::FrameLoop loop;
    core::Scene scene{"persistent", -1};
};

TEST_F(TemplateViews, EachOwnerFindsEveryViewInItsOwnTemplate) {
    core::SequenceOwner sequences(loop);
    net::NoticeBanner notices(sequences);
    core::Node& banner = add(net::NoticeBanner::template_name);
    auto banner_views = views_of(banner);
    notices.bind_view(banner_views);
    // The list is filled while binding, so it says something only after bind_view.
    EXPECT_EQ(banner_views.missing(), std::vector<std::string>{});
    notices.Enqueue("Maintenance");
    // Read from the banner's own subtree, so a notice written to the decoy's Text would not pass.
    EXPECT_EQ(banner.find("Text")->get<core::Label>()->text(), "Maintenance");

    core::Node& busy = add(present::LoadingCircle::template_name);
    auto& indicator = busy.add<present::LoadingCircle>();
    auto busy_views = views_of(busy);
    indicator.bind_view(busy_views);
    EXPECT_EQ(busy_views.missing(), std::vector<std::string>{});
    // An empty list of missing views is not enough, because the decoy has a Canvas, a Circle and a
    // Chip too; the position in the tree tells them apart.
    for (const auto& node : {indicator.Canvas, indicator.Circle, indicator.Chip})
        EXPECT_TRUE(is_below(node.get(), busy));

    core::Node& panel = add(core::TestTextField::template_name);
    // One binder serves both the log panel and the controls, so its list of missing views covers
    // the two together.
    auto panel_views = views_of(panel);
    auto& log_panel = panel.add<core::TestTextField>();
    log_panel.bind_view(panel_views);
    core::Time time;
    auto& controls = panel.add<core::ServerOrderManager>(time, nullptr, "");
    controls.bind_view(panel_views);
    EXPECT_EQ(panel_views.missing(), std::vector<std::string>{});
    ASSERT_EQ(log_panel.TextField.size(), std::size_t{core::TestTextField::line_count});
    for (const auto& line : log_panel.TextField)
        EXPECT_TRUE(is_below(&line->node(), panel));
    // The controls were given the local time object, so the doubled scale is read there and not
    // from the frame loop.
    panel.find("TimeFaster")->get<core::Button>()->click();
    EXPECT_DOUBLE_EQ(time.time_scale(), 2.0);
    // Text set on the field must reach the controls without a further call, which shows that
    // binding also connected the change.
    panel.find("Word")->get<core::TextField>()->set_text("ab");
    EXPECT_EQ(controls.word, "ab");
}

TEST_F(TemplateViews, DeveloperPanelReportsWhatItsTemplateLacksByName) {
    core::Node& panel = add(core::TestTextField::template_name);
    // Two kinds of loss: Line3 goes as a whole node, while Word stays but loses its component. The
    // first is reported by its bare name, the second with the component type in brackets.
    panel.find("Line3")->detach();
    panel.find("Word")->remove<core::TextField>();
    auto views = views_of(panel);
    auto& log_panel = panel.add<core::TestTextField>();
    log_panel.bind_view(views);
    core::Time time;
    // Bound after the log panel, so its missing view comes second in the expected list.
    panel.add<core::ServerOrderManager>(time, nullptr, "").bind_view(views);

    EXPECT_EQ(views.missing(), (std::vector<std::string>{"Line3", "Word (TextField)"}));
    // The absent line is left out and not kept as an empty entry, so the count drops by one.
    EXPECT_EQ(log_panel.TextField.size(), std::size_t{core::TestTextField::line_count - 1})
        << "the ring keeps the lines that are there";
}

} // namespace
} // namespace holdem::app
