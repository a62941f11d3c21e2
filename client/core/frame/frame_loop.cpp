/*
 * Runs a frame by stepping through posted work, sequences, per-frame updates and deferred edits in
 * a fixed order. The order carries results forward: time moves first so that waits compare against
 * the new frame, and posted work runs before sequences so that their conditions see its effects at
 * once. Live loops register in a shared list, through which code without a reference can reach the
 * newest one.
 */
#include "client/core/frame/frame_loop.h"

#include "common/log.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace holdem::core {

namespace {

std::vector<FrameLoop*>& live_loops() {
    static std::vector<FrameLoop*> loops;
    return loops;
}

// Deferred edits that keep deferring more edits are cut off here and resumed next frame.
constexpr int max_deferred_rounds = 64;

} // namespace

FrameLoop::FrameLoop() : m_scheduler(m_time) {
    live_loops().push_back(this);
}

FrameLoop::~FrameLoop() {
    std::erase(live_loops(), this);
}

FrameLoop* FrameLoop::current() {
    auto& loops = live_loops();
    return loops.empty() ? nullptr : loops.back();
}

void FrameLoop::tick(double unscaled_seconds) {
    assert(!m_in_tick && "FrameLoop::tick is not re-entrant");
    m_in_tick = true;
    m_time.advance(unscaled_seconds);
    m_inbox.drain();
    m_scheduler.resume_waiting();
    run_updates();
    m_scheduler.resume_end_of_frame();
    run_deferred();
    m_input.end_frame();
    m_in_tick = false;
}

Subscription FrameLoop::add_update(std::function<void()> update) {
    auto entry = std::make_shared<Update>(Update{std::move(update)});
    m_updates.push_back(entry);
    // Holds the entry weakly, so the subscription may outlive the loop. Undoing only marks the
    // entry, because run_updates may be walking the list.
    return Subscription([weak = std::weak_ptr<Update>(entry)] {
        if (auto live = weak.lock()) {
            live->removed = true;
            live->run = nullptr;
        }
    });
}

void FrameLoop::defer_to_frame_end(std::function<void()> edit) {
    if (edit)
        m_deferred.push_back(std::move(edit));
}

void FrameLoop::run_updates() {
    // Indexing up to a count taken beforehand survives a push_back that reallocates the vector and
    // leaves newcomers out of this pass.
    const std::size_t count = m_updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = m_updates[i];
        if (!entry->removed) {
            // A copy: the update may end its own subscription.
            auto run = entry->run;
            run();
        }
    }
    std::erase_if(m_updates, [](const auto& entry) { return entry->removed; });
}

void FrameLoop::run_deferred() {
    for (int round = 0; round < max_deferred_rounds && !m_deferred.empty(); ++round) {
        // Takes the batch out first, so an edit can append to m_deferred without disturbing this
        // loop.
        auto edits = std::move(m_deferred);
        m_deferred.clear();
        for (auto& edit : edits)
            edit();
    }
    if (!m_deferred.empty())
        log_warning("deferred edits keep deferring; the rest run next frame");
}

} // namespace holdem::core
