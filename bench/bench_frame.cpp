// Cost of one client frame: the inbox, waiting sequences, updates and a scene walk.
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace holdem::core;

Sequence ticking(int& counter) {
    for (;;) {
        ++counter;
        co_await wait_seconds(0.05);
    }
}

void frame_with_sequences(benchmark::State& state) {
    FrameLoop loop;
    SequenceOwner owner{loop};
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i)
        owner.start(ticking(counter));
    for (auto _ : state) {
        loop.inbox().post(InboxLane::Realtime, [&counter] { ++counter; });
        loop.tick(1.0 / 60);
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(frame_with_sequences)->Arg(10)->Arg(100)->Arg(1000);

// A table-sized scene: nine seats, each with labels and an animated character.
void frame_with_animated_scene(benchmark::State& state) {
    FrameLoop loop;
    Scene scene("Table", 3);
    Node& canvas = scene.add_root("Canvas");
    for (int seat = 0; seat < 9; ++seat) {
        Node& view = canvas.add_child("Seat" + std::to_string(seat));
        view.add_child("Name").add<Label>().set_text("<color=#FFCC00>player</color>");
        view.add_child("Chips").add<Label>().set_text("1,000,000");
        auto& character = view.add_child("Character").add<SkeletalAnimation>();
        character.set_clips({{"idle", 2.0}});
        character.play("idle", AnimationLoop::Loop);
    }
    int visited = 0;
    for (auto _ : state) {
        loop.tick(1.0 / 60);
        scene.visit([&visited](Node&) { ++visited; });
    }
    benchmark::DoNotOptimize(visited);
}
BENCHMARK(frame_with_animated_scene);

} // namespace

BENCHMARK_MAIN();
