#pragma once

#include <cstdint>
#include <random>

namespace holdem::server::engine {

// Uniform integers for the shuffle and the bots.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed number in [0, bound); bound must be positive.
    virtual std::uint32_t below(std::uint32_t bound) = 0;
};

// Reproducible numbers for tests and benchmarks; unbiased by rejection.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    std::uint32_t below(std::uint32_t bound) override;

private:
    std::mt19937_64 m_engine;
};

// The operating system's cryptographic source (libsodium's randombytes_uniform): the shuffle of
// every production hand.
class SecureRandom final : public RandomSource {
public:
    SecureRandom();
    std::uint32_t below(std::uint32_t bound) override;
};

} // namespace holdem::server::engine
