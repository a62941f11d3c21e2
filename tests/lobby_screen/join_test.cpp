// The road from the lists to a seat: room slots, the PIN prompt, the buy-in, the create panel and
// the server's answers.
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/lobby/holdem_room_slot.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

// The server's answer that grants a seat. It carries no room type, so a test that delivers it must
// already have Room_Type set in the lobby's data.
const Json seated{{"Room_ID", "Free9.4"},
                  {"Room_Index", 3},
                  {"User_Chips", 250000},
                  {"Rooms_FastSpeed", true},
                  {"Rooms_IsAnte", false}};

// A successful player list with two users, so the third user slot must stay hidden. Park's
// character number, 40, has no picture: the first test expects an empty sprite for it.
Json players() {
    return Json{{"result", "Success"},
                {"userInfoList",
                 Json::array({Json{{"userCharacter", 3}, {"userName", "Lee"}, {"userMoney", 120000}},
                              Json{{"userCharacter", 40}, {"userName", "Park"}, {"userMoney", 90000}}})}};
}

struct JoinFixture : LobbyFixture {
    // Lists a single room and clicks its slot once. One click only picks the room; the slot is
    // returned so that a test can click it again, which is what asks for the players.
    HoldemRoomSlot& list_and_pick(bool secret = false) {
        open_holdem_panel();
        deliver("RoomsInfo", Json{{"Free9.4", room("Free", 9, 2, 100000, secret)}});
        // The listing has to be delivered first, since front() needs at least one slot.
        HoldemRoomSlot& slot = *lobby->room_slots().front();
        slot.button()->click();
        return slot;
    }
    // Needs an open buy-in panel with an enabled confirm. It ends with "Money Check" on its way to
    // the server; the join is sent only after the test delivers the answer to that.
    void confirm_buy_in(double amount) {
        node("BuyInSlider").get<core::Slider>()->set_value(amount);
        click("ConfirmBuyIn");
        settle();
    }
};

TEST_F(JoinFixture, AListedRoomFromPickToTable) {
    HoldemRoomSlot& slot = list_and_pick();
    EXPECT_EQ(data.Room_ID, "Free9.4");
    EXPECT_EQ(data.Room_Type, "9");
    EXPECT_EQ(data.Room_Blind, 2000);
    EXPECT_TRUE(slot.node().find_by_name("SelectingLine")->active_self());
    // Settling first gives a request that is still waiting the chance to go out, so the zero count
    // means something.
    settle();
    EXPECT_EQ(count_sent("RequestUserList"), 0);

    // The second click on the slot already picked is the one that asks for the room's players.
    slot.button()->click();
    settle();
    EXPECT_EQ(last_sent("RequestUserList"), (Json{{"RoomID", "Free9.4"}}));
    deliver("RequestUserList", players());
    EXPECT_TRUE(shown("enterPanel"));
    frames(20);
    EXPECT_TRUE(shown("RoomInfoPanel"));
    // The number is the room ID without its rank: "Free9.4" shows as "No.9.4".
    EXPECT_EQ(text("RoomNumber"), "No.9.4");
    EXPECT_TRUE(shown("UserSlot_0"));
    EXPECT_TRUE(shown("UserSlot_1"));
    EXPECT_FALSE(shown("UserSlot_2"));
    EXPECT_EQ(node("UserSlot_0").find_by_name("Name")->get<core::Label>()->text(), "Lee");
    EXPECT_EQ(node("UserSlot_1").find_by_name("Character")->get<core::Image>()->sprite(), "");

    click("RoomInfoBuyIn");
    EXPECT_TRUE(shown("BuyInPanel"));
    // The lower bound is the room's buy-in. The upper one is four times that, 400,000, as the
    // player's 1,000,000 covers it.
    EXPECT_EQ(text("MinValue"), "100,000");
    EXPECT_EQ(text("MaxValue"), "400,000");
    // Emptied so that the list compared below holds nothing but what the confirm sends.
    clear_sent();
    confirm_buy_in(250000);
    EXPECT_EQ(data.User_BuyInValue, 250000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"Money Check"}));
    // The answer to the money check triggers the join. A room picked from the list is joined with
    // "ChangeRoom", and the amount travels as a string.
    deliver("Money Check", {{"Money", 1000000}});
    settle();
    const Json& change = last_sent("ChangeRoom");
    EXPECT_EQ(change["RoomID"], "Free9.4");
    EXPECT_EQ(change["Money"], "250000");
    EXPECT_FALSE(change.contains("Password"));
    // The start runs again and asks for the room's players.
    EXPECT_EQ(count_sent("RequestUserList"), 1);

    deliver("Join OR Creat", seated);
    EXPECT_EQ(data.Room_ID, "Free9.4");
    EXPECT_EQ(data.Room_Index, 3);
    EXPECT_EQ(data.User_InGameChips, 250000);
    EXPECT_TRUE(data.Room_FastSpeed);
    // Comparing the whole list also proves that the scene was loaded just once.
    EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Player_Match_9}));
}

// The scene comes from the layout and Room_Type, not from the room ID: in the first case the
// server names "Free9.4", yet type "6" leads to the six-seat scene. A tournament uses the
// nine-seat one.
TEST_F(JoinFixture, TheTableSceneFollowsLayoutAndKind) {
    struct Case {
        bool horizontal;
        const char* type;
        core::Scene_Index scene;
    };
    const Case cases[] = {{false, "6", core::Scene_Index::V_Player_Match_6},
                          {true, "9", core::Scene_Index::H_Player_Match_9},
                          {true, "Tournament", core::Scene_Index::H_Player_Match_9}};
    for (const auto& c : cases) {
        // The switcher outlives each pass, so loads of the case before would otherwise be compared
        // too.
        switcher.loads.clear();
        data.clientSaveData->isHorizontalMode = c.horizontal;
        open(c.horizontal ? "H_Lobby" : "V_Lobby");
        // Set after the lobby is opened and before the answer arrives, because the handler reads
        // it when choosing the scene.
        data.Room_Type = c.type;
        deliver("Join OR Creat", seated);
        EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{c.scene})) << c.type;
    }
}

// A refusal arrives in the same event as a seat, with the reason in place of the room ID. The
// handler must tell the two apart before it stores the ID or loads a scene.
TEST_F(JoinFixture, JoinRefusals) {
    struct Case {
        const char* room_id;
        const char* message;
    };
    const Case cases[] = {
        {"Insufficient_Money", "보유중인 돈이 부족하여 참여할 수 없습니다."},
        {"Fail", "[The connection attempt is too fast. Please try again in a few minutes.]"},
        {"Wrong_Password", "비밀번호가 틀렸습니다."},
    };
    for (const auto& c : cases) {
        open_holdem_panel();
        deliver("Join OR Creat", {{"Room_ID", c.room_id}});
        settle();
        EXPECT_EQ(lobby->message_text(), c.message) << c.room_id;
        // Each refusal is followed by a single new request for the room list.
        EXPECT_EQ(count_sent("RoomsInfo"), 1) << c.room_id;
        EXPECT_TRUE(switcher.loads.empty()) << c.room_id;
        // The reason must not end up stored as if it were a room.
        EXPECT_NE(data.Room_ID, c.room_id);
    }
}

TEST_F(JoinFixture, AFailedPlayerListTellsAndAsksForTheRoomsAgain) {
    HoldemRoomSlot& slot = list_and_pick();
    slot.button()->click();
    deliver("RequestUserList", {{"result", "Fail"}});
    settle();
    EXPECT_EQ(lobby->message_text(), "방 정보를 가져오지 못했습니다.");
    EXPECT_EQ(count_sent("RoomsInfo"), 1);
    EXPECT_FALSE(shown("enterPanel"));
    // The last busy report has to be false, or the lobby would still count as waiting after the
    // failure.
    EXPECT_EQ(busy.back(), false);
}

// Follows a PIN from the prompt through a refusal and an acceptance to the join. The PIN is first
// checked with the player list request, then carried by one join and no later one.
TEST_F(JoinFixture, AProtectedRoomAsksThePinAndTheServerChecksIt) {
    HoldemRoomSlot& slot = list_and_pick(/*secret=*/true);
    slot.button()->click();
    EXPECT_TRUE(shown("enterPinPanel"));
    auto& field = *node("EnterPin").get<core::TextField>();
    auto& confirm = *node("EnterPinConfirm").get<core::Button>();
    EXPECT_FALSE(confirm.interactable());
    field.set_text("1111");
    EXPECT_TRUE(confirm.interactable());
    confirm.click();
    EXPECT_FALSE(confirm.interactable()); // no second confirm until the answer
    settle();
    EXPECT_EQ(last_sent("RequestUserList"), (Json{{"RoomID", "Free9.4"}, {"Password", "1111"}}));
    // An unset and an empty password both pass here; what matters is that an unchecked PIN is not
    // kept in the shared data.
    EXPECT_FALSE(data.Room_Password && !data.Room_Password->empty());

    deliver("RequestUserList", {{"result", "Wrong_Password"}});
    EXPECT_EQ(lobby->message_text(), "비밀번호가 틀렸습니다.");
    EXPECT_TRUE(shown("enterPinPanel"));
    // The refused text stays in the field, so the player can correct it instead of typing it anew.
    EXPECT_EQ(field.text(), "1111");
    EXPECT_FALSE(shown("enterPanel"));

    field.set_text("4321");
    confirm.click();
    deliver("RequestUserList", players());
    EXPECT_FALSE(shown("enterPinPanel"));
    EXPECT_TRUE(shown("enterPanel"));
    click("RoomInfoBuyIn");
    clear_sent();
    confirm_buy_in(100000);
    deliver("Money Check", {{"Money", 1000000}});
    settle();
    // The accepted PIN rides with the listed room's join, which stays a "ChangeRoom".
    EXPECT_EQ(count_sent("Join OR Creat"), 0);
    EXPECT_EQ(last_sent("ChangeRoom")["Password"], "4321");
    // The re-run start opens the prompt again; the PIN is gone from the lobby once queued.
    EXPECT_TRUE(shown("enterPinPanel"));
    clear_sent();
    // Sets the start flag by hand so that another money answer sends a second join. That one must
    // go out without the PIN, which the first join used up.
    lobby->IsHoldemStart = true;
    deliver("Money Check", {{"Money", 1000000}});
    settle();
    EXPECT_FALSE(last_sent("ChangeRoom").contains("Password"));
}

// Here the PIN has been accepted but no join has used it yet, so closing the panel is the only
// thing that can drop it.
TEST_F(JoinFixture, APinIsDroppedWhenTheRoomEntryPanelCloses) {
    HoldemRoomSlot& slot = list_and_pick(true);
    slot.button()->click();
    node("EnterPin").get<core::TextField>()->set_text("4321");
    click("EnterPinConfirm");
    deliver("RequestUserList", players());
    click("EnterClose");
    // Gives the panel time to finish closing before its visibility is checked.
    frames(30);
    EXPECT_FALSE(shown("enterPanel"));
    lobby->IsHoldemStart = true;
    deliver("Money Check", {{"Money", 1000000}});
    settle();
    EXPECT_FALSE(last_sent("ChangeRoom").contains("Password"));
}

TEST_F(JoinFixture, TheSliderKeepsLargeAmountsExact) {
    data.User_Total_Money = 100'000'001; // above 2^24 and odd: a float would round it
    open_holdem_panel();
    // Four times this buy-in is 200,000,000, more than the player owns, so the money itself
    // becomes the upper bound.
    data.Room_BuyIn = 50'000'000;
    lobby->OpenBuyInPanel(true);
    auto& slider = *node("BuyInSlider").get<core::Slider>();
    // A float has steps of 8 at this size and would give 100,000,000, one chip short.
    EXPECT_EQ(slider.max_value(), 100'000'001.0);
    click("BuyInMax");
    EXPECT_EQ(data.User_BuyInValue, 100'000'001);
    EXPECT_TRUE(node("ConfirmBuyIn").get<core::Button>()->interactable());
}

// The upper bound is the smaller of the money and four buy-ins, but never below one buy-in. With a
// buy-in of 100,000, money of 250,000 gives 250,000, 1,000,000 gives 400,000, and 50,000 gives
// 100,000 with the confirm disabled.
TEST_F(JoinFixture, BuyInSubPanelBounds) {
    struct Case {
        std::int64_t money;
        std::int64_t buy_in;
        const char* max;
        bool can_confirm;
    };
    const Case cases[] = {{250000, 100000, "250,000", true},
                          {1000000, 100000, "400,000", true},
                          {50000, 100000, "100,000", false}};
    for (const auto& c : cases) {
        // Set before the lobby is opened, so that each case starts with its own money.
        data.User_Total_Money = c.money;
        open();
        data.Room_BuyIn = c.buy_in;
        lobby->room_entry_panel().ForcedOpenPanel();
        EXPECT_EQ(text("MaxValue"), c.max) << c.money;
        EXPECT_EQ(node("ConfirmBuyIn").get<core::Button>()->interactable(), c.can_confirm) << c.money;
        EXPECT_EQ(node("BuyInValue").color(), c.can_confirm ? EnterRoomPanels::gold : EnterRoomPanels::red);
    }
}

// The first click on a level selects it and a second click on the same level starts the join.
// Going from Free to Junior only moves the highlight.
TEST_F(JoinFixture, PickingTheSameBuyInLevelTwiceStartsTheJoin) {
    open_holdem_panel();
    click("ListModeButton");
    click("Free");
    EXPECT_EQ(data.Room_Rank, "Free");
    EXPECT_EQ(data.Room_BuyIn, 100000);
    EXPECT_EQ(data.Room_Blind, 2000);
    EXPECT_TRUE(node("Free").find_by_name("Highlight")->active_self());
    EXPECT_FALSE(shown("enterPanel"));
    click("Junior");
    EXPECT_FALSE(node("Free").find_by_name("Highlight")->active_self());
    EXPECT_FALSE(shown("enterPanel"));
    click("Junior");
    EXPECT_EQ(data.Room_BuyIn, 1000000);
    EXPECT_EQ(data.Room_Blind, 20000);
    EXPECT_TRUE(shown("enterPanel"));
    frames(20);
    EXPECT_TRUE(shown("BuyInPanel"));
    clear_sent();
    // The whole 1,000,000 is staked, the lowest amount this level accepts.
    confirm_buy_in(1000000);
    deliver("Money Check", {{"Money", 1000000}});
    settle();
    // No listed room was picked, so the join names a rank and goes out as "Join OR Creat", not as
    // "ChangeRoom".
    EXPECT_EQ(count_sent("Join OR Creat"), 1);
    EXPECT_EQ(count_sent("ChangeRoom"), 0);
    EXPECT_EQ(last_sent("Join OR Creat")["RoomRank"], "Junior");
}

// The level costs 100,000 and the player has 50,000, so the refusal comes from the lobby itself,
// without any server answer being delivered.
TEST_F(JoinFixture, ABuyInLevelAboveTheMoneyIsRefusedAtOnce) {
    data.User_Total_Money = 50000;
    open_holdem_panel();
    click("ListModeButton");
    click("Free");
    click("Free");
    EXPECT_EQ(lobby->message_text(), "보유중인 돈이 부족하여 참여할 수 없습니다.");
    EXPECT_FALSE(shown("enterPanel"));
}

TEST_F(JoinFixture, APrivateRoomIsCreatedWithItsPinInEitherListMode) {
    struct Case {
        const char* pin;
        bool buy_in_list;
    };
    // Covers a room with a PIN, one without, and one created while the buy-in levels are listed
    // instead of the rooms.
    for (const Case& c : {Case{"2468", false}, Case{"", false}, Case{"2468", true}}) {
        open_holdem_panel();
        if (c.buy_in_list)
            click("ListModeButton");
        click("CreateSecretRoomButton");
        EXPECT_FALSE(node("SecretConfirm").get<core::Button>()->interactable());
        click("SecretBuyIn_2");
        click("SecretMaxMember_1");
        // The chosen option is disabled, which keeps it from being clicked again.
        EXPECT_FALSE(node("SecretBuyIn_2").get<core::Button>()->interactable());
        // Any edit enables the confirm, also one that leaves the field empty.
        node("SecretPin").get<core::TextField>()->set_text("x");
        node("SecretPin").get<core::TextField>()->set_text(c.pin);
        click("SecretConfirm");
        EXPECT_EQ(data.Room_Rank, "Junior");
        EXPECT_EQ(data.Room_BuyIn, 1000000);
        EXPECT_EQ(data.Room_Blind, 20000);
        EXPECT_EQ(data.Room_MaxMember, 9);
        EXPECT_EQ(data.Room_Type, "9");
        EXPECT_FALSE(shown("secretRoomPanel"));
        frames(20);
        EXPECT_TRUE(shown("BuyInPanel"));
        clear_sent();
        confirm_buy_in(1000000);
        deliver("Money Check", {{"Money", 1000000}});
        settle();
        // Stops the test here on failure, since the checks below read the join that was sent.
        ASSERT_EQ(count_sent("Join OR Creat"), 1) << c.pin;
        EXPECT_EQ(count_sent("ChangeRoom"), 0) << c.pin;
        const Json& join = last_sent("Join OR Creat");
        // Without a PIN the key is left out altogether; it is not sent with an empty value.
        EXPECT_EQ(join.contains("Password"), *c.pin != '\0') << c.pin;
        if (*c.pin) {
            EXPECT_EQ(join["Password"], c.pin);
        }
        EXPECT_EQ(join["MaxMember"], "9");
        // The password is cleared once the join is queued, so it cannot slip into the next one.
        EXPECT_FALSE(data.Room_Password && !data.Room_Password->empty());
    }
}

// The names in the list are matched by rank and digit. "Junior9" is joined as Junior; "Lounge" has
// no digit and "Bogus6" no known rank, so a new Champion room is asked for instead.
TEST_F(JoinFixture, AutomaticRoomChoice) {
    struct Case {
        const char* what;
        std::int64_t money;
        Json rooms;
        int joins;
        const char* rank;
    };
    const Case cases[] = {
        {"too little money", 5, Json::array({"Free6"}), 0, nullptr},
        {"an affordable room", 1'000'000, Json::array({"Junior9"}), 1, "Junior"},
        {"no digit or rank: a new room", 50'000, Json::array({"Lounge", "Bogus6"}), 1, "Champion"},
    };
    for (const auto& c : cases) {
        data.User_Total_Money = c.money;
        open_holdem_panel();
        deliver("RoomList", {{"RoomList", c.rooms}});
        settle();
        EXPECT_EQ(count_sent("Money Check"), c.joins) << c.what;
        // A null rank marks the case where no join may start; the charge panel appears instead and
        // the rest of the pass does not apply.
        if (!c.rank) {
            frames(30);
            EXPECT_TRUE(shown("MoneyChargePenal")) << c.what;
            continue;
        }
        EXPECT_EQ(data.Room_Rank, c.rank) << c.what;
        deliver("Money Check", {{"Money", c.money}});
        settle();
        EXPECT_EQ(count_sent("Join OR Creat"), 1) << c.what;
    }
}

// No lobby is opened here: with Room_Change set, the money answer serves a player moving from one
// table to another.
TEST_F(JoinFixture, MoneyCheckAnswersATableRoomMoveWithoutALobby) {
    data.Room_ID = "Free6.1";
    data.Room_Rank = "Free";
    data.Room_Type = "6";
    data.Room_Change = true;
    data.Room_BuyIn = 100000;
    data.User_BuyInValue = 300000;
    deliver("Money Check", {{"Money", 200000}});
    EXPECT_FALSE(data.Room_Change);
    // The wanted 300,000 is cut down to the 200,000 the player really has, which still covers the
    // buy-in of 100,000.
    EXPECT_EQ(data.User_BuyInValue, 200000);
    frames(2);
    EXPECT_EQ(count_sent("Move_Room"), 1);
    EXPECT_EQ(data.User_Total_Money, 1'000'000); // step 1 stops before storing

    // The first answer cleared the flag, so it is raised again. Now 50,000 is below the buy-in, so
    // the player is sent back to the lobby and the money is stored.
    data.Room_Change = true;
    deliver("Money Check", {{"Money", 50000}});
    EXPECT_TRUE(send_table_to_lobby);
    EXPECT_EQ(data.User_Total_Money, 50000);
}

} // namespace
} // namespace holdem::lobby::testing
