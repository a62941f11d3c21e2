/*
 * Handles one room's seats and watchers: it looks up seats, sends events to whoever is connected,
 * and passes stacks, buy-ins and results to the store. The store, outbox and clock are all reached
 * through the registry. Leaving and moving are handed to the registry too, so these methods do not
 * empty a seat themselves.
 */
#include "server/rooms/room.h"

#include "common/log.h"

namespace holdem::server {

// The seat count is read from m_settings because the parameter has already been moved from;
// m_settings must therefore be declared before m_seats, as members initialize in declaration
// order.
Room::Room(RoomRegistry& registry, RoomSettings settings, std::string pin, RoomLife life)
    : m_registry(registry), m_settings(std::move(settings)), m_pin(std::move(pin)), m_life(life),
      m_seats(static_cast<std::size_t>(m_settings.max_member)) {}

std::optional<int> Room::free_seat() const {
    for (int seat = 0; seat < seat_count(); ++seat)
        if (!occupant(seat))
            return seat;
    return std::nullopt;
}

std::optional<int> Room::seat_of(AccountId account) const {
    for (int seat = 0; seat < seat_count(); ++seat)
        if (occupant(seat) && occupant(seat)->account == account)
            return seat;
    return std::nullopt;
}

int Room::seated_count() const {
    int count = 0;
    for (const auto& seat : m_seats)
        count += seat ? 1 : 0;
    return count;
}

void Room::send_to_seat(int seat, std::string_view event, const Json& payload) {
    if (seat < 0 || seat >= seat_count())
        return;
    const auto& who = occupant(seat);
    // An occupant can be without a connection; the event is then skipped for that seat, not kept
    // for later.
    if (who && who->connection)
        m_registry.m_outbox.emit(*who->connection, event, payload);
}

void Room::send_to_table(std::string_view event, const Json& payload) {
    // No seat has index -1, so nobody is left out.
    send_to_table_except(-1, event, payload);
}

void Room::send_to_table_except(int except, std::string_view event, const Json& payload) {
    for (int seat = 0; seat < seat_count(); ++seat)
        if (seat != except)
            send_to_seat(seat, event, payload);
    for (const auto& [account, watcher] : m_watchers)
        if (watcher.connection)
            m_registry.m_outbox.emit(*watcher.connection, event, payload);
}

void Room::journal_stack(int seat, std::int64_t committed_stack) {
    if (seat < 0 || seat >= seat_count() || !occupant(seat))
        return;
    // A failed write is only logged; the caller gets no sign of it.
    if (!m_registry.m_store.journal_stack(occupant(seat)->account, m_settings.room_id, committed_stack))
        log_error("rooms: could not journal the stack of seat " + std::to_string(seat) + " in " +
                  m_settings.room_id);
}

void Room::settle_hand(const std::vector<std::pair<int, std::int64_t>>& stacks) {
    std::vector<std::pair<AccountId, std::int64_t>> by_account;
    // The store works by account, so seats are translated here, and entries for empty or
    // out-of-range seats are left out.
    for (const auto& [seat, stack] : stacks)
        if (seat >= 0 && seat < seat_count() && occupant(seat))
            by_account.emplace_back(occupant(seat)->account, stack);
    if (!m_registry.m_store.settle_hand(m_settings.room_id, by_account))
        log_error("rooms: could not journal the end of a hand in " + m_settings.room_id);
}

std::int64_t Room::take_from_account(int seat, std::int64_t requested) {
    if (seat < 0 || seat >= seat_count() || !occupant(seat) || requested <= 0)
        return 0;
    auto account = m_registry.m_store.find_account(occupant(seat)->account);
    if (!account)
        return 0;
    // The account may cover only part of the request: asking for 5000 with 3000 in the account
    // takes 3000. Callers must use the returned amount, which is 0 whenever nothing was taken.
    auto amount = std::min(requested, account->money);
    if (amount <= 0)
        return 0;
    if (m_registry.m_store.take_to_table(account->id, m_settings.room_id, amount) != MoneyMove::Done)
        return 0;
    return amount;
}

void Room::leave_seat(int seat) {
    if (seat < 0 || seat >= seat_count() || !occupant(seat))
        return;
    // The registry finds the player by account, so the occupant must be read while still seated.
    m_registry.leave(occupant(seat)->account);
}

void Room::leave_seat_to_watch(int seat) {
    if (seat < 0 || seat >= seat_count() || !occupant(seat))
        return;
    m_registry.leave_to_watch(occupant(seat)->account, m_settings.room_id);
}

void Room::move_to_another_room(int seat, std::int64_t requested_buy_in) {
    m_registry.move_to_another_room(m_settings.room_id, seat, requested_buy_in);
}

void Room::record_result(int seat, bool won) {
    if (seat < 0 || seat >= seat_count() || !occupant(seat))
        return;
    m_registry.m_store.record_result(occupant(seat)->account, won, won ? 10.0 : 2.0);
}

SteadyTime Room::now() const {
    // Sharing the registry's clock keeps the room's times comparable with the registry's own.
    return m_registry.m_clock.now();
}

} // namespace holdem::server
