#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/screen/translation_key.h"

#include <functional>
#include <string>

namespace holdem::core {
class FrameLoop;
class Label;
class Scene;
class UniformRandom;
} // namespace holdem::core

namespace holdem::lobby {

// `LoadingTIP`: the tip line on the loading picture. While its label exists it shows a loading tip
// picked at random, a new one every 2 real seconds, translated as the whole "[Tip] : {0}" text.
class LoadingTip : public core::Component {
public:
    static constexpr double change_seconds = 2.0;

    using Translate = std::function<std::string(core::TranslationKey)>;
    LoadingTip(core::FrameLoop& loop, core::UniformRandom& random, Translate translate);

    void awake() override;

    // "[Tip] : {0}" with the tip.
    static std::string tip_text(std::string_view tip);

private:
    core::Sequence cycle();

    core::UniformRandom& m_random;
    Translate m_translate;
};

// Puts the tip line on the scene's "LoadingTIP" label, when it has one.
void open_loading_tip(core::Scene& scene, core::FrameLoop& loop, core::UniformRandom& random,
                      LoadingTip::Translate translate);

} // namespace holdem::lobby
