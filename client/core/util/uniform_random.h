#pragma once

#include <array>
#include <cstdint>

namespace holdem::core {

// The client's source of uniform random integers (card art, tips, effects). Not for anything
// a player could gain from predicting: the server deals.
class UniformRandom {
public:
    virtual ~UniformRandom() = default;
    virtual std::uint32_t next_uint32() = 0;
    // Uniform in [min, max_exclusive); min when the range is empty.
    std::int32_t range(std::int32_t min, std::int32_t max_exclusive);
};

// WELL512a (Panneton, L'Ecuyer and Matsumoto): 512 bits of state, period 2^512 - 1.
class Well512 final : public UniformRandom {
public:
    // The 16 state words come from the seed through splitmix64, so every seed (0 included)
    // gives a non-zero state.
    explicit Well512(std::uint64_t seed);
    std::uint32_t next_uint32() override;

private:
    std::array<std::uint32_t, 16> m_state{};
    unsigned m_index = 0;
};

} // namespace holdem::core
