// A seventh player asks for a full six-seat table of the real server: it watches, hears the hand
// the table hears and sees no card of anyone's.

#include "common/protocol/event_names.h"
#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"
#include "tests/e2e_hand/members.h"

#include <algorithm>
#include <thread>

namespace holdem::e2e {
namespace {

namespace event = protocol::event;

// Seats enter_all's players and two further accounts at one table, then lets one more account ask
// for the same room and compares its events with those a seated player received. Both event lists
// pass through split_hands, settled_part and names_of, so they are compared by name and order. The
// watcher's received events are forgotten before each measured phase, so later counts cover that
// phase alone. During the hand a second thread drives the watcher, and its results are read after
// the join.
constexpr std::chrono::seconds watch_limit{40};

// The table-wide events of a hand up to the one that settled it.
std::vector<Received> settled_part(const std::vector<Received>& hand) {
    std::vector<Received> events = table_events(hand);
    // Looks for the first settling event, whether the hand ended by GameEnd or by FoldEnd.
    const auto end = std::find_if(events.begin(), events.end(), [](const Received& e) {
        return e.name == event::GameEnd || e.name == event::FoldEnd;
    });
    // end + 1 keeps the settling event itself; a hand without one is returned whole.
    if (end != events.end())
        events.erase(end + 1, events.end());
    return events;
}

// Keeps order and repeats but drops payloads, so two recipients compare equal even where their
// payloads differ.
std::vector<std::string> names_of(const std::vector<Received>& events) {
    std::vector<std::string> names;
    for (const Received& e : events)
        names.push_back(e.name);
    return names;
}

using WatcherEndToEnd = ServerTest;

TEST_F(WatcherEndToEnd, AChangeRoomToAFullTableWatchesItsHandsWithoutAnyonesCards) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    for (std::size_t a = 0; a < 2; ++a) {
        players.push_back(enter(*server, other_accounts()[a]));
        // Checked at once, because seat_all is handed every entry of players.
        ASSERT_TRUE(players.back());
    }
    ASSERT_TRUE(seat_all(players, free_table, std::vector<Chips>(players.size(), 100'000)));
    const std::string room = players.front()->room_id();

    auto watcher = enter(*server, other_accounts()[2]);
    ASSERT_TRUE(watcher);
    ASSERT_EQ(watcher->change_room(free_table, room, 100'000), std::nullopt);
    EXPECT_EQ(watcher->room_id(), room);
    // Seats count from 0, so 6 lies just past the last seat of a six-seat table.
    EXPECT_EQ(watcher->seat(), 6) << "a watcher's seat is the table size";
    EXPECT_EQ(watcher->joined_stack(), 0);
    EXPECT_EQ(watcher->money(), other_accounts()[2].money) << "no money moved";

    const auto rooms = watcher->ask(event::RoomsInfo, {{"Type", "1"}, {"MaxMember", "6"}}, event::RoomsInfo);
    ASSERT_TRUE(rooms);
    EXPECT_EQ(number(rooms->value(room, Json::object()), "CurrentMember"), 6) << "the watcher is not counted";

    // Without this, PlayerList events from the join could be counted among the seven below.
    watcher->forget_received();
    const auto snapshot =
        watcher->ask(event::PlayerList, {{"RoomID", room}, {"Index", "6"}}, event::RoomSetting);
    ASSERT_TRUE(snapshot);
    const auto entries = std::count_if(watcher->received().begin(), watcher->received().end(),
                                       [](const Received& e) { return e.name == event::PlayerList; });
    EXPECT_EQ(entries, 7) << "every seat and the end";
    EXPECT_EQ(snapshot->value("UserState", Json::object()).value("6", ""), "Idle");
    EXPECT_EQ(number(*snapshot, "User_Chips"), 0);
    EXPECT_FALSE(snapshot->contains("LCard"));

    // The watcher follows one hand on a thread of its own while the six play it.
    watcher->forget_received();
    // Written by the follower thread and read only after join(), which orders the two accesses.
    Ending watched = Ending::Broken;
    // Has to start before play_all, which keeps this thread busy until the hand is played.
    std::thread follower([&] { watched = watcher->watch_hand(watch_limit); });
    const auto endings = play_all(players, {HandPlan::FoldToARaise});
    follower.join();
    ASSERT_EQ(watched, Ending::Played) << watcher->errors().front() << "\n" << server->log_text();
    for (std::size_t p = 0; p < players.size(); ++p)
        ASSERT_EQ(endings[p], Ending::Played) << players[p]->account().name;

    const Trace seen = split_hands(watcher->received());
    ASSERT_EQ(seen.hands.size(), 1u);
    const auto names = names_of(seen.hands[0]);
    for (const char* private_event : {"CardSetting", "RankView"})
        EXPECT_EQ(std::find(names.begin(), names.end(), private_event), names.end()) << private_event;
    EXPECT_TRUE(check_no_cards(watcher->received()).empty()) << check_no_cards(watcher->received()).front();
    const auto heard = settled_part(split_hands(players.front()->received()).hands.at(0));
    // Two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(names_of(settled_part(seen.hands[0])), names_of(heard)) << "every table-wide event";
    EXPECT_TRUE(watcher->errors().empty()) << watcher->errors().front();

    watcher->exit_room();
    EXPECT_EQ(watcher->money(), other_accounts()[2].money);
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

} // namespace
} // namespace holdem::e2e
