#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/node.h"
#include "client/core/scene/ref.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace holdem::core {

// A screen's one look-up of its views: nodes by name, searched in the screen's scene (or, for a
// screen outside any scene, below its own node). Every name that is missing, or whose node lacks
// the component asked for, is logged with the scene's name and kept in missing().
class ViewBinder {
public:
    ViewBinder(Node& host, std::string scene_name);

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
    std::vector<std::string> m_missing;
};

} // namespace holdem::core
