#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace holdem::eval {

// Every numberOfCards-card mask holding `shared` and no card of `dead`, each exactly once, in the
// calculator's order. Iterating allocates nothing.
class HandsRange {
public:
    HandsRange(std::uint64_t shared, std::uint64_t dead, int numberOfCards);

    class iterator {
    public:
        using value_type = std::uint64_t;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        std::uint64_t operator*() const;
        iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_done; }

    private:
        friend class HandsRange;
        explicit iterator(const HandsRange& range);
        void settle_on_first();

        const HandsRange* m_range = nullptr;
        bool m_done = true;
        // For k >= 1: positions into the free cards (highest card first), strictly increasing.
        std::array<int, 7> m_position{};
        int m_two_card_index = 0;
    };

    iterator begin() const { return iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    enum class Mode { Shared, Empty, OneCard, TwoCards, Nested };

    std::uint64_t m_shared;
    std::uint64_t m_dead;
    Mode m_mode;
    int m_k = 0;
    // Cards not in dead, from index 51 downwards.
    std::array<std::uint8_t, 52> m_free{};
    int m_free_count = 0;
};

} // namespace holdem::eval
