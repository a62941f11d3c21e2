// Arbitrary table packets, clock steps, drops and leaves against one table, players who sit down
// by a join or from watching (with chips, or booked until a rebuy), and a watcher's packets: nothing
// crashes, every chip stays accounted for, each hand still ends by the clock alone (a turn whose
// socket went runs to its clock), no hole card reaches the whole table or a watcher, and a player
// who sat down during a hand is dealt in only as the big blind or posting one, and told so.

#include "server/engine/random_source.h"
#include "server/table/table_play.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

using namespace holdem::server;
using namespace holdem::server::engine;
using namespace holdem::server::table;

// Hole cards travel only in the answers to their owner; the table sees them at a showdown only.
void trap_on_hole_cards(const Json& payload) {
    if (payload.contains("LCard") || payload.contains("RCard"))
        __builtin_trap();
}

class QuietHost final : public RoomHost {
public:
    void send_to_seat(int seat, std::string_view event, const Json& payload) override {
        if (event == std::string_view("BigBlindRequest") && payload.value("Request", true) == false)
            told_dealt_in.insert(occupant[seat]);
    }
    void send_to_table(std::string_view, const Json& payload) override { trap_on_hole_cards(payload); }
    void send_to_table_except(int, std::string_view, const Json& payload) override {
        trap_on_hole_cards(payload);
    }
    void journal_stack(int, std::int64_t) override {}
    void settle_hand(const std::vector<std::pair<int, std::int64_t>>&) override {}
    std::int64_t take_from_account(int seat, std::int64_t requested) override {
        const std::int64_t moved = std::min(requested, accounts[seat]);
        accounts[seat] -= moved;
        return moved;
    }
    void leave_seat(int seat) override {
        accounts[seat] += play->unseat_player(seat).stack;
        seated.erase(seat);
    }
    void leave_seat_to_watch(int seat) override { leave_seat(seat); }
    void move_to_another_room(int, std::int64_t) override {}
    void record_result(int, bool) override {}
    SteadyTime now() const override { return clock; }
    const RoomSettings& settings() const override { return room; }

    RoomSettings room;
    std::map<int, std::int64_t> accounts;
    std::map<int, bool> seated;
    std::map<int, std::string> occupant; // the account at each seat
    std::set<std::string> told_dealt_in; // accounts told "BigBlindRequest" false
    SteadyTime clock{};
    RoomPlay* play = nullptr;
};

constexpr const char* events[] = {"Ready",           "Set Blind",
                                  "CardSetting",     "GameStart",
                                  "RoundStart",      "RankView",
                                  "Betting",         "PlayerList",
                                  "ACTION",          "EMOTICON",
                                  "SPEECH",          "RebuyCheck",
                                  "RebuyComplete",   "Change_ParticipationType",
                                  "BigBlindRequest", "RoomTableClear"};
constexpr const char* participations[] = {"SitOut", "Participation", "Booking", "Watching"};
constexpr const char* words[] = {"FOLD", "CHECK", "CALL", "BET", "RAISE", "ALLIN", "", "Thinking"};

std::int64_t total(const QuietHost& host, const TablePlay& table) {
    std::int64_t sum = 0;
    for (const auto& [seat, money] : host.accounts)
        sum += money;
    for (const auto& [seat, present] : host.seated)
        sum += table.stack_of(seat).value_or(0);
    if (table.hand() && table.hand()->phase() != Phase::Complete)
        sum += table.hand()->pot_total();
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietHost host;
    host.room.max_member = 6;
    host.room.big_blind = 2000;
    host.room.buy_in = 100000;
    host.room.ante = size > 0 && (data[0] & 1);
    SeededRandom shuffle(size), bots(size + 1);
    TableSettings settings;
    settings.bots = size > 1 ? data[1] % 3 : 0;
    // Accounts that sat down while a hand ran and have not been dealt in since. A hand deals such a
    // seat only as its big blind or posting one, unless fewer than two others could play, and tells
    // it its choice closed. (Bots sit down unseen: checked only without them.)
    std::set<std::string> waiting;
    TableServices services;
    services.hand_finished = [&](const Hand& hand, const std::map<int, SeatedPlayer>& players) {
        if (settings.bots != 0)
            return;
        const auto waited = [&](const auto& entry) { return waiting.contains(entry.second.account_id); };
        const auto others =
            std::count_if(players.begin(), players.end(), [&](const auto& e) { return !waited(e); });
        const auto& posted = hand.setup().posted;
        for (const auto& [seat, player] : players) {
            if (!waiting.contains(player.account_id))
                continue;
            const bool as_big_blind = hand.setup().big_blind == seat ||
                                      std::find(posted.begin(), posted.end(), seat) != posted.end();
            if ((others >= 2 && !as_big_blind) || !host.told_dealt_in.contains(player.account_id))
                __builtin_trap();
            waiting.erase(player.account_id);
        }
    };
    TablePlay table(host, settings, shuffle, bots, services);
    host.play = &table;
    for (int seat = 0; seat < 6; ++seat)
        host.accounts[seat] = 1'000'000;
    int sittings = 0;
    auto sit = [&](int seat, SeatArrival arrival) {
        const std::string account = std::to_string(seat) + "." + std::to_string(sittings++);
        const std::int64_t stack = arrival == SeatArrival::Booked ? 0 : host.take_from_account(seat, 100000);
        host.occupant[seat] = account;
        if (table.hand())
            waiting.insert(account);
        table.seat_player(SeatedPlayer{seat, account, "P" + std::to_string(seat), 0, stack, arrival});
        host.seated[seat] = true;
    };
    sit(0, SeatArrival::Joined);
    sit(1, SeatArrival::Joined);
    constexpr SeatArrival arrivals[] = {SeatArrival::Joined, SeatArrival::TookPart, SeatArrival::Booked};
    const std::int64_t start = total(host, table);

    for (std::size_t i = 2; i + 2 < size; i += 3) {
        const int seat = data[i] % 6;
        const std::uint8_t op = data[i + 1];
        const std::uint8_t arg = data[i + 2];
        if (data[i] >= 250) {
            // A watcher asks: it is named "Idle" and never sees a hole card.
            for (const RoomEvent& answer : table.answer_watcher(events[op % 16])) {
                trap_on_hole_cards(answer.payload);
                if (answer.name == std::string_view("RoomSetting") &&
                    answer.payload.at("UserState").value("6", "") != "Idle")
                    __builtin_trap();
            }
            continue;
        }
        if (!host.seated.contains(seat) && !table.is_bot(seat)) {
            if (op < 16)
                sit(seat, arrivals[arg % 3]);
            continue;
        }
        if (table.is_bot(seat))
            continue;
        if (op < 200) {
            Json payload{{"BettingType", words[arg % 8]},
                         {"BettingMoney", std::to_string(static_cast<std::int64_t>(arg) * 1000)},
                         {"ActionName", words[arg % 8]},
                         {"EmoticonName", "Smile"},
                         {"Speeching", std::string(reinterpret_cast<const char*>(data + i), 3)},
                         {"Money", std::to_string(static_cast<std::int64_t>(arg) * 5000)},
                         {"Participation", participations[arg % 4]},
                         {"Request", arg & 2 ? "T" : "F"}};
            table.handle_table_event(seat, events[op % 16], payload);
        } else if (op < 230) {
            host.clock += std::chrono::milliseconds(static_cast<int>(arg) * 100);
            table.advance(host.clock);
        } else if (op < 245) {
            table.socket_changed(seat, arg & 1 ? SocketState::Connected : SocketState::Disconnected);
        } else {
            host.accounts[seat] += table.unseat_player(seat).stack;
            host.seated.erase(seat);
        }
        // Bots play with house chips: count only when none sit.
        if (settings.bots == 0 && total(host, table) != start)
            __builtin_trap();
    }
    for (int tick = 0; tick < 400 && table.hand(); ++tick) {
        host.clock += std::chrono::seconds(5);
        table.advance(host.clock);
    }
    if (table.hand() || (settings.bots == 0 && total(host, table) != start))
        __builtin_trap();
    return 0;
}
