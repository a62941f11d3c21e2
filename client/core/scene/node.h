#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdem::core {

class Scene;
class SequenceOwner;

// One element of the retained scene model. A parent owns its children (kept in order) and its
// components; everyone else holds NodeRefs.
class Node {
public:
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    bool active_self() const { return m_active; }
    bool active_in_hierarchy() const;
    void set_active(bool active) { m_active = active; }

    // Local layout, in the parent's space.
    Vec3 position() const { return m_position; }
    void set_position(Vec3 position) { m_position = position; }
    Vec2 size() const { return m_size; }
    void set_size(Vec2 size) { m_size = size; }
    Vec2 anchor_min() const { return m_anchor_min; }
    Vec2 anchor_max() const { return m_anchor_max; }
    void set_anchors(Vec2 min, Vec2 max) {
        m_anchor_min = min;
        m_anchor_max = max;
    }
    Vec2 pivot() const { return m_pivot; }
    void set_pivot(Vec2 pivot) { m_pivot = pivot; }
    Vec3 scale() const { return m_scale; }
    void set_scale(Vec3 scale) { m_scale = scale; }
    // Euler angles in degrees.
    Vec3 rotation() const { return m_rotation; }
    void set_rotation(Vec3 rotation) { m_rotation = rotation; }
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }

    Node* parent() const { return m_parent; }
    // The scene whose tree holds this node; null for a detached tree.
    Scene* scene() const;
    Node& root();

    std::size_t child_count() const { return m_children.size(); }
    Node* child(std::size_t index) const;
    // A snapshot: safe to iterate while the tree is being edited.
    std::vector<Node*> children() const;
    Node& add_child(std::unique_ptr<Node> child);
    Node& add_child(std::string name);
    // Removes this node from its parent and hands it over; null for a node without parent.
    std::unique_ptr<Node> detach();
    // Moves this node (with its subtree) to the end of new_parent's children.
    void set_parent(Node& new_parent);
    std::size_t sibling_index() const;
    void set_sibling_index(std::size_t index);

    // Descendant by a path of names relative to this node ("a/b/c"); the first child of each
    // name wins. Null when absent.
    Node* find(std::string_view path) const;
    // This node or the first descendant (depth first, in child order) with the name.
    Node* find_by_name(std::string_view name) const;

    // A deep copy: names, layout, active flags, children and copyable components (controls'
    // handlers are not copied). The copy is detached.
    std::unique_ptr<Node> instantiate() const;
    // The copy added as the last child of parent.
    Node& instantiate_into(Node& parent) const;

    // Removes the node at the end of the frame (at once when no frame loop exists). Until then
    // it stays in the tree; sequences it owns stop now.
    void destroy();
    bool destroy_pending() const { return m_destroy_pending; }

    NodeRef ref() { return NodeRef(this, m_life); }

    template <class T>
    T* get() const {
        for (auto& component : m_components)
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
        return nullptr;
    }
    // This node or the first descendant carrying T, depth first.
    template <class T>
    T* get_in_children() const {
        if (auto* found = get<T>())
            return found;
        for (auto& child : m_children)
            if (auto* found = child->get_in_children<T>())
                return found;
        return nullptr;
    }
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    void attach(std::unique_ptr<Component> component);
    // Removes (and destroys) the component now.
    void remove(Component& component);
    template <class T>
    void remove() {
        if (auto* found = get<T>())
            remove(*found);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Sequences this node owns: stopped when it is destroyed. Uses FrameLoop::current().
    SequenceOwner& sequences();

private:
    friend class Scene;
    void stop_all_sequences();
    void destroy_now();

    std::string m_name;
    bool m_active = true;
    bool m_destroy_pending = false;
    Vec3 m_position;
    Vec2 m_size{100, 100};
    Vec2 m_anchor_min{0.5, 0.5};
    Vec2 m_anchor_max{0.5, 0.5};
    Vec2 m_pivot{0.5, 0.5};
    Vec3 m_scale{1, 1, 1};
    Vec3 m_rotation;
    Color m_color;
    Node* m_parent = nullptr;
    Scene* m_scene = nullptr; // set on roots only
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::unique_ptr<SequenceOwner> m_sequences;
    std::shared_ptr<int> m_life;
};

} // namespace holdem::core
