/*
 * Gives each room its own table play and ties that play to the store, the records and the clock.
 * The factory's closure first fills in the service callbacks, then builds a wrapper that holds the
 * random sources together with the play drawing on them. Calls from the room pass straight through
 * the wrapper, while account lookups and finished hands come back through the callbacks.
 */
#include "server/table/table_wiring.h"

#include "server/engine/random_source.h"
#include "server/store/store.h"
#include "server/table/bots/bot_player.h"
#include "server/table/table_play.h"
#include "server/util/clock.h"
#include "server/util/secure_random.h"

#include <charconv>
#include <memory>

namespace holdem::server::table {

using namespace engine;

namespace {

std::unique_ptr<RandomSource> shuffle_source(const Shuffle& shuffle) {
    if (shuffle.test_deck_seed)
        return std::make_unique<SeededRandom>(*shuffle.test_deck_seed);
    return std::make_unique<SecureRandom>();
}

std::uint64_t bot_seed(const Shuffle& shuffle, RandomSource& secure) {
    // A test deck's bots decide alike in every run too; a fixed odd constant keeps their numbers
    // apart from the deck's.
    if (shuffle.test_deck_seed)
        return *shuffle.test_deck_seed ^ 0x9e3779b97f4a7c15ULL;
    // Two 31-bit draws are joined into one seed below 2^62: draws of 1 and 5 give 2^31 + 5 =
    // 2147483653. The cast must come before the shift, since a 32-bit value would lose the upper
    // draw.
    return static_cast<std::uint64_t>(secure.below(1u << 31)) << 31 | secure.below(1u << 31);
}

// A table play that owns its random sources.
class OwnedTablePlay final : public RoomPlay {
public:
    OwnedTablePlay(RoomHost& host, const TableSettings& settings, const Shuffle& shuffle,
                   TableServices services)
        : m_shuffle(shuffle_source(shuffle)), m_bot_random(bot_seed(shuffle, m_secure)),
          m_play(host, settings, *m_shuffle, m_bot_random, std::move(services)) {}

    void seat_player(const SeatedPlayer& player) override { m_play.seat_player(player); }
    LeftSeat unseat_player(int seat) override { return m_play.unseat_player(seat); }
    void socket_changed(int seat, SocketState state) override { m_play.socket_changed(seat, state); }
    void handle_table_event(int seat, std::string_view event, const Json& payload) override {
        m_play.handle_table_event(seat, event, payload);
    }
    std::vector<RoomEvent> answer_watcher(std::string_view event) override {
        return m_play.answer_watcher(event);
    }
    void advance(SteadyTime now) override { m_play.advance(now); }
    std::vector<std::pair<int, std::int64_t>> close_room() override { return m_play.close_room(); }
    std::optional<std::int64_t> stack_of(int seat) const override { return m_play.stack_of(seat); }

private:
    // Members are built in the order declared here, whatever the initializer list says. m_secure
    // comes first because bot_seed may draw from it, and m_play comes last because it is handed
    // references to both other sources; destruction runs in reverse, so the play goes before them.
    SecureRandom m_secure;
    std::unique_ptr<RandomSource> m_shuffle;
    SeededRandom m_bot_random; // bots need variety, not secrecy
    TablePlay m_play;
};

} // namespace

std::vector<std::string_view> table_packets() {
    return TablePlay::packets_read();
}

RoomPlayFactory table_play_factory(TableSettings settings, Shuffle shuffle, Store& store,
                                   TableRecords& records, const Clock& clock) {
    // Settings and shuffle are copied into the closure, so each room starts from the same values,
    // a test seed included; the other three are held by reference.
    return [settings, shuffle, &store, &records, &clock](RoomHost& host) -> std::unique_ptr<RoomPlay> {
        TableServices services;
        services.account_money = [&store](const std::string& account_id) -> std::optional<Chips> {
            AccountId id = 0;
            const auto [end, error] =
                std::from_chars(account_id.data(), account_id.data() + account_id.size(), id);
            // The whole text has to be one number that fits AccountId: "12a" stops early at the
            // "a", and an empty or too large number sets the error.
            if (error != std::errc() || end != account_id.data() + account_id.size())
                return std::nullopt;
            const auto account = store.find_account(id);
            if (!account)
                return std::nullopt;
            return account->money;
        };
        services.hand_finished = [&records, &store, &clock](const Hand& hand,
                                                            const std::map<int, SeatedPlayer>& players) {
            // Read once, so that the log entry and the limit results of a hand carry the same
            // time.
            const std::int64_t now = clock.unix_seconds();
            const HandLogEntry entry = make_log_entry(hand, players, now);
            // Bot accounts are left out of the limits only; the hand log below still gets the
            // entry whole.
            for (const auto& player : entry.players)
                if (!player.account.starts_with(bots::bot_account_prefix))
                    records.limits.record_result(store, player.account, player.result, now);
            records.hand_log.record(store, entry);
        };
        return std::make_unique<OwnedTablePlay>(host, settings, shuffle, std::move(services));
    };
}

} // namespace holdem::server::table
