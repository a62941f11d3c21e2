/*
 * Shows a loading tip and replaces it on a timer. open_loading_tip() attaches the component to a
 * node that has a label; awake() then starts one endless sequence that picks, translates and
 * writes a tip, then waits.
 */
#include "client/lobby/loading_tip.h"

#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/session/read_only_value.h"
#include "client/core/util/uniform_random.h"

namespace holdem::lobby {

LoadingTip::LoadingTip(core::FrameLoop& loop, core::UniformRandom& random, Translate translate)
    : m_random(random), m_translate(std::move(translate)) {
    run_sequences_on(loop);
}

std::string LoadingTip::tip_text(std::string_view tip) {
    return "[Tip] : " + std::string(tip);
}

void LoadingTip::awake() {
    sequences().start(cycle());
}

core::Sequence LoadingTip::cycle() {
    const auto& tips = core::Read_Only_Value::LOADING_TIP;
    for (;;) {
        const auto pick = m_random.range(0, static_cast<std::int32_t>(tips.size()));
        const std::string text = tip_text(tips[static_cast<std::size_t>(pick)]);
        // Looked up again each round, so a label removed during the wait is skipped rather than
        // written through an old pointer. With no translate function set, the untranslated text is
        // shown.
        if (auto* label = node().get<core::Label>())
            label->set_text(m_translate ? m_translate(core::TranslationKey{text}) : text);
        co_await core::wait_real_seconds(change_seconds);
    }
}

void open_loading_tip(core::Scene& scene, core::FrameLoop& loop, core::UniformRandom& random,
                      LoadingTip::Translate translate) {
    core::Node* line = scene.find_by_name("LoadingTIP");
    if (line && line->get<core::Label>())
        line->add<LoadingTip>(loop, random, std::move(translate));
}

} // namespace holdem::lobby
