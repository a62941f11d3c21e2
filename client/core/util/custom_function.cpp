#include "client/core/util/custom_function.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "common/log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace holdem::core {

namespace {

struct Threshold {
    double below;
    std::string_view name;
};

// The bounds are single-precision values compared in double precision: 0.1f and 1.1f lie just
// above their decimals (a bet of exactly a tenth of the buy-in is still "10", exactly 1.1 buy-ins
// still "110") and 0.01f just below (from 0.01f up a bet is already "10").
constexpr std::array<Threshold, 7> chip_artwork{{
    {0.01f, "1"},
    {0.1f, "10"},
    {0.25f, "25"},
    {0.5f, "50"},
    {0.75f, "75"},
    {1.1f, "110"},
    {1.5f, "150"},
}};
constexpr std::string_view chip_artwork_top = "150+";

constexpr std::array<Threshold, 4> chip_animation_artwork{{
    {0.1, "0"},
    {0.5, "9"},
    {1.0, "24"},
    {1.5, "49"},
}};
// From 1.5 buy-ins up the largest pile of the set is shown.
constexpr std::string_view chip_animation_artwork_top = "109";

std::string pick(double share, std::span<const Threshold> thresholds, std::string_view top) {
    for (const auto& threshold : thresholds)
        if (share < threshold.below)
            return std::string(threshold.name);
    return std::string(top);
}

double delta_time() {
    FrameLoop* loop = FrameLoop::current();
    return loop ? loop->time().delta_time() : 0.0;
}

void set_scale_xy(Node& node, double scale) {
    Vec3 current = node.scale();
    node.set_scale({scale, scale, current.z});
}

} // namespace

CustomFunction::CustomFunction(GameData& data) : m_data(data) {}

CustomFunction::CustomFunction() : m_data(GameData::instance()) {}

std::int32_t CustomFunction::Client_Index(std::int32_t server_seat) const {
    if (m_data.ParticipationType == UserParticipation_Type::Watching)
        return server_seat;
    const std::int32_t own = m_data.Room_Index;
    if (server_seat == own)
        return -1;
    if (server_seat > own)
        return server_seat - own - 1;
    return server_seat + m_data.Room_MaxMember - own - 1;
}

std::optional<std::int32_t> CustomFunction::Client_Index(std::string_view server_seat) const {
    std::string_view digits = server_seat;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    std::int32_t seat = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seat);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        log_warning("Client_Index: seat \"" + std::string(server_seat) + "\" is not a number");
        return std::nullopt;
    }
    return Client_Index(seat);
}

double CustomFunction::Decimal_Point(double value) {
    return std::ceil(value);
}

double CustomFunction::Decimal_Point(double value, double value2, Combine combine) {
    if (combine == Combine::Add)
        return std::ceil(value) + std::ceil(value2);
    return std::ceil(value) - std::ceil(value2);
}

std::string CustomFunction::Decimal_PString(double value) {
    double whole = std::ceil(value);
    if (std::isnan(whole))
        return "0";
    if (whole >= 9.2233720368547758e18)
        return group_thousands(std::numeric_limits<std::int64_t>::max());
    if (whole <= -9.2233720368547758e18)
        return group_thousands(std::numeric_limits<std::int64_t>::min());
    // Through an integer: -0.5 rounds up to -0.0, which must read "0".
    return group_thousands(static_cast<std::int64_t>(whole));
}

BetCaptions CustomFunction::Text_Transform(std::int64_t my_top_bet, std::int64_t table_top_bet) {
    if (my_top_bet < table_top_bet)
        return {"CALL", "RAISE"};
    return {"CHECK", "BET"};
}

double CustomFunction::buy_in_share(double bet) const {
    // An unknown buy-in has no share to speak of: show the smallest pile rather than divide by 0.
    if (m_data.Room_BuyIn <= 0)
        return 0.0;
    return bet / static_cast<double>(m_data.Room_BuyIn);
}

std::string CustomFunction::ChipArtworkName(double bet) const {
    return pick(buy_in_share(bet), chip_artwork, chip_artwork_top);
}

std::string CustomFunction::ChipAnimationArtworkName(double bet) const {
    return pick(buy_in_share(bet), chip_animation_artwork, chip_animation_artwork_top);
}

Sequence CustomFunction::LoadSceneAsync(Scene_Index scene) {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) {
        log_error("LoadSceneAsync: no scene manager for " + std::string(enum_name(scene)));
        co_return;
    }
    // Named, not a temporary inside co_await: GCC 12 mishandles temporaries with destructors there.
    Sequence steps = scenes->switch_scene_steps(std::string(enum_name(scene)));
    co_await steps;
}

Sequence CustomFunction::Scale_Bounce(NodeRef target, Bounce bounce, double transition, double stay) {
    if (!target)
        co_return;
    double scale = 0;
    set_scale_xy(*target, scale);
    // A zero (or negative) transition jumps straight to the end instead of dividing by zero.
    auto step = [transition] { return transition > 0 ? delta_time() / transition : 1.0; };
    while (true) {
        scale = std::min(1.0, scale + step());
        set_scale_xy(*target, scale);
        if (scale >= 1.0)
            break;
        co_await next_frame();
        if (!target)
            co_return;
    }
    if (bounce == Bounce::Half)
        co_return;
    co_await wait_seconds(stay);
    while (target) {
        scale = std::max(0.0, scale - step());
        set_scale_xy(*target, scale);
        if (target->scale().x <= 0.0)
            break;
        co_await next_frame();
    }
}

Sequence CustomFunction::TextAlpha_Bounce(Ref<Label> text, AlphaFade fade_in, AlphaFade fade_out, int loops,
                                          BounceDelays delays, FadeOrder order) {
    if (!text)
        co_return;
    Color opaque = text->color();
    opaque.a = 1;
    text->set_color(opaque);
    text->set_displayed_alpha(order == FadeOrder::OutThenIn ? 1.0 : 0.0);
    const AlphaFade first = order == FadeOrder::InThenOut ? fade_in : fade_out;
    const AlphaFade second = order == FadeOrder::InThenOut ? fade_out : fade_in;
    bool first_cycle = true;
    while (loops != 0) {
        if (delays.before != 0)
            co_await wait_seconds(delays.before);
        if (!text)
            co_return;
        if (!first_cycle)
            text->set_displayed_alpha(second.alpha);
        first_cycle = false;
        text->cross_fade_alpha(first.alpha, first.seconds);
        co_await wait_seconds(first.seconds + delays.after_first);
        if (!text)
            co_return;
        // The first fade's time is over: settle it even when its last step falls in this frame.
        text->set_displayed_alpha(first.alpha);
        text->cross_fade_alpha(second.alpha, second.seconds);
        co_await wait_seconds(second.seconds + delays.after_second);
        if (!text)
            co_return;
        // Negative counts repeat for ever.
        if (loops > 0)
            --loops;
        // A cycle of no time at all must still yield, or an endless pulse would hang the frame.
        if (delays.before + first.seconds + delays.after_first + second.seconds + delays.after_second <= 0)
            co_await next_frame();
    }
}

} // namespace holdem::core
