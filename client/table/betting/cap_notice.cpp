/*
 * Shows a notice node and starts a coroutine that waits, hides it and clears m_shown, the flag
 * that makes calls in between return at once.
 */
#include "client/table/betting/cap_notice.h"

#include "client/core/screen/view_edits.h"

namespace holdem::table {

CapNotice::CapNotice(core::FrameLoop& loop, core::NodeRef notice)
    : m_notice(std::move(notice)), m_sequences(loop) {}

void CapNotice::NoticeOn() {
    if (m_shown)
        return;
    m_shown = true;
    core::set_shown(m_notice, true);
    m_sequences.start(hide_later());
}

core::Sequence CapNotice::hide_later() {
    co_await core::wait_seconds(shown_seconds);
    core::set_shown(m_notice, false);
    m_shown = false;
}

} // namespace holdem::table
