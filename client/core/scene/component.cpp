/*
 * Gives each component its own life token, its active check and sequences created on first use.
 */
#include "client/core/scene/component.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/frame/sequence.h"
#include "client/core/scene/node.h"

#include <cassert>

namespace holdem::core {

Component::Component() : m_life(std::make_shared<int>(0)) {}

// A copy starts detached, with a fresh life token and no sequences, so references to the original
// never pass to the copy.
Component::Component(const Component& other) : m_enabled(other.m_enabled), m_life(std::make_shared<int>(0)) {}

Component::~Component() = default;

bool Component::active_and_enabled() const {
    return m_enabled && m_node && m_node->active_in_hierarchy();
}

SequenceOwner& Component::sequences() {
    if (!m_sequences) {
        FrameLoop* loop = FrameLoop::current();
        assert(loop && "component sequences need a frame loop");
        m_sequences = std::make_unique<SequenceOwner>(*loop);
    }
    return *m_sequences;
}

void Component::run_sequences_on(FrameLoop& loop) {
    // The first loop wins: once an owner exists a later one is ignored, so bind before sequences()
    // is first called.
    if (!m_sequences)
        m_sequences = std::make_unique<SequenceOwner>(loop);
}

void Component::stop_sequences() {
    if (m_sequences)
        m_sequences->stop_all();
}

} // namespace holdem::core
