/*
 * Draws 32-bit words from a seeded generator and maps them onto integer ranges without bias.
 * range() works with whatever next_uint32() an implementation supplies, so Well512 only has to
 * produce raw words. The same seed gives the same sequence, since the seed fills the whole state.
 */
#include "client/core/util/uniform_random.h"

namespace holdem::core {

std::int32_t UniformRandom::range(std::int32_t min, std::int32_t max_exclusive) {
    if (max_exclusive <= min)
        return min;
    // Widened before subtracting, because the distance between two int32 values can exceed the
    // int32 range.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    // Reject the top partial block so every value is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    // For a span of 10, limit is 4294967290, so the six highest draws are thrown away and drawn
    // again.
    do {
        draw = next_uint32();
    } while (draw >= limit);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

Well512::Well512(std::uint64_t seed) {
    for (auto& word : m_state) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
}

std::uint32_t Well512::next_uint32() {
    std::uint32_t a = m_state[m_index];
    std::uint32_t c = m_state[(m_index + 13) & 15];
    std::uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = m_state[(m_index + 9) & 15];
    c ^= c >> 11;
    a = m_state[m_index] = b ^ c;
    std::uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    // Steps back one word modulo 16; the word written there is the result and also the next call's
    // starting word.
    m_index = (m_index + 15) & 15;
    a = m_state[m_index];
    m_state[m_index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return m_state[m_index];
}

} // namespace holdem::core
