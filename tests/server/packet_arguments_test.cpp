// Every packet the server reads carries exactly one argument; with any more it is dropped before
// it changes anything or gets an answer.

#include "server/table/table_wiring.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

// A table play that records the table events reaching it.
class RecordingPlay final : public RoomPlay {
public:
    explicit RecordingPlay(std::vector<std::string>& events) : m_events(events) {}
    void seat_player(const SeatedPlayer& player) override { m_stacks[player.seat] = player.stack; }
    std::int64_t unseat_player(int seat) override {
        auto stack = stack_of(seat).value_or(0);
        m_stacks.erase(seat);
        return stack;
    }
    void socket_changed(int, SocketState) override {}
    void handle_table_event(int, std::string_view event, const Json&) override {
        m_events.emplace_back(event);
    }
    void advance(SteadyTime) override {}
    std::vector<std::pair<int, std::int64_t>> close_room() override { return {}; }
    std::optional<std::int64_t> stack_of(int seat) const override {
        auto it = m_stacks.find(seat);
        return it == m_stacks.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::vector<std::string>& m_events;
    std::map<int, std::int64_t> m_stacks;
};

// Two players bound and seated at one table; a third connection not yet bound.
struct World {
    World() : logic(10'000'000, [this](RoomHost&) { return std::make_unique<RecordingPlay>(table_events); }) {
        for (auto& rule : table::table_event_rules())
            logic.dispatcher.register_table_event(std::move(rule));
        player = logic.signed_in("Player");
        other = logic.signed_in("Other");
        connection = logic.bind(player);
        other_connection = logic.bind(other);
        logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
        logic.send(other_connection, "Join OR Creat", logic.join_request(other, "Free", 100'000));
        room = logic.rooms.seat_of(player.id)->room_id;
        logic.store->set_player_name(player.id, "Renamed");
        fresh = logic.connect();
        logic.outbox.sent.clear();
        logic.clock.advance(std::chrono::seconds(2));
    }

    // Everything a packet could have changed, and what it was answered, since the last look.
    Json observed() {
        Json seen = {{"sent", Json::array()},
                     {"closed", logic.outbox.closed},
                     {"table_events", table_events},
                     {"seated", logic.rooms.seat_of(player.id).has_value()},
                     {"money", logic.money_of(player)},
                     {"fresh_bound", logic.dispatcher.bound_account(fresh).has_value()}};
        for (const auto& item : logic.outbox.sent)
            seen["sent"].push_back({item.connection, item.event, item.payload});
        logic.outbox.sent.clear();
        // A rename that took shows in whether the new name is accepted as the player's.
        logic.send(connection, "Money Check",
                   {{"Name", "Renamed"}, {"AccountID", std::to_string(player.id)}});
        seen["renamed"] = !logic.outbox.take(connection).empty();
        return seen;
    }

    std::vector<std::string> table_events;
    GameLogic logic;
    DemoAccount player;
    DemoAccount other;
    ConnectionId connection = 0;
    ConnectionId other_connection = 0;
    ConnectionId fresh = 0;
    std::string room;
};

struct Packet {
    std::string name;
    std::function<Json(World&)> payload;
    enum class From { Player, Fresh } from = From::Player;
    Json refusal = nullptr; // what a malformed one is answered, when anything
};

// Every packet with an effect one can see; "Pong", "NoticeSend" and "OnApplicationPause" (no table
// rule here) change nothing even when well formed.
std::vector<Packet> every_packet() {
    auto identity = [](World& w) {
        return Json{{"AccountID", std::to_string(w.player.id)}, {"Name", w.player.name}};
    };
    // Every join is answered, a malformed one with "Fail".
    const Json join_refusal = {"Join OR Creat", {{"Room_ID", "Fail"}}};
    std::vector<Packet> packets = {
        {"VersionCheck",
         [](World&) {
             return Json{{"Version", "1.0.0"}};
         },
         Packet::From::Fresh},
        {"USER_CONNECT",
         [](World& w) {
             return Json{
                 {"AccountID", std::to_string(w.player.id)}, {"Name", "Renamed"}, {"Token", w.player.token}};
         },
         Packet::From::Fresh},
        {"Re_Connect",
         [](World& w) {
             return Json{
                 {"AccountID", std::to_string(w.player.id)}, {"Name", "Renamed"}, {"Token", w.player.token}};
         },
         Packet::From::Fresh},
        {"Money Check", identity},
        {"RoomsInfo",
         [](World&) {
             return Json{{"Type", "1"}, {"MaxMember", "6"}};
         }},
        {"RequestUserList",
         [](World& w) {
             return Json{{"RoomID", w.room}};
         }},
        {"Join OR Creat", [](World& w) { return w.logic.join_request(w.player, "Beginner", 500'000); },
         Packet::From::Player, join_refusal},
        {"ChangeRoom",
         [](World& w) {
             auto change = w.logic.join_request(w.player, "Beginner", 500'000);
             change["RoomID"] = "Beginner6.77";
             return change;
         },
         Packet::From::Player, join_refusal},
        {"Room Exit",
         [](World& w) {
             return Json{{"RoomID", w.room}, {"AccountID", std::to_string(w.player.id)}, {"Index", "0"}};
         }},
        {"SendMessage",
         [](World&) {
             return Json{{"Name", "Other"}};
         }},
        {"Socket_Players_Name_Change",
         [](World&) {
             return Json{{"PrevName", "Player"}, {"Name", "Renamed"}};
         }},
    };
    for (const auto& rule : table::table_event_rules()) {
        packets.push_back({rule.name, [rule, identity](World& w) {
                               Json payload = identity(w);
                               for (const auto& member : rule.required_members)
                                   payload[member] = member == "RoomID" ? w.room : "0";
                               return payload;
                           }});
    }
    return packets;
}

TEST(PacketArguments, APacketWithASecondArgumentIsDroppedWhateverItIs) {
    for (const auto& packet : every_packet()) {
        SCOPED_TRACE(packet.name);
        World world;
        const auto sender = packet.from == Packet::From::Fresh ? world.fresh : world.connection;
        const Json payload = packet.payload(world);
        Json untouched = world.observed();

        for (const Json& second : {payload, Json("extra")}) {
            world.logic.dispatcher.on_event(sender, packet.name, Json::array({payload, second}));
            if (!packet.refusal.is_null())
                untouched["sent"] = Json::array({{sender, packet.refusal[0], packet.refusal[1]}});
            EXPECT_EQ(world.observed(), untouched) << "two arguments changed something";
            untouched["sent"] = Json::array();
        }

        world.logic.clock.advance(std::chrono::seconds(2));
        world.logic.dispatcher.on_event(sender, packet.name, Json::array({payload}));
        EXPECT_NE(world.observed(), untouched) << "with one argument the packet is applied";
    }
}

} // namespace
} // namespace holdem::server::testing
