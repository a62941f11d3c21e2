// Leaving for the lobby and moving to another room: each acts once per table screen, goes out at
// once or waits for the session, and a move nobody answers ends in the lobby.
#include "client/table/leaving/leaving_hooks.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

struct Leaving : TableFixture {
    HoldemMainScript& open_leaving() {
        TableHooks hooks = recording_hooks();
        fill_leaving_hooks(hooks);
        data.Room_MaxMember = 6;
        data.Room_Index = 0;
        data.Room_ID = "Free6.1";
        core::Scene* loaded = scenes.load_scene("H_Player_Match_6");
        EXPECT_NE(loaded, nullptr);
        table = &open_table_screen(*loaded, services(std::move(hooks)));
        frames();
        settle();
        clear_sent();
        switcher.loads.clear();
        return *table;
    }
    void go_lobby() { call_hook(table->services().hooks.GoLobby, "GoLobby", *table); }
    void move_room() { call_hook(table->services().hooks.Move_Room, "Move_Room", *table); }
    int lobby_loads() const {
        int n = 0;
        for (const auto scene : switcher.loads)
            n += scene == core::Scene_Index::H_Lobby || scene == core::Scene_Index::V_Lobby;
        return n;
    }
};

// A reserved leave can follow one already made: the second would send a second "Room Exit".
TEST_F(Leaving, GoingToTheLobbyActsOncePerTableScreen) {
    open_leaving();
    go_lobby();
    go_lobby();
    settle();
    EXPECT_EQ(count_sent("Room Exit"), 1);
    EXPECT_EQ(lobby_loads(), 1);
}

// Sent directly, a leave made while the session is down would be dropped and the stack left on
// the table until the next join.
TEST_F(Leaving, ALeaveWhileTheSessionIsDownGoesOutOnceItIsConfirmed) {
    open_leaving();
    session.Connection = false;
    go_lobby();
    settle();
    EXPECT_EQ(count_sent("Room Exit"), 0);
    session.Connection = true;
    settle();
    EXPECT_EQ(count_sent("Room Exit"), 1);
}

TEST_F(Leaving, AMoveAsksOnceAndNobodyAnsweringEndsInTheLobby) {
    open_leaving();
    move_room();
    move_room();
    settle();
    EXPECT_EQ(count_sent("Money Check"), 1);
    run_for(move_answer_seconds - 0.5);
    EXPECT_EQ(count_sent("Room Exit"), 0);
    run_for(1);
    settle();
    EXPECT_EQ(count_sent("Room Exit"), 1);
    EXPECT_EQ(lobby_loads(), 1);
}

TEST_F(Leaving, TheServersMoveSeatsThePlayerInTheNewRoomAndStopsTheWait) {
    open_leaving();
    table->IsAllready = true;
    move_room();
    deliver("Move_Room", Json{{"Room_ID", "Free6.9"}, {"Room_Index", 4}, {"User_Chips", 123456}});
    EXPECT_EQ(data.Room_ID, "Free6.9");
    EXPECT_EQ(data.Room_Index, 4);
    EXPECT_EQ(data.User_InGameChips, 123456);
    EXPECT_FALSE(table->IsAllready);
    ASSERT_FALSE(switcher.loads.empty());
    EXPECT_EQ(switcher.loads.back(), core::Scene_Index::H_Player_Match_6) << "the table scene again";
    run_for(move_answer_seconds + 1);
    settle();
    EXPECT_EQ(count_sent("Room Exit"), 0);
}

} // namespace
} // namespace holdem::table::testing
