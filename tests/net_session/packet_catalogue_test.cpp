/*
 * Checks how a packet's name, its queued parameters and the session state become an ordered list
 * of member names and texts, and how the session state changes once a packet goes out. The two
 * steps are separate: build_packet reads the state and reports missing parameters and faults next
 * to the members, and apply_packet_side_effects then alters the state. A test therefore builds
 * first, applies second and builds again to see the difference. Tests that need a player at a
 * table start from one filled session, so expected texts can be traced back to its fields.
 */
#include "client/core/session/game_data.h"
#include "client/net/session/packet_catalogue.h"
#include "common/version.h"

#include <gtest/gtest.h>

namespace holdem::net {
namespace {

using core::GameData;

// Keeps only the members of the built packet; tests that look at faults or missing parameters call
// build_packet themselves. The state is const here, so no side effect is applied.
std::vector<PacketMember> members(std::string_view name, const GameData& data, PacketParams params = {}) {
    return build_packet(name, params, data).members;
}

// The money fields all differ (1000, 50000, 42000, 12345), so a member filled from the wrong one
// is noticed. Room_Password stays unset, so a PIN appears only where a test puts one in.
GameData signed_in_at_table() {
    GameData data;
    data.User_Account_ID = "acc-7";
    data.User_Name = "Dealer";
    data.Token = "tok";
    data.Room_ID = "room-1";
    data.Room_Index = 3;
    data.Room_Type = "9";
    data.Room_Rank = "Expert";
    data.Room_MaxMember = 9;
    data.Room_Blind = 1000;
    data.Room_BuyIn = 50000;
    data.User_BuyInValue = 42000;
    data.User_InGameChips = 12345;
    data.User_Character = 8;
    return data;
}

TEST(PacketCatalogue, MembersInOrderWithTextForms) {
    GameData data = signed_in_at_table();
    data.IsBuyInListMode = false;
    // "Type" is "1" although Room_Type is "9", so this member is not a copy of that field.
    // "MaxMember" is the number 9 turned into text.
    EXPECT_EQ(members("RoomsInfo", data), (std::vector<PacketMember>{{"Type", "1"}, {"MaxMember", "9"}}));

    // Parameters are taken by position: the first becomes "BettingType" and the second, the
    // integer 1500, becomes the text "1500". "Money" is the player's chips at the table, 12345,
    // and not the buy-in of 42000.
    EXPECT_EQ(members("Betting", data, {std::string("RAISE"), std::int64_t{1500}}),
              (std::vector<PacketMember>{{"RoomID", "room-1"},
                                         {"Money", "12345"},
                                         {"AccountID", "acc-7"},
                                         {"Index", "3"},
                                         {"BettingType", "RAISE"},
                                         {"BettingMoney", "1500"}}));

    data.ParticipationType = core::UserParticipation_Type::SitOut;
    EXPECT_EQ(members("Ready", data),
              (std::vector<PacketMember>{
                  {"RoomID", "room-1"}, {"Name", "Dealer"}, {"Index", "3"}, {"Participation", "SitOut"}}));

    data.User_BigBlindRequest = true;
    EXPECT_EQ(members("BigBlindRequest", data).back(), (PacketMember{"Request", "T"}));
    EXPECT_EQ(members("VersionCheck", data),
              (std::vector<PacketMember>{{"Version", std::string(client_version())}}));
    EXPECT_EQ(members("USER_CONNECT", data),
              (std::vector<PacketMember>{{"AccountID", "acc-7"}, {"Name", "Dealer"}, {"Token", "tok"}}));
}

TEST(PacketCatalogue, EmptyObjectsForUnlistedAndMemberlessPackets) {
    GameData data;
    // A name without a catalogue entry and an entry without members look the same to the caller:
    // an empty list and no failure.
    for (auto name : {"Tournament_JoinList", "BETTNIG TIMER OFF", "No Such Packet"})
        EXPECT_TRUE(members(name, data).empty()) << name;
}

TEST(PacketCatalogue, OnApplicationPauseNamesTheRoomOnlyWhenInOne) {
    GameData data = signed_in_at_table();
    data.Paused = true;
    EXPECT_EQ(members("OnApplicationPause", data),
              (std::vector<PacketMember>{{"RoomID", "room-1"}, {"Index", "3"}, {"Pause", "T"}}));
    // An empty room ID counts as being in no room. The member is then left out, not sent empty, so
    // "Index" moves to the front.
    data.Room_ID = "";
    data.Paused = false;
    EXPECT_EQ(members("OnApplicationPause", data),
              (std::vector<PacketMember>{{"Index", "3"}, {"Pause", "F"}}));
}

TEST(PacketCatalogue, TypedPinTravelsWithOneJoinOnly) {
    GameData data = signed_in_at_table();
    data.Room_FastSpeed = true;
    data.Room_Password = "1234";

    auto first = build_packet("Join OR Creat", {}, data);
    ASSERT_FALSE(first.members.empty());
    EXPECT_EQ(first.members.back(), (PacketMember{"Password", "1234"}));
    // The indexes 9 and 10 rest on the packet's member order, so a member added before them shifts
    // both. Flags are written "True" and "False" here, while the pause packet uses "T" and "F".
    EXPECT_EQ(first.members[9], (PacketMember{"Fast", "True"}));
    EXPECT_EQ(first.members[10], (PacketMember{"IsAnte", "False"}));
    apply_packet_side_effects("Join OR Creat", data);
    EXPECT_FALSE(data.Room_Password.has_value());
    // The PIN is the last member when it is sent, so looking at the end of the list is enough to
    // see that it is gone.
    EXPECT_NE(members("Join OR Creat", data).back().first, "Password");

    data.Room_Password = "";
    EXPECT_NE(members("Join OR Creat", data).back().first, "Password");
    apply_packet_side_effects("Join OR Creat", data);
    // An empty PIN is not sent and is not used up either. It stays an empty string, where the real
    // PIN above was reset to absent.
    EXPECT_EQ(data.Room_Password, std::optional<std::string>(""));
}

// Where each join packet takes its "Password" from: the creation PIN in the session state for
// "Join OR Creat", the PIN given when the packet was queued for the other two.
TEST(PacketCatalogue, PinSources) {
    // creation_pin goes into the session state and params stands for what was queued. sent_pin is
    // the expected member, with nullopt meaning that no "Password" is sent.
    struct Case {
        const char* packet;
        std::optional<std::string> creation_pin;
        PacketParams params;
        std::optional<std::string> sent_pin;
    };
    // The last two rows give a join both sources in turn: the session's "1234" wins over the
    // queued "4321", and a queued PIN alone is ignored.
    const Case cases[] = {
        {"RequestUserList", std::nullopt, {std::string("4321")}, "4321"},
        {"RequestUserList", "1234", {}, std::nullopt},
        {"RequestUserList", std::nullopt, {std::string("")}, std::nullopt},
        {"ChangeRoom", std::nullopt, {std::string("4321")}, "4321"},
        {"ChangeRoom", "1234", {}, std::nullopt},
        {"ChangeRoom", "1234", {std::string("")}, std::nullopt},
        {"Join OR Creat", "1234", {std::string("4321")}, "1234"},
        {"Join OR Creat", std::nullopt, {std::string("4321")}, std::nullopt},
    };
    for (const auto& c : cases) {
        GameData data = signed_in_at_table();
        data.Room_Password = c.creation_pin;
        const auto built = build_packet(c.packet, c.params, data);
        // Leaving the PIN out is a regular form of these packets, so it must not be reported as a
        // fault.
        EXPECT_TRUE(built.faults.empty()) << c.packet;
        std::optional<std::string> pin;
        for (const auto& [member, value] : built.members)
            if (member == "Password")
                pin = value;
        EXPECT_EQ(pin, c.sent_pin) << c.packet << " with " << c.params.size() << " parameters";
        apply_packet_side_effects(c.packet, data);
        // Only "Join OR Creat" uses up the creation PIN.
        const bool used_up = std::string_view(c.packet) == "Join OR Creat" && c.creation_pin;
        EXPECT_EQ(data.Room_Password, used_up ? std::nullopt : c.creation_pin) << c.packet;
    }
}

TEST(PacketCatalogue, AbsentSessionTextIsReportedAsAbsent) {
    GameData data;
    auto built = members("USER_CONNECT", data);
    // Absent text keeps its place in the list without a value, so there are still three members.
    // The count is asserted because the next line indexes the list.
    ASSERT_EQ(built.size(), 3u);
    EXPECT_FALSE(built[0].second.has_value());
}

TEST(PacketCatalogue, ShortParameterArraysAreFlagged) {
    GameData data = signed_in_at_table();
    // "Betting" reads two parameters and gets one, so it is flagged; "Pong" below is content with
    // a single one.
    EXPECT_TRUE(build_packet("Betting", PacketParams{std::string("CALL")}, data).missing_params);
    EXPECT_TRUE(
        build_packet("Socket_Players_Name_Change", PacketParams{std::string("a")}, data).missing_params);
    EXPECT_FALSE(build_packet("Pong", PacketParams{std::int64_t{42}}, data).missing_params);
}

TEST(PacketCatalogue, RoomExitKeepsTheRoomOnlyWhileChangingRooms) {
    GameData data = signed_in_at_table();
    // Gives the list an entry, so that clearing it can be seen. It is cleared even when the room
    // is kept.
    data.Other_Info[0] = {"Other", 100};
    data.MessageBox = core::Message_BoxType::ChangeRoom;
    apply_packet_side_effects("Room Exit", data);
    EXPECT_EQ(data.Room_ID, std::optional<std::string>("room-1"));
    EXPECT_TRUE(data.Other_Info.empty());

    data.MessageBox = core::Message_BoxType::None;
    data.Room_Type = "Tournament";
    // For a tournament the rank text "T-5" is kept as the tournament's room key when the room is
    // left. The room ID then becomes an empty string, not an absent value.
    data.Room_Rank = "T-5";
    apply_packet_side_effects("Room Exit", data);
    EXPECT_EQ(data.Tournament_RoomKey, std::optional<std::string>("T-5"));
    EXPECT_EQ(data.Room_ID, std::optional<std::string>(""));
}

} // namespace
} // namespace holdem::net
