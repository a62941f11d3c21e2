// The client frame in which a 9-seat table all in before the flop shows every seat's odds: the
// exact count over every board and the labels on the shipped scene's seats.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/table/odds/odds_display.h"
#include "client/table/seats/seat_views.h"
#include "client/table/table_components.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace holdem;

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

void odds_refresh_frame_9_seats_preflop(benchmark::State& state) {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    // The benchmark library may call this function several times while it settles on an iteration
    // count. The static's initialiser runs once per process, so the table components are not
    // registered again on a later call.
    static const bool registered = (table::register_table_components(), true);
    (void)registered;
    core::Scene* scene = scenes.load_scene("V_Player_Match_9");
    if (!scene)
        throw std::runtime_error("no V_Player_Match_9 scene under " HOLDEM_SOURCE_DIR "/assets");
    core::GameData data;
    data.Room_MaxMember = 9;
    data.Room_Index = 0;
    data.ParticipationType = core::UserParticipation_Type::Participation;
    table::SeatContext context;
    // A fixed seed starts the generator in the same state on each run, which keeps timings
    // comparable.
    core::Well512 random{1};
    const table::SeatServices services{loop, data, context, {}, random, {}};
    table::SeatViews seats = table::SeatViews::attach(*scene->find("Canvas"), services);
    table::OddsDisplay odds(data, seats);
    // Keys are seats and values their two hole cards. The 18 cards are distinct, leaving 34 of 52,
    // so an exact count before the flop covers C(34,5) = 278,256 boards.
    const Json hands{{"0", {"S14", "H14"}}, {"1", {"S13", "H13"}}, {"2", {"D12", "C12"}},
                     {"3", {"S11", "D10"}}, {"4", {"C9", "C8"}},   {"5", {"H7", "D6"}},
                     {"6", {"S5", "S4"}},   {"7", {"D3", "H2"}},   {"8", {"C14", "D13"}}};
    const Json board{"S2", "D7", "C10", "H4", "S9"};
    for (auto _ : state) {
        // Posting and ticking both sit inside the timed loop, while scene loading and seat setup
        // stay outside it. The lambda borrows odds, hands and board, which outlive the loop.
        loop.inbox().post(core::InboxLane::Realtime, [&] { odds.OnStart_Calculate(hands, board, 0); });
        loop.tick(1.0 / 60);
    }
}
BENCHMARK(odds_refresh_frame_9_seats_preflop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
