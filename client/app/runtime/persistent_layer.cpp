#include "client/app/runtime/persistent_layer.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/startup/server_order_manager.h"
#include "client/core/startup/test_text_field.h"
#include "client/net/session/notice_banner.h"
#include "client/platform/dns/host_resolver.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/busy/loading_circle.h"
#include "common/log.h"

#include <memory>
#include <string>
#include <vector>

namespace holdem::app {
namespace {

using core::Node;

// The template's tree as a root of the process-wide scene; null (with a log line) when missing.
Node* add_template(core::SceneManager& scenes, std::string_view name) {
    auto tree = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
    if (!tree) {
        log_error("persistent layer: no template " + std::string(name));
        return nullptr;
    }
    return &scenes.persistent_scene().add_root(std::move(tree));
}

template <class T>
core::Ref<T> component_at(const Node& root, std::string_view path) {
    const Node* node = path.empty() ? &root : root.find(path);
    T* component = node ? node->template get<T>() : nullptr;
    return component ? core::ref_of(*component) : core::Ref<T>();
}

core::NodeRef node_at(const Node& root, std::string_view path) {
    Node* node = root.find(path);
    return node ? node->ref() : core::NodeRef();
}

// A node anchored to all four sides of its parent takes the parent's size.
void stretch_to(Node& node, core::Vec2 parent_size) {
    if (node.anchor_min() == core::Vec2{0, 0} && node.anchor_max() == core::Vec2{1, 1})
        node.set_size(parent_size);
    for (Node* child : node.children())
        stretch_to(*child, node.size());
}

void build_notice_banner(core::SceneManager& scenes, net::NoticeBanner& notices) {
    if (Node* banner = add_template(scenes, "NoticeBanner"))
        notices.bind(component_at<core::Image>(*banner, ""), component_at<core::Label>(*banner, "Text"));
}

void build_busy_indicator(core::SceneManager& scenes) {
    Node* root = add_template(scenes, "LoadingCircle");
    if (!root)
        return;
    auto& indicator = root->add<present::LoadingCircle>();
    indicator.Canvas = node_at(*root, "Canvas");
    indicator.Circle = node_at(*root, "Canvas/Circle");
    indicator.Chip = node_at(*root, "Canvas/Chip");
}

void on_click(const Node& panel, std::string_view button, std::function<void()> action) {
    if (auto control = component_at<core::Button>(panel, button))
        control->on_click().add(std::move(action));
}

// The debug log panel and the developer controls, one of each for the process.
void build_developer_tools(const PersistentLayerServices& services) {
    Node* panel = add_template(services.scenes, "TestTextField");
    if (!panel)
        return;
    auto& log_panel = panel->add<core::TestTextField>();
    std::vector<core::Ref<core::Label>> lines;
    for (Node* child : panel->children())
        if (child->name().starts_with("Line"))
            if (auto line = component_at<core::Label>(*child, ""))
                lines.push_back(line);
    log_panel.set_lines(std::move(lines));
    log_panel.Show = true;

    auto& manager = panel->add<core::ServerOrderManager>(services.time, platform::resolve_host_addresses,
                                                         services.endpoints.lookup_host);
    const auto controls = core::ref_of(manager);
    const auto run = [controls](void (core::ServerOrderManager::*control)()) {
        return [controls, control] {
            if (auto* live = controls.get())
                (live->*control)();
        };
    };
    on_click(*panel, "TimeSlower", run(&core::ServerOrderManager::Down_TimeSpeed));
    on_click(*panel, "TimeDefault", run(&core::ServerOrderManager::Default_TImeSpeed));
    on_click(*panel, "TimeFaster", run(&core::ServerOrderManager::Plus_TimeSpeed));
    on_click(*panel, "AddressTest", run(&core::ServerOrderManager::Test));
    on_click(*panel, "WordBytes", run(&core::ServerOrderManager::RoomIdSerialize));
    if (auto word = component_at<core::TextField>(*panel, "Word"))
        word->on_value_changed().add([controls](const std::string& text) {
            if (auto* live = controls.get())
                live->word = text;
        });
}

} // namespace

core::Subscription build_persistent_layer(const PersistentLayerServices& services) {
    std::vector<Node*> existing = services.scenes.persistent_scene().roots();
    build_notice_banner(services.scenes, services.notices);
    if (services.endpoints.developer_tools == core::DeveloperTools::On)
        build_developer_tools(services);
    // Last, so that the overlay covers everything while the client waits.
    build_busy_indicator(services.scenes);

    std::vector<core::NodeRef> layer;
    for (Node* root : services.scenes.persistent_scene().roots())
        if (std::find(existing.begin(), existing.end(), root) == existing.end())
            layer.push_back(root->ref());
    return services.scenes.on_scene_started([layer](core::Scene& scene) {
        const Node* canvas = scene.find("Canvas");
        if (!canvas)
            return;
        for (const auto& root : layer)
            if (Node* live = root.get())
                stretch_to(*live, canvas->size());
    });
}

} // namespace holdem::app
