#include "server/table/table_wiring.h"

#include "server/engine/random_source.h"
#include "server/store/store.h"
#include "server/table/bots/bot_player.h"
#include "server/table/table_play.h"
#include "server/util/clock.h"
#include "server/util/secure_random.h"

#include <charconv>

namespace holdem::server::table {

using namespace engine;

namespace {

// A table play that owns its random sources.
class OwnedTablePlay final : public RoomPlay {
public:
    OwnedTablePlay(RoomHost& host, const TableSettings& settings, TableServices services)
        : m_bot_random(static_cast<std::uint64_t>(m_shuffle.below(1u << 31)) << 31 |
                       m_shuffle.below(1u << 31)),
          m_play(host, settings, m_shuffle, m_bot_random, std::move(services)) {}

    void seat_player(const SeatedPlayer& player) override { m_play.seat_player(player); }
    LeftSeat unseat_player(int seat) override { return m_play.unseat_player(seat); }
    void socket_changed(int seat, SocketState state) override { m_play.socket_changed(seat, state); }
    void handle_table_event(int seat, std::string_view event, const Json& payload) override {
        m_play.handle_table_event(seat, event, payload);
    }
    void advance(SteadyTime now) override { m_play.advance(now); }
    std::vector<std::pair<int, std::int64_t>> close_room() override { return m_play.close_room(); }
    std::optional<std::int64_t> stack_of(int seat) const override { return m_play.stack_of(seat); }

private:
    SecureRandom m_shuffle;
    SeededRandom m_bot_random; // bots need variety, not secrecy
    TablePlay m_play;
};

} // namespace

std::vector<std::string_view> table_packets() {
    return TablePlay::packets_read();
}

RoomPlayFactory table_play_factory(TableSettings settings, Store& store, TableRecords& records,
                                   const Clock& clock) {
    return [settings, &store, &records, &clock](RoomHost& host) -> std::unique_ptr<RoomPlay> {
        TableServices services;
        services.account_money = [&store](const std::string& account_id) -> std::optional<Chips> {
            AccountId id = 0;
            const auto [end, error] =
                std::from_chars(account_id.data(), account_id.data() + account_id.size(), id);
            if (error != std::errc() || end != account_id.data() + account_id.size())
                return std::nullopt;
            const auto account = store.find_account(id);
            if (!account)
                return std::nullopt;
            return account->money;
        };
        services.hand_finished = [&records, &store, &clock](const Hand& hand,
                                                            const std::map<int, SeatedPlayer>& players) {
            const std::int64_t now = clock.unix_seconds();
            HandLogEntry entry =
                make_log_entry(hand, players, records.hand_log.next_key(), utc_time_text(now));
            for (const auto& player : entry.players)
                if (!player.account.starts_with(bots::bot_account_prefix))
                    records.limits.record_result(store, player.account, player.result, now);
            records.hand_log.record(std::move(entry));
        };
        return std::make_unique<OwnedTablePlay>(host, settings, std::move(services));
    };
}

} // namespace holdem::server::table
