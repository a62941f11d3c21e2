/*
 * Owns the root nodes in order and searches or visits their trees. A root enters through add_root,
 * which sets its scene pointer, and leaves through detach_root, which clears it; Node's destroy
 * and set_parent rely on the latter to release a root.
 */
#include "client/core/scene/scene.h"

#include <algorithm>
#include <cassert>

namespace holdem::core {

Scene::Scene(std::string name, int build_index) : m_name(std::move(name)), m_build_index(build_index) {}

Scene::~Scene() {
    // Every root's sequences stop before any root is freed, so none is left running that refers to
    // a tree already gone.
    for (auto& root : m_roots)
        root->stop_all_sequences();
    while (!m_roots.empty())
        m_roots.pop_back();
}

std::vector<Node*> Scene::roots() const {
    std::vector<Node*> result;
    result.reserve(m_roots.size());
    for (auto& root : m_roots)
        result.push_back(root.get());
    return result;
}

Node& Scene::add_root(std::unique_ptr<Node> root) {
    assert(root && !root->m_parent && !root->m_scene);
    root->m_scene = this;
    m_roots.push_back(std::move(root));
    return *m_roots.back();
}

Node& Scene::add_root(std::string name) {
    return add_root(std::make_unique<Node>(std::move(name)));
}

std::unique_ptr<Node> Scene::detach_root(Node& root) {
    auto found = std::find_if(m_roots.begin(), m_roots.end(),
                              [&root](const auto& held) { return held.get() == &root; });
    // A node that is not a root of this scene gives null and changes nothing.
    if (found == m_roots.end())
        return nullptr;
    std::unique_ptr<Node> detached = std::move(*found);
    m_roots.erase(found);
    detached->m_scene = nullptr;
    return detached;
}

Node* Scene::find(std::string_view path) const {
    // Leading slashes are optional: "/Canvas/Panel" looks for "Panel" under the root "Canvas".
    while (path.starts_with('/'))
        path.remove_prefix(1);
    const auto slash = path.find('/');
    const auto root_name = path.substr(0, slash);
    const auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& root : m_roots) {
        if (root->name() != root_name)
            continue;
        // The first root of that name decides; a later one with the same name is not tried.
        return rest.empty() ? root.get() : root->find(rest);
    }
    return nullptr;
}

Node* Scene::find_by_name(std::string_view name) const {
    for (auto& root : m_roots)
        if (auto* found = root->find_by_name(name))
            return found;
    return nullptr;
}

namespace {

void visit_refs(Node& node, std::vector<NodeRef>& out) {
    out.push_back(node.ref());
    for (Node* child : node.children())
        visit_refs(*child, out);
}

} // namespace

void Scene::visit(const std::function<void(Node&)>& visitor) const {
    // Refs rather than pointers, because a visitor may delete nodes still to come; those are
    // skipped, and nodes added meanwhile are not visited.
    std::vector<NodeRef> snapshot;
    for (auto& root : m_roots)
        visit_refs(*root, snapshot);
    for (auto& ref : snapshot)
        if (Node* node = ref.get())
            visitor(*node);
}

} // namespace holdem::core
