/*
 * Keeps a tree in which a parent owns its children and components, while the parent and scene
 * pointers only point back. Moving a node hands over its unique_ptr: detach or Scene::detach_root
 * releases it and add_child takes it, each fixing the back pointers. Destruction stops the
 * sequences of the whole subtree before freeing anything, and destroy leaves the freeing to the
 * end of the frame when a loop exists.
 */
#include "client/core/scene/node.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/frame/sequence.h"
#include "client/core/scene/scene.h"

#include <algorithm>
#include <cassert>

namespace holdem::core {

// Refs watch m_life weakly, so its release along with the node turns them null; the int's value
// carries nothing.
Node::Node(std::string name) : m_name(std::move(name)), m_life(std::make_shared<int>(0)) {}

Node::~Node() {
    // Sequences first, while everything they may refer to still exists.
    stop_all_sequences();
    // Children go last to first and before the components, so a child's destructor still finds its
    // parent's components in place.
    while (!m_children.empty())
        m_children.pop_back();
    while (!m_components.empty())
        m_components.pop_back();
    m_sequences.reset();
}

void Node::stop_all_sequences() {
    if (m_sequences)
        m_sequences->stop_all();
    for (auto& component : m_components)
        component->stop_sequences();
    for (auto& child : m_children)
        child->stop_all_sequences();
}

bool Node::active_in_hierarchy() const {
    for (const Node* node = this; node; node = node->m_parent)
        if (!node->m_active)
            return false;
    return true;
}

Scene* Node::scene() const {
    const Node* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return node->m_scene;
}

Node& Node::root() {
    Node* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return *node;
}

Node* Node::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> result;
    result.reserve(m_children.size());
    for (auto& child : m_children)
        result.push_back(child.get());
    return result;
}

Node& Node::add_child(std::unique_ptr<Node> child) {
    assert(child && !child->m_parent);
    child->m_parent = this;
    // Keeps the scene pointer on roots only; scene() reaches it by climbing.
    child->m_scene = nullptr;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

Node& Node::add_child(std::string name) {
    return add_child(std::make_unique<Node>(std::move(name)));
}

std::unique_ptr<Node> Node::detach() {
    if (!m_parent)
        return nullptr;
    auto& siblings = m_parent->m_children;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& child) { return child.get() == this; });
    assert(found != siblings.end());
    // Ownership moves out before the erase, which would otherwise delete this very node.
    std::unique_ptr<Node> self = std::move(*found);
    siblings.erase(found);
    m_parent = nullptr;
    return self;
}

void Node::set_parent(Node& new_parent) {
    // Meeting this node on the way up from new_parent would mean a cycle, a subtree owning itself.
    // The climb starts at new_parent, so passing the node itself is caught too.
    for (const Node* node = &new_parent; node; node = node->m_parent)
        assert(node != this && "a node cannot become its own descendant");
    if (m_parent == &new_parent)
        return;
    if (m_parent) {
        new_parent.add_child(detach());
        return;
    }
    if (m_scene) {
        new_parent.add_child(m_scene->detach_root(*this));
        return;
    }
    assert(false && "set_parent of a detached root: use add_child with its owner");
}

std::size_t Node::sibling_index() const {
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

void Node::set_sibling_index(std::size_t index) {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    const std::size_t from = sibling_index();
    // The index counts in the list as it ends up: moving a to 1 in a, b, c gives b, a, c. Anything
    // past the end means last place.
    const std::size_t to = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

Node* Node::find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names are skipped, so "/a//b/" finds the same node as "a/b", and an empty path
        // gives this node.
        if (name.empty())
            continue;
        const Node* next = nullptr;
        for (auto& child : node->m_children) {
            // The first match is final, with no backtracking: if only a second "a" holds "b", the
            // path "a/b" finds nothing.
            if (child->m_name == name) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return const_cast<Node*>(node);
}

Node* Node::find_by_name(std::string_view name) const {
    if (m_name == name)
        return const_cast<Node*>(this);
    for (auto& child : m_children)
        if (auto* found = child->find_by_name(name))
            return found;
    return nullptr;
}

std::unique_ptr<Node> Node::instantiate() const {
    // The pending-destroy mark and the sequences are not carried over, so a copy of a node
    // awaiting destruction starts fresh.
    auto copy = std::make_unique<Node>(m_name);
    copy->m_active = m_active;
    copy->m_position = m_position;
    copy->m_size = m_size;
    copy->m_anchor_min = m_anchor_min;
    copy->m_anchor_max = m_anchor_max;
    copy->m_pivot = m_pivot;
    copy->m_scale = m_scale;
    copy->m_rotation = m_rotation;
    copy->m_color = m_color;
    // Children come before components because attach runs awake, which can then already find the
    // copied subtree.
    for (auto& child : m_children)
        copy->add_child(child->instantiate());
    // A component whose clone gives null is left out of the copy.
    for (auto& component : m_components)
        if (auto cloned = component->clone())
            copy->attach(std::move(cloned));
    return copy;
}

Node& Node::instantiate_into(Node& parent) const {
    return parent.add_child(instantiate());
}

void Node::destroy() {
    // A second call must not queue a second removal.
    if (m_destroy_pending)
        return;
    m_destroy_pending = true;
    stop_all_sequences();
    FrameLoop* loop = FrameLoop::current();
    if (!loop) {
        destroy_now();
        return;
    }
    // Holds a ref instead of this, since the node may be gone by the end of the frame, for example
    // freed along with its parent; the ref is then null and nothing happens.
    loop->defer_to_frame_end([ref = ref()] {
        if (Node* node = ref.get())
            node->destroy_now();
    });
}

void Node::destroy_now() {
    if (m_parent) {
        // The returned owner is dropped here, which deletes this node, so no member may be touched
        // afterwards.
        detach();
        return;
    }
    if (m_scene) {
        m_scene->detach_root(*this);
        return;
    }
    // A detached root belongs to whoever holds it; it stays marked for destruction.
}

void Node::attach(std::unique_ptr<Component> component) {
    assert(component && !component->m_node);
    component->m_node = this;
    m_components.push_back(std::move(component));
    // Runs last, so that awake can use its node and is already found by get.
    m_components.back()->awake();
}

void Node::remove(Component& component) {
    auto found = std::find_if(m_components.begin(), m_components.end(),
                              [&component](const auto& held) { return held.get() == &component; });
    if (found == m_components.end())
        return;
    component.stop_sequences();
    // Taken out of the list first, so the component is no longer listed when it is deleted on
    // return.
    std::unique_ptr<Component> removed = std::move(*found);
    m_components.erase(found);
}

SequenceOwner& Node::sequences() {
    // Made on first use and bound to the loop current at that moment; later calls return the same
    // owner without looking at the current loop.
    if (!m_sequences) {
        FrameLoop* loop = FrameLoop::current();
        assert(loop && "node sequences need a frame loop");
        m_sequences = std::make_unique<SequenceOwner>(*loop);
    }
    return *m_sequences;
}

} // namespace holdem::core
