#pragma once

#include "client/core/scene/component.h"

namespace holdem::core {
class Audio;
struct ClientSaveData;
} // namespace holdem::core

namespace holdem::present {

// Applies the saved volumes to the machine's audio.
void apply_saved_volumes(const core::ClientSaveData& settings, core::Audio& audio);

// `GameSoundCheck`: a screen that carries it applies the saved volumes when it opens.
class GameSoundCheck : public core::CopyableComponent<GameSoundCheck> {
public:
    void awake() override { ResetEnable(); }
    // Uses the sound manager's audio and the loaded settings; nothing without either.
    void ResetEnable();
};

} // namespace holdem::present
