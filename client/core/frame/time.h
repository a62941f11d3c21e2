#pragma once

#include <cstdint>

namespace holdem::core {

// Frame time as the client sees it. Only the frame loop advances it; nothing reads the wall clock.
class Time {
public:
    // Scaled by the time scale: what animations and scaled waits use.
    double delta_time() const { return m_delta_time; }
    double unscaled_delta_time() const { return m_unscaled_delta_time; }
    // Unscaled seconds since start-up.
    double real_time() const { return m_real_time; }
    // Scaled seconds since start-up.
    double scaled_time() const { return m_scaled_time; }
    double time_scale() const { return m_time_scale; }
    // Negative or NaN scales become 0: time stands still, it never runs backwards.
    void set_time_scale(double scale);
    double fixed_delta_time() const { return m_fixed_delta_time; }
    void set_fixed_delta_time(double seconds);
    // Frames started so far; the first tick is frame 1.
    std::uint64_t frame_count() const { return m_frame_count; }

    // Starts a new frame that took the given real seconds (negative or NaN counts as 0).
    void advance(double unscaled_seconds);

private:
    double m_delta_time = 0;
    double m_unscaled_delta_time = 0;
    double m_real_time = 0;
    double m_scaled_time = 0;
    double m_time_scale = 1;
    double m_fixed_delta_time = 0.02;
    std::uint64_t m_frame_count = 0;
};

} // namespace holdem::core
