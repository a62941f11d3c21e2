/*
 * Destroys a node a fixed time after it is first shown, unless something else has removed it
 * during the wait.
 */
#include "client/present/view/destroy_object.h"

#include "client/core/frame/sequence.h"
#include "client/core/scene/node.h"

namespace holdem::present {

using namespace core;

namespace {

Sequence destroy_after(NodeRef target, double seconds) {
    co_await wait_seconds(seconds);
    if (target)
        target->destroy();
}

} // namespace

void DestroyObject::awake() {
    if (node().active_in_hierarchy())
        OnEnable();
}

void DestroyObject::OnEnable() {
    // The flag is never cleared, so showing the object again does not start a second countdown.
    if (m_counting)
        return;
    m_counting = true;
    sequences().start(destroy_after(node().ref(), lifetime_seconds));
}

} // namespace holdem::present
