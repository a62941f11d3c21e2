#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/node.h"
#include "client/core/scene/ref.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace holdem::core {

// Where a binder looks for its names.
enum class ViewScope {
    // The host's scene, or below the host when it is in none: a screen's views.
    HostScene,
    // The host and its descendants only: one template's views in a scene shared with others.
    BelowHost,
};

// A screen's one look-up of its views: nodes by name, searched as `scope` says. Every name that is
// missing, or whose node lacks the component asked for, is logged with the scene's (or template's)
// name and kept in missing().
class ViewBinder {
public:
    ViewBinder(Node& host, std::string scene_name, ViewScope scope = ViewScope::HostScene);

    const std::string& scene_name() const { return m_scene_name; }

    NodeRef node(std::string_view name);
    template <class T>
    Ref<T> get(std::string_view name) {
        Node* found = find(name);
        if (!found)
            return {};
        T* component = found->get<T>();
        if (!component) {
            report(name, typeid(T));
            return {};
        }
        return ref_of(*component);
    }

    // "InputID", or "InputID (TextField)" for a node without the component; in look-up order.
    const std::vector<std::string>& missing() const { return m_missing; }

private:
    Node* find(std::string_view name);
    void report(std::string_view name, const std::type_info& wanted);

    Node& m_host;
    std::string m_scene_name;
    ViewScope m_scope;
    std::vector<std::string> m_missing;
};

} // namespace holdem::core
