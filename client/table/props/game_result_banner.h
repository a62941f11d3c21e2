#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"
#include "client/core/singleton.h"

#include <string>

namespace holdem::table {

// `GameResultBanner`: the showdown banner of a table screen, naming the winning hand.
class GameResultBanner : public core::MonoSingleton<GameResultBanner> {
public:
    static constexpr std::string_view singleton_name = "GameResultBanner";

    // The banner (readable as `ResultBanner`) and the picture on it.
    core::NodeRef resultBanner;
    core::NodeRef resultImage;
    core::Node* ResultBanner() const { return resultBanner.get(); }

    // Shows the banner with "GameResult/" + resultValue at twice its size and shrinks it to its
    // own size; a second call restarts from twice the size. The banner stays shown.
    core::SequenceHandle ResultAnimation(std::string resultValue);

private:
    core::Sequence shrink();
    core::SequenceHandle m_running;
};

} // namespace holdem::table
