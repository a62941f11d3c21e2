#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"

#include <cstdint>

namespace holdem::core {
class FrameLoop;
class Label;
} // namespace holdem::core

namespace holdem::table {

// The pot label in the middle of the table, counting up to each new pot. The table controller owns
// one and binds its label; the pot only grows within a hand.
class PotCounter {
public:
    explicit PotCounter(core::FrameLoop& loop);

    // The pot label; its parent is the pot badge.
    core::Ref<core::Label> POTTableMoneyUI;
    // The pot as last shown (the target of the running count).
    std::int64_t CurrentPotMoney = 0;

    // Counts the label up to target over at most its last 200 units; nothing when target is not
    // above the pot. A count still running is taken over by the new one, which starts at or above
    // its target.
    core::SequenceHandle POTMoneyAction(std::int64_t target);
    // The pot of a new hand: no count, the label "0", the badge hidden.
    void Reset();

private:
    core::Sequence count(std::int64_t from, std::int64_t target);

    core::FrameLoop& m_loop;
    core::SequenceOwner m_sequences;
    core::SequenceHandle m_running;
};

} // namespace holdem::table
