#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"

namespace holdem::core {
class FrameLoop;
}

namespace holdem::table {

// The notice that a bet has reached the table's cap (the controller's `Notice`, behind its
// `NoticeOn()`): shown for 3 seconds. Asked again while shown, it keeps to its first 3 seconds
// rather than starting another count that would hide a later showing early.
class CapNotice {
public:
    static constexpr double shown_seconds = 3;

    CapNotice(core::FrameLoop& loop, core::NodeRef notice);

    void NoticeOn();
    // `re`: the notice is shown.
    bool re() const { return m_shown; }

private:
    core::Sequence hide_later();

    core::NodeRef m_notice;
    bool m_shown = false;
    core::SequenceOwner m_sequences;
};

} // namespace holdem::table
