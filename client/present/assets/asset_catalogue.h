#pragma once

#include <array>
#include <string_view>

// Names of the pictures the screens and the table ask for by name. The art generator draws one
// picture per entry and the asset tests check that each resolves, so a name added here is a
// picture that must exist.
namespace holdem::present::catalogue {

// Character portraits ("Character_2D/" and "GamePlaying/" + the Character_Name value name) and
// the "GameResult/" hand pictures (eval::hand_names) are named by those lists. Characters above
// this number speak, and are drawn, as women.
inline constexpr int last_male_character = 6;

// "GamePlaying/InGameDealer" + 1..3.
inline constexpr int dealer_figure_count = 3;

// Chip pile artwork on the table and the flying stacks, both "chip_" + name (templates).
inline constexpr auto chip_pile_names =
    std::to_array<std::string_view>({"1", "10", "25", "50", "75", "110", "150", "150+"});
inline constexpr auto chip_flight_names =
    std::to_array<std::string_view>({"0", "9", "24", "49", "74", "109"});

// Emoticon pictures are "emoticon/" + each name of holdem::emoticon_names (common/emoticons.h).

// Language picker flags, in the picker's option order (English, Chinese, Korean).
inline constexpr auto language_flags =
    std::to_array<std::string_view>({"Flag/English", "Flag/Chinese", "Flag/Korean"});

// Loading-screen pictures; every name contains "Loading" so the next loading screen repeats it.
inline constexpr auto loading_pictures_horizontal =
    std::to_array<std::string_view>({"Loading/Loading_H1", "Loading/Loading_H2", "Loading/Loading_H3"});
inline constexpr auto loading_pictures_vertical =
    std::to_array<std::string_view>({"Loading/Loading_V1", "Loading/Loading_V2", "Loading/Loading_V3"});

// Profile level emblems, level 1 first.
inline constexpr int level_emblem_count = 10;

// Tournament state badges, "Tournament/" + state.
inline constexpr auto tournament_states =
    std::to_array<std::string_view>({"Subscription", "Close", "End", "Joined"});

// News panel tab headers and the hand-history row backgrounds.
inline constexpr auto news_tabs =
    std::to_array<std::string_view>({"News", "News_2D", "Messages", "Messages_2D"});

// The lobby's service panels: the attendance gift (closed, and opening as the claim's skeleton),
// the winner marker of the hand history, and the settings' layout and table-design pictures.
inline constexpr auto lobby_service_sprites =
    std::to_array<std::string_view>({"Attendance/Gift", "Attendance/GiftOpen", "UI/Crown", "Setting/Layout_H",
                                     "Setting/Layout_V", "Setting/Table_0", "Setting/Table_1"});

// Card pictures in every design folder, besides the 52 faces.
inline constexpr auto card_extras = std::to_array<std::string_view>({"CardBack", "CardWhite"});

// Interface sprites shared by the screens (buttons, panels, frames, badges, table parts).
inline constexpr auto ui_sprites = std::to_array<std::string_view>(
    {"UI/Button_Blue", "UI/Button_Green",  "UI/Button_Red",     "UI/Button_Gray", "UI/Button_Gold",
     "UI/Button_Dark", "UI/Panel",         "UI/Panel_Dark",     "UI/Frame",       "UI/Frame_Gold",
     "UI/Dim",         "UI/Badge_New",     "UI/Badge_Count",    "UI/Table_H",     "UI/Table_V",
     "UI/Background",  "UI/Seat",          "UI/Seat_Empty",     "UI/Turn_0",      "UI/Turn_1",
     "UI/TimerRing",   "UI/DealerButton",  "UI/Blind_SB",       "UI/Blind_BB",    "UI/Lock",
     "UI/Toggle_On",   "UI/Toggle_Off",    "UI/Slider_Track",   "UI/Slider_Fill", "UI/Slider_Handle",
     "UI/InputField",  "UI/Bubble",        "UI/SpeechBubble",   "UI/Close",       "UI/Menu",
     "UI/Settings",    "UI/FullScreen_On", "UI/FullScreen_Off", "UI/Logo",        "UI/Coin",
     "UI/Winer",       "UI/Nomal",         "UI/LoadingCircle",  "UI/Mail",        "UI/ResultBanner",
     "UI/Arrow",       "UI/Check",         "UI/Stamp",          "UI/Background_V"});

// The table screens' own pictures: room and felt per layout, seat parts, turn marks, badges, the
// action buttons (normal and unusable), the pre-action toggle, the squeeze light and the effects.
inline constexpr auto table_sprites = std::to_array<std::string_view>(
    {"Table/Room_H",       "Table/Room_V",      "Table/Felt_H",        "Table/Felt_V",
     "Table/SeatPlate",    "Table/TurnFrame_0", "Table/TurnFrame_1",   "Table/TimerRing",
     "Table/TurnGlow",     "Table/TurnArrow",   "Table/EmptySeat",     "Table/DealerButton",
     "Table/PotBadge",     "Table/BetBadge",    "Table/CardSlot",      "Table/CardHighlight",
     "Table/CardLight",    "Table/WinGlow",     "Table/ActionRing",    "Table/ShowDown",
     "Table/Action_Fold",  "Table/Action_Call", "Table/Action_Raise",  "Table/Action_Check",
     "Table/Action_Bet",   "Table/Action_Off",  "Table/PreAction_Off", "Table/PreAction_On",
     "Table/SqueezeLight", "Table/StatusBadge", "Table/InfoPanel",     "Table/DealerPlate",
     "Table/BetPanel"});

// Sound clips, named after their list entries: effects "sound/sfx/" + MainPlaying_SFX_List name,
// voices "sound/voice/male/" or "sound/voice/female/" + Action_SFX_List name, music "sound/bgm/" +
// Match_BGM_List name; each with this extension. The clip's name is its file name without extension.
inline constexpr std::string_view sound_extension = ".ogg";
inline constexpr std::string_view effect_folder = "sound/sfx/";
inline constexpr std::string_view male_voice_folder = "sound/voice/male/";
inline constexpr std::string_view female_voice_folder = "sound/voice/female/";
inline constexpr std::string_view music_folder = "sound/bgm/";
inline constexpr std::string_view login_start_sound = "sound/sfx/LoginStart.ogg";
inline constexpr std::string_view button_push_sound = "sound/sfx/ButtonPush.ogg";
inline constexpr std::string_view lobby_music = "sound/bgm/LobbyBackground.ogg";

// The interface font (Latin, Hangul and CJK in one face).
inline constexpr std::string_view interface_font = "fonts/wqy-microhei.ttc";

} // namespace holdem::present::catalogue
