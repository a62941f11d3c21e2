#pragma once

#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/ref.h"

#include <string>
#include <utility>

// Edits a screen makes to the views it bound, each doing nothing where the view is missing (the
// binder has reported it already).
namespace holdem::core {

inline void set_text(const Ref<Label>& label, std::string text) {
    if (label)
        label->set_text(std::move(text));
}

inline void set_shown(const NodeRef& node, bool shown) {
    if (node)
        node->set_active(shown);
}

inline bool shown(const NodeRef& node) {
    return node && node->active_self();
}

} // namespace holdem::core
