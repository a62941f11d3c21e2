/*
 * Keeps one table's seats, watchers and play together, and is the play's way out to sockets,
 * accounts and the registry through RoomHost. The registry constructs the Room first and sets its
 * play afterwards, because the play needs the room as its host. The registry also edits seats and
 * watchers directly through the references handed out here, so its own account-to-room maps have
 * to be changed along with them.
 */
#pragma once

#include "server/rooms/room_play.h"
#include "server/rooms/room_registry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace holdem::server {

struct SeatOccupant {
    AccountId account = 0;
    std::string name;
    int character = 0;
    // Empty while the player's socket is away. The seat is then held until the grace period,
    // counted from disconnected_at, runs out.
    std::optional<ConnectionId> connection;
    SteadyTime disconnected_at{};
};

// A player watching the room: no seat, no money at the table.
struct RoomWatcher {
    std::optional<ConnectionId> connection;
    SteadyTime disconnected_at{};
    int character = 0;
    std::int64_t stood_up_with = 0; // the stack it stood up with to watch; 0 if it never sat here
    bool buy_in_offered = false;    // its "RebuyCheck" was answered "Enable" true
};

// One room: its seats and its play. The registry owns it.
class Room final : public RoomHost {
public:
    Room(RoomRegistry& registry, RoomSettings settings, std::string pin, RoomLife life);

    // play() dereferences the pointer without a check, so this must run before anything else uses
    // the room.
    void set_play(std::unique_ptr<RoomPlay> play) { m_play = std::move(play); }
    RoomPlay& play() { return *m_play; }
    const RoomPlay& play() const { return *m_play; }

    const std::string& pin() const { return m_pin; }
    RoomLife life() const { return m_life; }
    std::optional<int> free_seat() const;
    std::optional<int> seat_of(AccountId account) const;
    int seated_count() const;
    // There is no range check: seat must lie between 0 and seat_count() - 1. An empty optional is
    // a free seat.
    std::optional<SeatOccupant>& occupant(int seat) { return m_seats[static_cast<std::size_t>(seat)]; }
    const std::optional<SeatOccupant>& occupant(int seat) const {
        return m_seats[static_cast<std::size_t>(seat)];
    }
    int seat_count() const { return static_cast<int>(m_seats.size()); }
    std::map<AccountId, RoomWatcher>& watchers() { return m_watchers; }
    const std::map<AccountId, RoomWatcher>& watchers() const { return m_watchers; }

    // RoomHost
    void send_to_seat(int seat, std::string_view event, const Json& payload) override;
    void send_to_table(std::string_view event, const Json& payload) override;
    void send_to_table_except(int seat, std::string_view event, const Json& payload) override;
    void journal_stack(int seat, std::int64_t committed_stack) override;
    void settle_hand(const std::vector<std::pair<int, std::int64_t>>& stacks) override;
    std::int64_t take_from_account(int seat, std::int64_t requested) override;
    void leave_seat(int seat) override;
    void leave_seat_to_watch(int seat) override;
    void move_to_another_room(int seat, std::int64_t requested_buy_in) override;
    void record_result(int seat, bool won) override;
    SteadyTime now() const override;
    const RoomSettings& settings() const override { return m_settings; }

private:
    RoomRegistry& m_registry;
    RoomSettings m_settings;
    std::string m_pin;
    RoomLife m_life;
    std::vector<std::optional<SeatOccupant>> m_seats;
    std::map<AccountId, RoomWatcher> m_watchers;
    // Declared last and so destroyed first, while the seats and settings it can reach through its
    // host still exist.
    std::unique_ptr<RoomPlay> m_play;
};

} // namespace holdem::server
