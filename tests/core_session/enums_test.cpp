/*
 * Pins the names and numbers of the session enums in both directions, the scene chosen for a
 * layout, and the card and buy-in tables. Much of it guards spelling and numeric order, since
 * names are looked up as text and some tables are indexed by enum value.
 */
#include "client/core/session/enums.h"
#include "client/core/session/read_only_value.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

TEST(Enums, NamesAreTheExternalSpelling) {
    EXPECT_EQ(enum_name(Scene_Index::V_Player_Match_6), "V_Player_Match_6");
    // Seven is the number behind this scene. A number without an enumerator, such as 99 below,
    // gives an empty name.
    EXPECT_EQ(enum_name(static_cast<Scene_Index>(7)), "V_Player_Match_6");
    EXPECT_EQ(enum_name(Room_Type::Amature), "Amature");
    EXPECT_EQ(enum_name(MaxRoomMamberFilter::Nine), "Nine");
    EXPECT_EQ(enum_name(UserParticipation_Type::SitOut), "SitOut");
    EXPECT_EQ(enum_name(Character_Name::DIANA), "DIANA");
    EXPECT_EQ(enum_value(Character_Name::DIANA), 11);
    EXPECT_EQ(enum_name(Resolution_Vertical::_1080x1920), "_1080x1920");
    // The number is the longer side, so the horizontal 1366x768 is found by 1366 further down.
    EXPECT_EQ(enum_value(Resolution_Vertical::_1080x1920), 1920);
    EXPECT_EQ(enum_name(HandTypes::FourOfAKind), "FourOfAKind");
    EXPECT_EQ(enum_name(static_cast<Room_Type>(99)), "");
}

TEST(Enums, NamesReadBack) {
    EXPECT_EQ(enum_from_name<Room_Type>("Expert"), Room_Type::Expert);
    // Names must match exactly, including the unusual spelling Amature and the capital letters.
    EXPECT_EQ(enum_from_name<Room_Type>("Amateur"), std::nullopt);
    EXPECT_EQ(enum_from_name<Room_Type>("expert"), std::nullopt);
    EXPECT_EQ(enum_from_name<UserParticipation_Type>("Participation"), UserParticipation_Type::Participation);
    EXPECT_EQ(enum_from_value<Scene_Index>(8), Scene_Index::V_Player_Match_9);
    EXPECT_EQ(enum_from_value<Scene_Index>(9), std::nullopt);
    EXPECT_EQ(enum_from_value<Resolution_Horizontal>(1366), Resolution_Horizontal::_1366x768);
    // Each name has to lead back to its own value, so two entries sharing a name would fail here.
    for (const auto& [value, name] : enum_entries(Scene_Index{}))
        EXPECT_EQ(enum_from_name<Scene_Index>(name), value);
}

TEST(Enums, LayoutScenes) {
    EXPECT_EQ(login_scene(Layout::Vertical), Scene_Index::V_LogIn);
    EXPECT_EQ(lobby_scene(Layout::Horizontal), Scene_Index::H_Lobby);
    EXPECT_EQ(table_scene(Layout::Horizontal, 9), Scene_Index::H_Player_Match_9);
    EXPECT_EQ(table_scene(Layout::Vertical, 6), Scene_Index::V_Player_Match_6);
}

// Cards are numbered in suits of 13. Card 39 has 39 % 13 = 0 and the lowest value, 2, while card
// 12 ends the first suit with 12 + 2 = 14.
TEST(ReadOnlyValue, CardNumbering) {
    EXPECT_EQ(Read_Only_Value::card_suit(0), "S");
    EXPECT_EQ(Read_Only_Value::card_suit(13), "D");
    EXPECT_EQ(Read_Only_Value::card_suit(51), "C");
    EXPECT_EQ(Read_Only_Value::card_suit(52), std::nullopt);
    EXPECT_EQ(Read_Only_Value::card_suit(-1), std::nullopt);
    EXPECT_EQ(Read_Only_Value::card_value(12), 14);
    EXPECT_EQ(Read_Only_Value::card_value(39), 2);
}

TEST(ReadOnlyValue, BuyInPerRank) {
    // The enum value is the array index, so reordering Room_Type would silently shift the buy-ins.
    EXPECT_EQ(Read_Only_Value::ROOMRANK_BUYIN[enum_value(Room_Type::Expert)], 50000);
    EXPECT_EQ(Read_Only_Value::LOADING_TIP.size(), 9u);
}

} // namespace
} // namespace holdem::core
