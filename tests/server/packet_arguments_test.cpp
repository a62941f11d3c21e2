// Every packet the server reads carries exactly one argument; with any more it is dropped before
// it changes anything or gets an answer.

#include "common/protocol/contract.h"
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
    LeftSeat unseat_player(int seat) override {
        auto stack = stack_of(seat).value_or(0);
        m_stacks.erase(seat);
        return {stack, 0};
    }
    void socket_changed(int, SocketState) override {}
    void handle_table_event(int, std::string_view event, const Json&) override {
        m_events.emplace_back(event);
    }
    std::vector<RoomEvent> answer_watcher(std::string_view) override { return {}; }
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
        for (auto name : table::table_packets())
            logic.dispatcher.register_table_event(name);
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
        // A rename that took shows in the name the player's mail alerts carry.
        logic.dispatcher.mail_sent(player.id, other.id);
        logic.send(connection, "SendMessage", {{"Name", "Other"}});
        const auto alerts = logic.outbox.take(other_connection);
        seen["known_as"] = alerts.empty() ? Json() : alerts.back().payload["Name"];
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

enum class From { Player, Fresh };

// A payload that does what the packet is for, where filling each declared member is not enough.
struct Meaningful {
    std::function<Json(World&)> payload;
    From from = From::Player;
    Json refusal = nullptr; // what a malformed one is answered, when anything
};

const std::map<std::string_view, Meaningful>& meaningful_payloads() {
    const auto announce = [](World& w) {
        return Json{
            {"AccountID", std::to_string(w.player.id)}, {"Name", "Renamed"}, {"Token", w.player.token}};
    };
    // Every join is answered, a malformed one with "Fail".
    const Json join_refusal = {"Join OR Creat", {{"Room_ID", "Fail"}}};
    static const std::map<std::string_view, Meaningful> payloads = {
        {"VersionCheck",
         {[](World&) {
              return Json{{"Version", "1.0.0"}};
          },
          From::Fresh}},
        {"USER_CONNECT", {announce, From::Fresh}},
        {"Re_Connect", {announce, From::Fresh}},
        {"RoomsInfo", {[](World&) {
             return Json{{"Type", "1"}, {"MaxMember", "6"}};
         }}},
        {"Join OR Creat",
         {[](World& w) { return w.logic.join_request(w.player, "Beginner", 500'000); }, From::Player,
          join_refusal}},
        {"ChangeRoom",
         {[](World& w) {
              auto change = w.logic.join_request(w.player, "Beginner", 500'000);
              change["RoomID"] = "Beginner6.77";
              return change;
          },
          From::Player, join_refusal}},
        {"SendMessage", {[](World& w) {
             // Relayed only for a mail just sent.
             w.logic.dispatcher.mail_sent(w.player.id, w.other.id);
             return Json{{"Name", "Other"}};
         }}},
        {"Socket_Players_Name_Change", {[](World&) {
             return Json{{"PrevName", "Player"}, {"Name", "Renamed"}};
         }}},
    };
    return payloads;
}

// Every declared member filled: the sender's own room, seat, account and name, "0" elsewhere.
Json filled_payload(const protocol::ClientPacket& packet, World& w) {
    Json payload = Json::object();
    for (const auto& member : packet.members) {
        if (member.name == "RoomID")
            payload[member.name] = w.room;
        else if (member.name == "AccountID")
            payload[member.name] = std::to_string(w.player.id);
        else if (member.name == "Name")
            payload[member.name] = w.player.name;
        else
            payload[member.name] = "0";
    }
    return payload;
}

// Read by the server yet changing nothing one can see, even when well formed.
bool without_visible_effect(std::string_view name) {
    return name == "Pong" || name == "NoticeSend" || name == "OnApplicationPause";
}

TEST(PacketArguments, APacketWithASecondArgumentIsDroppedWhateverItIs) {
    int tried = 0;
    for (const auto& packet : protocol::client_packets()) {
        if (packet.reader == protocol::Reader::Nobody || without_visible_effect(packet.name))
            continue;
        SCOPED_TRACE(std::string(packet.name));
        ++tried;
        World world;
        const auto special = meaningful_payloads().find(packet.name);
        const Meaningful meaningful = special != meaningful_payloads().end()
                                          ? special->second
                                          : Meaningful{[&](World& w) { return filled_payload(packet, w); }};
        const auto sender = meaningful.from == From::Fresh ? world.fresh : world.connection;
        const std::string name(packet.name);
        const Json payload = meaningful.payload(world);
        Json untouched = world.observed();

        for (const Json& second : {payload, Json("extra")}) {
            world.logic.dispatcher.on_event(sender, name, Json::array({payload, second}));
            if (!meaningful.refusal.is_null())
                untouched["sent"] = Json::array({{sender, meaningful.refusal[0], meaningful.refusal[1]}});
            EXPECT_EQ(world.observed(), untouched) << "two arguments changed something";
            untouched["sent"] = Json::array();
        }

        world.logic.clock.advance(std::chrono::seconds(2));
        world.logic.dispatcher.on_event(sender, name, Json::array({payload}));
        EXPECT_NE(world.observed(), untouched) << "with one argument the packet is applied";
    }
    EXPECT_GT(tried, 30);
}

} // namespace
} // namespace holdem::server::testing
