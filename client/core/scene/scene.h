#pragma once

#include "client/core/scene/node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

// A loaded scene: its root nodes in order. Destroying the scene destroys its tree.
class Scene {
public:
    Scene(std::string name, int build_index);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return m_name; }
    // -1 for a scene outside the build order (the process-wide one).
    int build_index() const { return m_build_index; }

    std::vector<Node*> roots() const;
    Node& add_root(std::unique_ptr<Node> root);
    Node& add_root(std::string name);
    std::unique_ptr<Node> detach_root(Node& root);

    // A path whose first name is a root's ("Canvas/Panel/Title"). Null when absent.
    Node* find(std::string_view path) const;
    // The first node of that name, roots in order, depth first.
    Node* find_by_name(std::string_view name) const;
    template <class T>
    T* find_component() const {
        for (auto& root : m_roots)
            if (auto* found = root->get_in_children<T>())
                return found;
        return nullptr;
    }
    // Visits every node, roots in order, depth first, over a snapshot (edits are safe).
    void visit(const std::function<void(Node&)>& visitor) const;

private:
    std::string m_name;
    int m_build_index;
    std::vector<std::unique_ptr<Node>> m_roots;
};

} // namespace holdem::core
