// The loading picture's tip line: a tip at once, the next every 2 real seconds whatever the time
// scale, each translated as its whole "[Tip] : " text, and nothing once the line is gone.
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/session/read_only_value.h"
#include "client/core/util/uniform_random.h"
#include "client/lobby/loading_tip.h"

#include <gtest/gtest.h>

#include <deque>

namespace holdem::lobby {
namespace {

// Draws the values it was given, in order.
class ListedRandom final : public core::UniformRandom {
public:
    explicit ListedRandom(std::deque<std::uint32_t> values) : m_values(std::move(values)) {}
    std::uint32_t next_uint32() override {
        const std::uint32_t value = m_values.empty() ? 0 : m_values.front();
        if (!m_values.empty())
            m_values.pop_front();
        return value;
    }

private:
    std::deque<std::uint32_t> m_values;
};

struct TipFixture : ::testing::Test {
    core::FrameLoop loop;
    core::Scene scene{"InitScene", 0};
    std::vector<std::string> asked;
    core::Label* line = nullptr;

    TipFixture() {
        core::Node& canvas = scene.add_root("Canvas");
        line = &canvas.add_child("Loading").add_child("LoadingTIP").add<core::Label>();
    }
    void open(core::UniformRandom& random) {
        open_loading_tip(scene, loop, random, [this](core::TranslationKey key) {
            asked.emplace_back(key.english);
            return "(" + std::string(key.english) + ")";
        });
    }
};

TEST_F(TipFixture, ATipAtOnceThenEveryTwoRealSeconds) {
    const auto& tips = core::Read_Only_Value::LOADING_TIP;
    ListedRandom random({0, 8, 4});
    open(random);
    const std::string first = "[Tip] : " + std::string(tips.front());
    EXPECT_EQ(line->text(), "(" + first + ")");
    EXPECT_EQ(asked, std::vector<std::string>{first});
    // Time scaled to a standstill: the tips go on in real time.
    loop.time().set_time_scale(0);
    loop.tick(1.9);
    EXPECT_EQ(asked.size(), 1u);
    loop.tick(0.2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "[Tip] : " + std::string(tips.back()));
    loop.tick(2.0);
    ASSERT_EQ(asked.size(), 3u);
    for (const std::string& text : asked)
        EXPECT_TRUE(text.starts_with("[Tip] : ")) << text;
}

TEST_F(TipFixture, NothingOnceTheLineIsGone) {
    ListedRandom random({});
    open(random);
    scene.find("Canvas/Loading")->destroy();
    loop.tick(0.1);
    const auto before = asked.size();
    loop.tick(3.0);
    EXPECT_EQ(asked.size(), before);
}

TEST_F(TipFixture, ASceneWithoutTheLineGetsNoTips) {
    core::Scene bare{"InitScene", 0};
    bare.add_root("Canvas");
    ListedRandom random({});
    open_loading_tip(bare, loop, random, [this](core::TranslationKey key) {
        asked.emplace_back(key.english);
        return std::string();
    });
    loop.tick(3.0);
    EXPECT_TRUE(asked.empty());
}

} // namespace
} // namespace holdem::lobby
