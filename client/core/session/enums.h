/*
 * Defines the client's numbered enumerations and, for all but Layout, an enum_entries overload
 * that lists the values with their text names. The look-up templates near the end choose a list by
 * argument type and search it from the top, so conversion to a name, from a name and from a number
 * all rest on that one list. An enumerator left out of its list still compiles, but enum_name
 * gives an empty text for it and the reverse look-ups never return it. The last functions pick a
 * scene from a layout and, for tables, a seat count.
 */
#pragma once

#include "eval/hand_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// The client's shared enumerations. Several names leave the process as text (scene names,
// packet values, asset keys, rank strings), so they are spelled exactly as the server and the
// assets expect, misspellings included. enum_name / enum_from_name convert both ways.

namespace holdem::core {

// The value comes first and the name second, the order the structured bindings in the look-ups
// rely on. The views in the lists point at string literals, so a name stays valid after the array
// that carried it is gone.
template <typename Enum>
using EnumEntry = std::pair<Enum, std::string_view>;

// The client's scenes in build order; a value's name is the scene's name.
enum class Scene_Index : std::int32_t {
    // These numbers can serve as build indexes only while the list given to SceneManager has the
    // same order, since its load_scene also accepts a plain index.
    InitScene = 0,
    H_LogIn = 1,
    H_Lobby = 2,
    H_Player_Match_6 = 3,
    H_Player_Match_9 = 4,
    // Each V_ scene is its H_ counterpart plus 4: H_LogIn is 1 and V_LogIn 5, H_Player_Match_9 is
    // 4 and V_Player_Match_9 8. InitScene belongs to neither layout.
    V_LogIn = 5,
    V_Lobby = 6,
    V_Player_Match_6 = 7,
    V_Player_Match_9 = 8,
};
// The parameter is unnamed because only its type matters: it selects the overload. A new scene
// needs a line here as well as an enumerator.
constexpr auto enum_entries(Scene_Index) {
    // Each element spells out EnumEntry because std::array deduces its element type and length
    // from the list, and bare braces would give it nothing to deduce from.
    return std::array{
        EnumEntry<Scene_Index>{Scene_Index::InitScene, "InitScene"},
        EnumEntry<Scene_Index>{Scene_Index::H_LogIn, "H_LogIn"},
        EnumEntry<Scene_Index>{Scene_Index::H_Lobby, "H_Lobby"},
        EnumEntry<Scene_Index>{Scene_Index::H_Player_Match_6, "H_Player_Match_6"},
        EnumEntry<Scene_Index>{Scene_Index::H_Player_Match_9, "H_Player_Match_9"},
        EnumEntry<Scene_Index>{Scene_Index::V_LogIn, "V_LogIn"},
        EnumEntry<Scene_Index>{Scene_Index::V_Lobby, "V_Lobby"},
        EnumEntry<Scene_Index>{Scene_Index::V_Player_Match_6, "V_Player_Match_6"},
        EnumEntry<Scene_Index>{Scene_Index::V_Player_Match_9, "V_Player_Match_9"},
    };
}

// Room ranks; the names are the rank strings of the room list and `Room_Rank`.
enum class Room_Type : std::int32_t {
    Free = 0,
    Beginner = 1,
    Junior = 2,
    // The text matched is the string in the list below, not the enumerator: "Amature" gives 3,
    // while the dictionary spelling gives nullopt. Correcting either string or server text alone
    // would break the match.
    Amature = 3,
    Expert = 4,
    Master = 5,
    Champion = 6,
};
constexpr auto enum_entries(Room_Type) {
    return std::array{
        EnumEntry<Room_Type>{Room_Type::Free, "Free"},
        EnumEntry<Room_Type>{Room_Type::Beginner, "Beginner"},
        EnumEntry<Room_Type>{Room_Type::Junior, "Junior"},
        EnumEntry<Room_Type>{Room_Type::Amature, "Amature"},
        EnumEntry<Room_Type>{Room_Type::Expert, "Expert"},
        EnumEntry<Room_Type>{Room_Type::Master, "Master"},
        EnumEntry<Room_Type>{Room_Type::Champion, "Champion"},
    };
}

// The local player's part at the table; the name is sent as "Participation".
enum class UserParticipation_Type : std::int32_t {
    // Zero is Watching, so a value-initialised variable of this type starts as a watcher and not
    // as a seated player.
    Watching = 0,
    Booking = 1,
    SitOut = 2,
    Participation = 3,
};
constexpr auto enum_entries(UserParticipation_Type) {
    return std::array{
        EnumEntry<UserParticipation_Type>{UserParticipation_Type::Watching, "Watching"},
        EnumEntry<UserParticipation_Type>{UserParticipation_Type::Booking, "Booking"},
        EnumEntry<UserParticipation_Type>{UserParticipation_Type::SitOut, "SitOut"},
        EnumEntry<UserParticipation_Type>{UserParticipation_Type::Participation, "Participation"},
    };
}

// Blind is the only mixed-case name here, so looking up "BLIND" finds nothing. StateAni and
// Action_SFX_List number the same words differently, so an action must not be carried over to them
// by a cast.
enum class Action_Type : std::int32_t {
    NONE = 0,
    Blind = 1,
    FOLD = 2,
    CHECK = 3,
    CALL = 4,
    BET = 5,
    RAISE = 6,
    ALLIN = 7,
};
constexpr auto enum_entries(Action_Type) {
    return std::array{
        EnumEntry<Action_Type>{Action_Type::NONE, "NONE"},
        EnumEntry<Action_Type>{Action_Type::Blind, "Blind"},
        EnumEntry<Action_Type>{Action_Type::FOLD, "FOLD"},
        EnumEntry<Action_Type>{Action_Type::CHECK, "CHECK"},
        EnumEntry<Action_Type>{Action_Type::CALL, "CALL"},
        EnumEntry<Action_Type>{Action_Type::BET, "BET"},
        EnumEntry<Action_Type>{Action_Type::RAISE, "RAISE"},
        EnumEntry<Action_Type>{Action_Type::ALLIN, "ALLIN"},
    };
}

// Start and End enclose the four betting rounds, Pre_Flop 1 to River 4. The numbers rise in the
// order of play, so a greater value means a later stage.
enum class Round_Type : std::int32_t {
    Start = 0,
    Pre_Flop = 1,
    Flop = 2,
    Turn = 3,
    River = 4,
    End = 5,
};
constexpr auto enum_entries(Round_Type) {
    return std::array{
        EnumEntry<Round_Type>{Round_Type::Start, "Start"},
        EnumEntry<Round_Type>{Round_Type::Pre_Flop, "Pre_Flop"},
        EnumEntry<Round_Type>{Round_Type::Flop, "Flop"},
        EnumEntry<Round_Type>{Round_Type::Turn, "Turn"},
        EnumEntry<Round_Type>{Round_Type::River, "River"},
        EnumEntry<Round_Type>{Round_Type::End, "End"},
    };
}

// ALLIN is 4 here but 7 in Action_Type, and the fold is spelled "Fold" here but "FOLD" there.
// Converting through the names therefore works for ALLIN and finds nothing for a fold.
enum class State_Type : std::int32_t {
    Idle = 0,
    Play = 1,
    Betting = 2,
    Fold = 3,
    ALLIN = 4,
};
constexpr auto enum_entries(State_Type) {
    return std::array{
        EnumEntry<State_Type>{State_Type::Idle, "Idle"},
        EnumEntry<State_Type>{State_Type::Play, "Play"},
        EnumEntry<State_Type>{State_Type::Betting, "Betting"},
        EnumEntry<State_Type>{State_Type::Fold, "Fold"},
        EnumEntry<State_Type>{State_Type::ALLIN, "ALLIN"},
    };
}

// BigBlind is 1 and SmallBlind 2, the reverse of their order around a table, where the small blind
// comes first after the dealer. The value is therefore no seat offset from the dealer.
enum class Blind_Type : std::int32_t {
    Dealer = 0,
    BigBlind = 1,
    SmallBlind = 2,
};
constexpr auto enum_entries(Blind_Type) {
    return std::array{
        EnumEntry<Blind_Type>{Blind_Type::Dealer, "Dealer"},
        EnumEntry<Blind_Type>{Blind_Type::BigBlind, "BigBlind"},
        EnumEntry<Blind_Type>{Blind_Type::SmallBlind, "SmallBlind"},
    };
}

// The name OtherPlayer also occurs in Data_Type, with the value 5 instead of 1; the scoped types
// keep the two apart.
enum class Player_Type : std::int32_t {
    Player = 0,
    OtherPlayer = 1,
};
constexpr auto enum_entries(Player_Type) {
    return std::array{
        EnumEntry<Player_Type>{Player_Type::Player, "Player"},
        EnumEntry<Player_Type>{Player_Type::OtherPlayer, "OtherPlayer"},
    };
}

// BETTING is 1 here, while State_Type has Betting as 2 and in another case, so neither the number
// nor the name converts between the two.
enum class PLAYSTATE_Type : std::int32_t {
    WAIT = 0,
    BETTING = 1,
};
constexpr auto enum_entries(PLAYSTATE_Type) {
    return std::array{
        EnumEntry<PLAYSTATE_Type>{PLAYSTATE_Type::WAIT, "WAIT"},
        EnumEntry<PLAYSTATE_Type>{PLAYSTATE_Type::BETTING, "BETTING"},
    };
}

// The session state groups `GameData::Clear` clears one at a time.
enum class Data_Type : std::int32_t {
    // Zero is a real group, User_Info, and there is no value for "none" or "all", so a
    // value-initialised variable already selects something.
    User_Info = 0,
    User_Currency = 1,
    Network = 2,
    Game_Info = 3,
    Room_Info = 4,
    OtherPlayer = 5,
    Boolean_Info = 6,
    Tournament = 7,
};
constexpr auto enum_entries(Data_Type) {
    return std::array{
        EnumEntry<Data_Type>{Data_Type::User_Info, "User_Info"},
        EnumEntry<Data_Type>{Data_Type::User_Currency, "User_Currency"},
        EnumEntry<Data_Type>{Data_Type::Network, "Network"},
        EnumEntry<Data_Type>{Data_Type::Game_Info, "Game_Info"},
        EnumEntry<Data_Type>{Data_Type::Room_Info, "Room_Info"},
        EnumEntry<Data_Type>{Data_Type::OtherPlayer, "OtherPlayer"},
        EnumEntry<Data_Type>{Data_Type::Boolean_Info, "Boolean_Info"},
        EnumEntry<Data_Type>{Data_Type::Tournament, "Tournament"},
    };
}

// What the lobby shows when the player arrives from a table.
enum class Message_BoxType : std::int32_t {
    // None is zero, so a value-initialised variable means no message. The text is "None", unlike
    // the "NONE" of Action_Type and StateAni, and the look-up by name tells them apart.
    None = 0,
    BustOut = 1,
    Limit = 2,
    ChangeRoom = 3,
};
constexpr auto enum_entries(Message_BoxType) {
    return std::array{
        EnumEntry<Message_BoxType>{Message_BoxType::None, "None"},
        EnumEntry<Message_BoxType>{Message_BoxType::BustOut, "BustOut"},
        EnumEntry<Message_BoxType>{Message_BoxType::Limit, "Limit"},
        EnumEntry<Message_BoxType>{Message_BoxType::ChangeRoom, "ChangeRoom"},
    };
}

// A separate type from Message_BoxType despite the similar name: 1 is Image here and BustOut
// there, so a raw number has to be converted with the right enumeration.
enum class Message_Type : std::int32_t {
    Toggle = 0,
    Image = 1,
    Name = 2,
    Title = 3,
    Expire = 4,
};
constexpr auto enum_entries(Message_Type) {
    return std::array{
        EnumEntry<Message_Type>{Message_Type::Toggle, "Toggle"},
        EnumEntry<Message_Type>{Message_Type::Image, "Image"},
        EnumEntry<Message_Type>{Message_Type::Name, "Name"},
        EnumEntry<Message_Type>{Message_Type::Title, "Title"},
        EnumEntry<Message_Type>{Message_Type::Expire, "Expire"},
    };
}

// Playable characters; the value is "CharacterID", the name the asset key.
enum class Character_Name : std::int32_t {
    // An id and its asset key are two look-ups apart: 8 becomes ABBY through enum_from_value, and
    // enum_name then gives "ABBY". An id of 12 has no entry and gives nullopt. Inserting a
    // character in the middle would shift the ids after it, so new ones belong at the end.
    NOAH = 0,
    LIAM = 1,
    SEBASTIAN = 2,
    OLIVER = 3,
    MASON = 4,
    ALEXANDER = 5,
    MATEO = 6,
    ELIJAH = 7,
    ABBY = 8,
    BRITNEY = 9,
    CINDY = 10,
    DIANA = 11,
};
constexpr auto enum_entries(Character_Name) {
    return std::array{
        EnumEntry<Character_Name>{Character_Name::NOAH, "NOAH"},
        EnumEntry<Character_Name>{Character_Name::LIAM, "LIAM"},
        EnumEntry<Character_Name>{Character_Name::SEBASTIAN, "SEBASTIAN"},
        EnumEntry<Character_Name>{Character_Name::OLIVER, "OLIVER"},
        EnumEntry<Character_Name>{Character_Name::MASON, "MASON"},
        EnumEntry<Character_Name>{Character_Name::ALEXANDER, "ALEXANDER"},
        EnumEntry<Character_Name>{Character_Name::MATEO, "MATEO"},
        EnumEntry<Character_Name>{Character_Name::ELIJAH, "ELIJAH"},
        EnumEntry<Character_Name>{Character_Name::ABBY, "ABBY"},
        EnumEntry<Character_Name>{Character_Name::BRITNEY, "BRITNEY"},
        EnumEntry<Character_Name>{Character_Name::CINDY, "CINDY"},
        EnumEntry<Character_Name>{Character_Name::DIANA, "DIANA"},
    };
}

// The values are positions, not seat counts: Nine is 2, and enum_from_value finds nothing for 6 or
// 9. Passing such a value to table_scene as its seats would choose the six-seat scene even for
// Nine.
enum class MaxRoomMamberFilter : std::int32_t {
    All = 0,
    Six = 1,
    Nine = 2,
};
constexpr auto enum_entries(MaxRoomMamberFilter) {
    return std::array{
        EnumEntry<MaxRoomMamberFilter>{MaxRoomMamberFilter::All, "All"},
        EnumEntry<MaxRoomMamberFilter>{MaxRoomMamberFilter::Six, "Six"},
        EnumEntry<MaxRoomMamberFilter>{MaxRoomMamberFilter::Nine, "Nine"},
    };
}

// The evaluator's hand kinds, with the names enum_name gives them.
using eval::HandTypes;
// HandTypes belongs to the evaluator's namespace, so argument-dependent look-up does not search
// this one for the overload. The templates below find it because it is declared before them;
// moving it after them would break enum_name for hand kinds.
constexpr auto enum_entries(HandTypes) {
    return std::array{
        EnumEntry<HandTypes>{HandTypes::HighCard, "HighCard"},
        EnumEntry<HandTypes>{HandTypes::Pair, "Pair"},
        EnumEntry<HandTypes>{HandTypes::TwoPair, "TwoPair"},
        EnumEntry<HandTypes>{HandTypes::Trips, "Trips"},
        EnumEntry<HandTypes>{HandTypes::Straight, "Straight"},
        EnumEntry<HandTypes>{HandTypes::Flush, "Flush"},
        EnumEntry<HandTypes>{HandTypes::FullHouse, "FullHouse"},
        EnumEntry<HandTypes>{HandTypes::FourOfAKind, "FourOfAKind"},
        EnumEntry<HandTypes>{HandTypes::StraightFlush, "StraightFlush"},
    };
}

// A cast from Action_Type goes wrong without any error: CHECK is 3 there, and 3 is FOLD here. The
// names NONE, CHECK and FOLD are spelled alike in both, so a conversion through the name gives the
// right value for those three.
enum class StateAni : std::int32_t {
    NONE = 0,
    CHECK = 1,
    VIEW = 2,
    FOLD = 3,
    WIN = 4,
};
constexpr auto enum_entries(StateAni) {
    return std::array{
        EnumEntry<StateAni>{StateAni::NONE, "NONE"}, EnumEntry<StateAni>{StateAni::CHECK, "CHECK"},
        EnumEntry<StateAni>{StateAni::VIEW, "VIEW"}, EnumEntry<StateAni>{StateAni::FOLD, "FOLD"},
        EnumEntry<StateAni>{StateAni::WIN, "WIN"},
    };
}

// Zero is Victory and no value stands for silence, so a variable that may hold no track needs an
// optional.
enum class Match_BGM_List : std::int32_t {
    Victory = 0,
    Start = 1,
};
constexpr auto enum_entries(Match_BGM_List) {
    return std::array{
        EnumEntry<Match_BGM_List>{Match_BGM_List::Victory, "Victory"},
        EnumEntry<Match_BGM_List>{Match_BGM_List::Start, "Start"},
    };
}

enum class MainPlaying_SFX_List : std::int32_t {
    Fold_Card = 0,
    Card_Turn = 1,
    HandCard = 2,
    // Chip1 to Chip3 are consecutive, 4 to 6, so the chip sound with suffix n has the value 3 + n.
    // That holds only while nothing is inserted between them.
    Hand_Check = 3,
    Chip1 = 4,
    Chip2 = 5,
    Chip3 = 6,
    Timer = 7,
    DDiroll = 8,
    Myturn = 9,
    ShowDown = 10,
    CardOpen = 11,
    BettingChips = 12,
    ChipMove = 13,
    // The lower-case first letter is part of the name: "CardFlipOpen" finds nothing. CardOpen, 11,
    // is a separate entry.
    cardFlipOpen = 14,
};
constexpr auto enum_entries(MainPlaying_SFX_List) {
    return std::array{
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Fold_Card, "Fold_Card"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Card_Turn, "Card_Turn"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::HandCard, "HandCard"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Hand_Check, "Hand_Check"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Chip1, "Chip1"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Chip2, "Chip2"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Chip3, "Chip3"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Timer, "Timer"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::DDiroll, "DDiroll"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::Myturn, "Myturn"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::ShowDown, "ShowDown"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::CardOpen, "CardOpen"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::BettingChips, "BettingChips"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::ChipMove, "ChipMove"},
        EnumEntry<MainPlaying_SFX_List>{MainPlaying_SFX_List::cardFlipOpen, "cardFlipOpen"},
    };
}

// The order differs from Action_Type: CALL is 4 there, and 4 is RAISE here. Going through the name
// works, since enum_name of Action_Type::CALL is "CALL", which enum_from_name turns into 2 here.
// NONE and Blind have no entry, so for them the result is nullopt and the caller must handle it.
enum class Action_SFX_List : std::int32_t {
    ALLIN = 0,
    BET = 1,
    CALL = 2,
    CHECK = 3,
    RAISE = 4,
    FOLD = 5,
};
constexpr auto enum_entries(Action_SFX_List) {
    return std::array{
        EnumEntry<Action_SFX_List>{Action_SFX_List::ALLIN, "ALLIN"},
        EnumEntry<Action_SFX_List>{Action_SFX_List::BET, "BET"},
        EnumEntry<Action_SFX_List>{Action_SFX_List::CALL, "CALL"},
        EnumEntry<Action_SFX_List>{Action_SFX_List::CHECK, "CHECK"},
        EnumEntry<Action_SFX_List>{Action_SFX_List::RAISE, "RAISE"},
        EnumEntry<Action_SFX_List>{Action_SFX_List::FOLD, "FOLD"},
    };
}

// Zero is Resolution, so a value-initialised variable already names a real choice; unlike
// ScaleXY_Type there is no Default.
enum class Ratio_Type : std::int32_t {
    Resolution = 0,
    Root = 1,
    Parent = 2,
};
constexpr auto enum_entries(Ratio_Type) {
    return std::array{
        EnumEntry<Ratio_Type>{Ratio_Type::Resolution, "Resolution"},
        EnumEntry<Ratio_Type>{Ratio_Type::Root, "Root"},
        EnumEntry<Ratio_Type>{Ratio_Type::Parent, "Parent"},
    };
}

// Default is zero and so is what a value-initialised variable holds.
enum class ScaleXY_Type : std::int32_t {
    Default = 0,
    X_Standard = 1,
    Y_Standard = 2,
};
constexpr auto enum_entries(ScaleXY_Type) {
    return std::array{
        EnumEntry<ScaleXY_Type>{ScaleXY_Type::Default, "Default"},
        EnumEntry<ScaleXY_Type>{ScaleXY_Type::X_Standard, "X_Standard"},
        EnumEntry<ScaleXY_Type>{ScaleXY_Type::Y_Standard, "Y_Standard"},
    };
}

// The list covers the centre and four sides without corners, and zero is Center.
enum class Center_Type : std::int32_t {
    Center = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
};
constexpr auto enum_entries(Center_Type) {
    return std::array{
        EnumEntry<Center_Type>{Center_Type::Center, "Center"},
        EnumEntry<Center_Type>{Center_Type::Left, "Left"},
        EnumEntry<Center_Type>{Center_Type::Right, "Right"},
        EnumEntry<Center_Type>{Center_Type::Up, "Up"},
        EnumEntry<Center_Type>{Center_Type::Down, "Down"},
    };
}

// Value = width.
enum class Resolution_Horizontal : std::int32_t {
    // The leading underscore is there because an identifier cannot begin with a digit. It is also
    // in the text, so enum_name gives "_640x360" and a look-up of "640x360" finds nothing.
    _640x360 = 640,
    // 854 and 1366 are rounded up from 16:9, as 480 * 16 / 9 is 853.33 and 768 * 16 / 9 is
    // 1365.33. A width computed with integer division would be 853 or 1365 and match no entry.
    _854x480 = 854,
    _960x540 = 960,
    _1024x576 = 1024,
    _1280x720 = 1280,
    _1366x768 = 1366,
    _1600x900 = 1600,
    _1920x1080 = 1920,
};
constexpr auto enum_entries(Resolution_Horizontal) {
    return std::array{
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_640x360, "_640x360"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_854x480, "_854x480"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_960x540, "_960x540"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_1024x576, "_1024x576"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_1280x720, "_1280x720"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_1366x768, "_1366x768"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_1600x900, "_1600x900"},
        EnumEntry<Resolution_Horizontal>{Resolution_Horizontal::_1920x1080, "_1920x1080"},
    };
}

// Value = height.
enum class Resolution_Vertical : std::int32_t {
    // This size and _396x704 have no landscape twin; the other eight are the horizontal sizes
    // turned round. The value is again the longer side, so 1280 means _1280x720 in one enumeration
    // and _720x1280 in the other, while 704 exists only here.
    _324x576 = 576,
    _360x640 = 640,
    _396x704 = 704,
    _480x854 = 854,
    _540x960 = 960,
    _576x1024 = 1024,
    _720x1280 = 1280,
    _768x1366 = 1366,
    _900x1600 = 1600,
    _1080x1920 = 1920,
};
constexpr auto enum_entries(Resolution_Vertical) {
    return std::array{
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_324x576, "_324x576"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_360x640, "_360x640"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_396x704, "_396x704"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_480x854, "_480x854"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_540x960, "_540x960"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_576x1024, "_576x1024"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_720x1280, "_720x1280"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_768x1366, "_768x1366"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_900x1600, "_900x1600"},
        EnumEntry<Resolution_Vertical>{Resolution_Vertical::_1080x1920, "_1080x1920"},
    };
}

// Write is 0 and Read is 1, so a value-initialised variable asks for the write permission.
enum class ePermissionType : std::int32_t {
    ExternalStorageWrite = 0,
    ExternalStorageRead = 1,
};
constexpr auto enum_entries(ePermissionType) {
    return std::array{
        EnumEntry<ePermissionType>{ePermissionType::ExternalStorageWrite, "ExternalStorageWrite"},
        EnumEntry<ePermissionType>{ePermissionType::ExternalStorageRead, "ExternalStorageRead"},
    };
}

// The value's name; "" for a value outside the enumeration.
template <typename Enum>
constexpr std::string_view enum_name(Enum value) {
    // Enum{} is zero and serves only to select the list, so this also works for the resolution
    // enumerations, where zero is no enumerator. The temporary array lives until the loop ends,
    // and the returned view points at a literal, not into the array.
    for (const auto& [entry, name] : enum_entries(Enum{}))
        if (entry == value)
            return name;
    return {};
}

// The value with exactly this name (case matters).
template <typename Enum>
constexpr std::optional<Enum> enum_from_name(std::string_view name) {
    // "H_Lobby" gives Scene_Index 2, while "h_lobby" gives nullopt. No list holds an empty name,
    // so the empty text enum_name returns for an unknown value comes back as nullopt.
    for (const auto& [entry, entry_name] : enum_entries(Enum{}))
        if (entry_name == name)
            return entry;
    return std::nullopt;
}

// The value with this number, when the enumeration has it.
template <typename Enum>
constexpr std::optional<Enum> enum_from_value(std::int32_t value) {
    // Numbers are compared before any enumeration value is made. A direct cast of 7 to Room_Type
    // would compile and yield a value without a name; here it gives nullopt.
    for (const auto& [entry, name] : enum_entries(Enum{}))
        if (static_cast<std::int32_t>(entry) == value)
            return entry;
    return std::nullopt;
}

// The counterpart of enum_from_value, but without a look-up: a value outside its list is passed on
// as its number.
constexpr std::int32_t enum_value(auto value) {
    return static_cast<std::int32_t>(value);
}

// The scene sets of the two layouts.
enum class Layout { Horizontal, Vertical };

// The test is for Horizontal alone, so a layout added later would get the vertical scenes until
// these three functions are extended.
constexpr Scene_Index login_scene(Layout layout) {
    return layout == Layout::Horizontal ? Scene_Index::H_LogIn : Scene_Index::V_LogIn;
}
constexpr Scene_Index lobby_scene(Layout layout) {
    return layout == Layout::Horizontal ? Scene_Index::H_Lobby : Scene_Index::V_Lobby;
}
// The table scene for a table of this many seats: 9 for nine seats, 6 otherwise.
constexpr Scene_Index table_scene(Layout layout, int seats) {
    // Only exactly nine seats choose the larger scene: a horizontal table of 8 gets
    // H_Player_Match_6, and so does a count of 0.
    if (layout == Layout::Horizontal)
        return seats == 9 ? Scene_Index::H_Player_Match_9 : Scene_Index::H_Player_Match_6;
    return seats == 9 ? Scene_Index::V_Player_Match_9 : Scene_Index::V_Player_Match_6;
}

} // namespace holdem::core
