/*
 * Runs the pot label up to a new total as a frame sequence, with at most one count alive, since a
 * new one stops the last.
 */
#include "client/table/pot/pot_counter.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/util/money_text.h"
#include "client/table/pot/money_ticker.h"

#include <algorithm>

namespace holdem::table {

PotCounter::PotCounter(core::FrameLoop& loop) : m_loop(loop), m_sequences(loop) {}

core::SequenceHandle PotCounter::POTMoneyAction(std::int64_t target) {
    if (target <= 0 || CurrentPotMoney >= target)
        return {};
    // From 500 to 1000 the count starts at 800; from 500 to 600 it starts at 500.
    const std::int64_t from = std::max(CurrentPotMoney, target - ticker_span);
    // Stored before the count runs, so the next call compares with the final pot and not with the
    // number still on the label.
    CurrentPotMoney = target;
    m_running.stop();
    m_running = m_sequences.start(count(from, target));
    return m_running;
}

core::Sequence PotCounter::count(std::int64_t from, std::int64_t target) {
    MoneyTicker ticker(from, target, money_rates, StepRounding::Down);
    while (!ticker.done()) {
        ticker.step(m_loop.time().delta_time());
        core::set_text(POTTableMoneyUI, core::N0(ticker.value()));
        co_await core::next_frame();
    }
    core::set_text(POTTableMoneyUI, core::N0(target));
}

void PotCounter::Reset() {
    // Stopped first, or the running count would write over the "0" on its next frame.
    m_running.stop();
    CurrentPotMoney = 0;
    core::Label* label = POTTableMoneyUI.get();
    if (!label)
        return;
    label->set_text("0");
    if (core::Node* badge = label->node().parent())
        badge->set_active(false);
}

} // namespace holdem::table
