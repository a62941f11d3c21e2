/*
 * Builds the roots that live in the process-wide scene: each template's tree is added, its views
 * are looked up and bound, and the resulting components are returned as references. LayerRoots
 * remembers every root it adds, so that all of them can be handed to the canvas fitting at the
 * end. A missing template costs only its own part; the others are still built.
 */
#include "client/app/runtime/persistent_layer.h"

#include "client/core/scene/scene_manager.h"
#include "client/core/screen/view_binder.h"
#include "client/core/startup/server_order_manager.h"
#include "client/core/startup/test_text_field.h"
#include "client/net/session/notice_banner.h"
#include "client/platform/dns/host_resolver.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/busy/loading_circle.h"
#include "client/present/layout/canvas_fit.h"
#include "common/log.h"

#include <memory>
#include <string>
#include <vector>

namespace holdem::app {
namespace {

using core::Node;

// The process-wide roots this layer adds, in order.
class LayerRoots {
public:
    explicit LayerRoots(core::SceneManager& scenes) : m_scenes(scenes) {}

    // The template's tree as a root of the process-wide scene; null (with a log line) when missing.
    Node* add(std::string_view name) {
        auto tree = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
        if (!tree) {
            log_error("persistent layer: no template " + std::string(name));
            return nullptr;
        }
        // The scene takes over the tree, so the returned pointer is borrowed from it and only a
        // reference is noted for the fitting.
        Node& root = m_scenes.persistent_scene().add_root(std::move(tree));
        m_added.push_back(root.ref());
        return &root;
    }

    // Empties the list, so it is called once, after the last root has been added.
    std::vector<core::NodeRef> take() { return std::move(m_added); }

private:
    core::SceneManager& m_scenes;
    std::vector<core::NodeRef> m_added;
};

// The binder searches below the given root, and the template's name goes along with it.
core::ViewBinder template_views(Node& root, std::string_view name) {
    return core::ViewBinder(root, std::string(name), core::ViewScope::BelowHost);
}

void build_notice_banner(LayerRoots& roots, net::NoticeBanner& notices) {
    Node* banner = roots.add(net::NoticeBanner::template_name);
    if (!banner)
        return;
    auto views = template_views(*banner, net::NoticeBanner::template_name);
    notices.bind_view(views);
}

// Returns an empty reference when the template is missing, so callers must allow for having no
// indicator.
core::Ref<present::LoadingCircle> build_busy_indicator(LayerRoots& roots) {
    Node* root = roots.add(present::LoadingCircle::template_name);
    if (!root)
        return {};
    auto& indicator = root->add<present::LoadingCircle>();
    auto views = template_views(*root, present::LoadingCircle::template_name);
    indicator.bind_view(views);
    return core::ref_of(indicator);
}

// The debug log panel and the developer controls, one of each for the process.
core::Ref<core::TestTextField> build_developer_tools(LayerRoots& roots,
                                                     const PersistentLayerServices& services) {
    Node* panel = roots.add(core::TestTextField::template_name);
    if (!panel)
        return {};
    auto views = template_views(*panel, core::TestTextField::template_name);
    auto& log_panel = panel->add<core::TestTextField>();
    log_panel.bind_view(views);
    log_panel.Show = true;
    // The developer controls sit on the same node as the log panel and bind through the same
    // views. They get the resolver as a function and the host to look up from the endpoint
    // settings.
    panel
        ->add<core::ServerOrderManager>(services.time, platform::resolve_host_addresses,
                                        services.endpoints.lookup_host)
        .bind_view(views);
    return core::ref_of(log_panel);
}

} // namespace

PersistentLayer build_persistent_layer(const PersistentLayerServices& services) {
    LayerRoots roots(services.scenes);
    PersistentLayer layer;
    // Roots are added in the order of these calls: banner, developer tools, busy overlay.
    build_notice_banner(roots, services.notices);
    if (services.endpoints.developer_tools == core::DeveloperTools::On)
        layer.log_panel = build_developer_tools(roots, services);
    // Last, so that the overlay covers everything while the client waits.
    layer.busy_indicator = build_busy_indicator(roots);
    // Must follow every build step, since roots added after take() would not be fitted. The
    // fitting is tied to the subscription kept in the returned layer.
    layer.canvas_fit = present::fit_to_each_canvas(services.scenes, roots.take());
    return layer;
}

} // namespace holdem::app
