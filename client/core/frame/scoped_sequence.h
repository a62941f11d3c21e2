#pragma once

#include "client/core/frame/sequence.h"

namespace holdem::core {

// A sequence started alongside the one that holds this, and stopped with it: a child whose
// callbacks refer to the holder's locals must not run on once the holder is stopped and its
// frame is gone.
class ScopedSequence {
public:
    explicit ScopedSequence(SequenceHandle handle) : m_handle(std::move(handle)) {}
    ~ScopedSequence() { m_handle.stop(); }
    ScopedSequence(const ScopedSequence&) = delete;
    ScopedSequence& operator=(const ScopedSequence&) = delete;

    void stop() const { m_handle.stop(); }

private:
    SequenceHandle m_handle;
};

} // namespace holdem::core
