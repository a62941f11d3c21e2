#pragma once

#include "server/rooms/room_play.h"

#include <map>

namespace holdem::server {

// A room play that deals no hands: it only holds the seated stacks. Used where no hand engine
// is plugged in (registry tests, platform-only runs).
class HoldingPlay final : public RoomPlay {
public:
    void seat_player(const SeatedPlayer& player) override { m_stacks[player.seat] = player.stack; }
    LeftSeat unseat_player(int seat) override {
        auto it = m_stacks.find(seat);
        if (it == m_stacks.end())
            return {};
        auto stack = it->second;
        m_stacks.erase(it);
        return {stack, 0};
    }
    void socket_changed(int, SocketState) override {}
    void handle_table_event(int, std::string_view, const Json&) override {}
    std::vector<RoomEvent> answer_watcher(std::string_view) override { return {}; }
    void advance(SteadyTime) override {}
    std::vector<std::pair<int, std::int64_t>> close_room() override {
        std::vector<std::pair<int, std::int64_t>> stacks(m_stacks.begin(), m_stacks.end());
        m_stacks.clear();
        return stacks;
    }
    std::optional<std::int64_t> stack_of(int seat) const override {
        auto it = m_stacks.find(seat);
        if (it == m_stacks.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<int, std::int64_t> m_stacks;
};

} // namespace holdem::server
