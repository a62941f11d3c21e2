#pragma once

#include <cstdint>
#include <random>

namespace holdem::server::engine {

// Uniform integers for the shuffle and the bots. The engine never chooses its source: production
// injects the cryptographic one (server/util/secure_random.h), tests and benchmarks a seeded one.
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

} // namespace holdem::server::engine
