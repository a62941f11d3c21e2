#pragma once

#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_audio.h"
#include "client/core/util/money_text.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "client/table/seats/seat_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem::table::testing {

inline constexpr double frame_60 = 1.0 / 60.0;
// Every action animation of the fixture's seats lasts this long.
inline constexpr double action_clip_seconds = 0.5;

// A table canvas with one local seat and two opponent views, each carrying every node the seat
// views bind, plus the controller's nodes they use.
class SeatTable : public ::testing::Test {
protected:
    SeatTable();
    ~SeatTable() override;

    PlayerScript& player() { return *seats.player(); }
    OtherPlayerScript& other(int k) { return *seats.other(k); }

    // Ticks frames of `seconds` until the sequence ends; the number of frames it took, or -1 when
    // it was still running after max_frames.
    int run_to_end(const core::SequenceHandle& sequence, double seconds, int max_frames = 100000);
    void run_for(double total, double seconds = frame_60);
    // The clip names the effect players were given, in play order.
    std::vector<std::string> sounds_played();

    static std::string text(const core::Ref<core::Label>& label) { return label ? label->text() : "<none>"; }

    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::testing::FakeAudio audio{12};
    core::FrameLoop loop;
    core::GameData data;
    SeatContext context;
    core::Well512 random{7};
    core::Node canvas{"Canvas"};
    core::Node* pile = nullptr;
    core::Node* flights = nullptr;
    core::Node* squeeze = nullptr;
    SeatViews seats;
};

// Builds a seat's tree below root, as the table scenes carry it.
enum class SeatKind { Local, Opponent };
void build_seat(core::Node& root, SeatKind kind);

} // namespace holdem::table::testing
