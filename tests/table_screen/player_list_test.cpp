// The player list: each entry seats one opponent in its view, the end answers "Ready".
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

std::string name_in(OtherPlayerScript& view) {
    return view.nameLabel->text();
}

// The view is (seat - local - 1) modulo the number of seats. With 9 seats and local seat 7, seat 8
// gives 0, seat 0 gives -8, which wraps to 1, and seat 6 gives -2, which wraps to 7.
TEST_F(TableFixture, EntriesSeatOpponentsInTheViewsCountedFromTheSeatAfterTheLocalOne) {
    struct Case {
        int seats;
        int local;
        std::vector<std::pair<int, int>> seat_to_view;
    };
    const Case cases[] = {
        {6, 2, {{0, 3}, {1, 4}, {3, 0}, {5, 2}}},
        {6, 0, {{5, 4}, {1, 0}}},
        {6, 5, {{0, 0}, {4, 4}}},
        {9, 7, {{0, 1}, {6, 7}, {8, 0}, {3, 4}}},
    };
    for (const Case& c : cases) {
        // The fixture's data outlives each opening, so the entries of the case before must go or
        // the size check below would count them.
        data.Other_Info.clear();
        open(c.seats, c.local);
        for (const auto& [seat, view] : c.seat_to_view)
            deliver("PlayerList", entry(seat, "P" + std::to_string(seat), 1000 + seat, 5));
        // Checked only after every entry has arrived, so two seats landing in one view would show
        // up.
        for (const auto& [seat, view] : c.seat_to_view) {
            SCOPED_TRACE(std::to_string(c.seats) + " seats, local " + std::to_string(c.local) + ", seat " +
                         std::to_string(seat));
            // The loop variable view hides the fixture's method of that name, hence this->.
            EXPECT_EQ(name_in(this->view(view)), "P" + std::to_string(seat));
            EXPECT_TRUE(this->view(view).information->active_self());
            EXPECT_FALSE(this->view(view).emtpyInfo->active_self());
            // The view remembers the server's seat number, while Other_Info is keyed by the view's
            // own.
            EXPECT_EQ(this->view(view).origin_Index, seat);
            EXPECT_EQ(data.Other_Info.at(view),
                      (std::pair<std::string, std::int64_t>{"P" + std::to_string(seat), 1000 + seat}));
        }
        EXPECT_EQ(data.Other_Info.size(), c.seat_to_view.size());
        // The count comes from the packet: the entries say 5 members though only two or four are
        // delivered.
        EXPECT_EQ(data.Room_CurMember, 5);
    }
}

TEST_F(TableFixture, EntriesForNoSeatOfTheTableOrTheLocalSeatSeatNobody) {
    open(6, 2);
    // Seat 2 is the local one and 6 is the watcher's index. The range has to be checked before the
    // wrap: seat 7 would otherwise fold to (7 - 2 - 1) = 4 and fill a real view.
    for (int seat : {2, 6, 7, -1, -7, 1000})
        deliver("PlayerList", entry(seat, "Ghost", 500, 3));
    EXPECT_TRUE(data.Other_Info.empty());
    // A view with nobody in it has myIndex -1.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(view(k).myIndex, -1) << k;
    // The room's count is still taken.
    EXPECT_EQ(data.Room_CurMember, 3);
}

// From seat 0, seat 1 is view 0. The first entry wins as a whole: neither the name nor the stack
// of the second gets through.
TEST_F(TableFixture, ASecondEntryForAnOccupiedViewIsIgnored) {
    open(6, 0);
    deliver("PlayerList", entry(1, "Lee", 5000));
    deliver("PlayerList", entry(1, "Park", 9000));
    EXPECT_EQ(name_in(view(0)), "Lee");
    EXPECT_EQ(data.Other_Info.at(0).second, 5000);
}

TEST_F(TableFixture, AnEntryShowsThePlayersParticipation) {
    struct Case {
        const char* participation;
        const char* state;
        bool sit_out;
        bool booking;
        bool dealt;
    };
    // The backs of the cards show for a participant whose state is "Playing"; taking part while
    // "Idle" shows none.
    const Case cases[] = {
        {"SitOut", "Idle", true, false, false},
        {"Booking", "Idle", false, true, false},
        {"Participation", "Playing", false, false, true},
        {"Participation", "Idle", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.participation) + "/" + c.state);
        data.Other_Info.clear();
        open(6, 0);
        deliver("PlayerList", entry(3, "Lee", 5000, 2, c.participation, c.state, 8));
        OtherPlayerScript& lee = view(2);
        EXPECT_EQ(lee.sitOutLabel->active_self(), c.sit_out);
        EXPECT_EQ(lee.bookingLabel->active_self(), c.booking);
        EXPECT_EQ(lee.receivedBackCard[0]->active_self(), c.dealt);
        EXPECT_EQ(lee.receivedBackCard[1]->active_self(), c.dealt);
        // The sprite path is built from the enumerator's name, so renaming one also changes the
        // file that is looked up.
        EXPECT_EQ(lee.character_2D->sprite(), "spritebundle/Character_2D/" +
                                                  std::string(core::enum_name(core::Character_Name{8})) +
                                                  ".png");
    }
}

// "Ready" must wait for the end marker; the entry before it sends nothing. The payload carries the
// seat as a string, "0".
TEST_F(TableFixture, TheEndOfTheListAnswersReadyAndEndsTheLoading) {
    HoldemMainScript& t = open(6, 0);
    settle();
    clear_sent();
    deliver("PlayerList", entry(1, "Lee", 5000));
    deliver("PlayerList", list_end());
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Ready"}));
    EXPECT_EQ(
        server.emitted[0].payload,
        (Json{{"RoomID", "Free6.1"}, {"Name", "Kim"}, {"Index", "0"}, {"Participation", "Participation"}}));
    EXPECT_TRUE(t.LoadingEnd);
    EXPECT_EQ(busy, (std::vector<bool>{false}));
    EXPECT_EQ(lobby_music_stops, 1);
    // A participant finds both buttons locked once the list ends, unlike the player sitting out in
    // the next test.
    EXPECT_FALSE(node("watchingModeButton").get<core::Button>()->interactable());
    EXPECT_FALSE(node("sitOutButton").get<core::Button>()->interactable());
}

TEST_F(TableFixture, TheEndOfTheListWhileSittingOutLeavesTheWatchButtonUsable) {
    open(6, 0);
    // Set after opening, because opening a seated screen itself sets Participation.
    data.ParticipationType = core::UserParticipation_Type::SitOut;
    deliver("PlayerList", list_end());
    EXPECT_TRUE(node("watchingModeButton").get<core::Button>()->interactable());
    EXPECT_FALSE(node("sitOutButton").get<core::Button>()->interactable());
}

TEST_F(TableFixture, AnEndAfterSetBlindWasSentDoesNotAnswerReadyAgain) {
    HoldemMainScript& t = open(6, 0);
    // This marks the table as all ready, and what it sends is cleared below. The end of the list
    // then still finishes the loading but must not send another "Ready".
    deliver("All Ready");
    EXPECT_TRUE(t.IsAllready);
    settle();
    clear_sent();
    deliver("PlayerList", list_end());
    settle();
    EXPECT_EQ(count_sent("Ready"), 0);
    EXPECT_TRUE(t.LoadingEnd);
}

// With index 6 at a six-seat table nobody is local, so seat and view numbers are equal and the
// sixth view, hidden from a seated player, is used too.
TEST_F(TableFixture, AWatcherSeesEverySeatAsAnOpponent) {
    open(6, 6);
    for (int seat = 0; seat < 6; ++seat)
        deliver("PlayerList", entry(seat, "P" + std::to_string(seat), 100, 6));
    for (int seat = 0; seat < 6; ++seat)
        EXPECT_EQ(name_in(view(seat)), "P" + std::to_string(seat));
    EXPECT_FALSE(shown("player"));
    EXPECT_TRUE(shown("otherPlayer_5"));
}

} // namespace
} // namespace holdem::table::testing
