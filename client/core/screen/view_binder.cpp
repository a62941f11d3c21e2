/*
 * Resolves view names to references for one host. Both node() and the header's get() go through
 * find(), and a failed look-up is logged and recorded while the caller receives an empty
 * reference, so binding continues and one pass gathers every problem.
 */
#include "client/core/screen/view_binder.h"

#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "common/log.h"

#include <cxxabi.h>

#include <memory>

namespace holdem::core {
namespace {

// "holdem::core::TextField" -> "TextField".
std::string short_type_name(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace

ViewBinder::ViewBinder(Node& host, std::string scene_name, ViewScope scope)
    : m_host(host), m_scene_name(std::move(scene_name)), m_scope(scope) {}

NodeRef ViewBinder::node(std::string_view name) {
    Node* found = find(name);
    return found ? found->ref() : NodeRef{};
}

Node* ViewBinder::find(std::string_view name) {
    Scene* scene = m_scope == ViewScope::HostScene ? m_host.root().scene() : nullptr;
    Node* found = scene ? scene->find_by_name(name) : m_host.find_by_name(name);
    if (!found) {
        m_missing.emplace_back(name);
        log_warning(m_scene_name + ": no node " + std::string(name));
    }
    return found;
}

void ViewBinder::report(std::string_view name, const std::type_info& wanted) {
    const std::string component = short_type_name(wanted);
    // Reached only after find() succeeded, so one look-up never adds both kinds of entry.
    m_missing.push_back(std::string(name) + " (" + component + ")");
    log_warning(m_scene_name + ": node " + std::string(name) + " has no " + component);
}

} // namespace holdem::core
