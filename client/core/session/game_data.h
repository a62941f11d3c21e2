#pragma once

#include "client/core/session/client_save_data.h"
#include "client/core/session/enums.h"
#include "common/json_text.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace holdem::core {

class PreferenceStore;

// Preference key of the settings record.
inline constexpr std::string_view client_save_data_key = "ClientSaveData";

// A text field that starts absent: absent differs from empty, and the packet builder refuses to
// send an absent member. The clear operations set such fields to empty text, never to absent.
using OptionalText = std::optional<std::string>;

// The client's process-wide session state. One instance lives for the whole process
// (`GameData::instance()`); tests build their own.
struct GameData {
    static GameData& instance();

    // User (Clear(User_Info)).
    OptionalText User_WebID;
    OptionalText User_UniqueID;
    OptionalText User_Account_ID;
    OptionalText User_RealName;
    OptionalText User_Name;
    OptionalText User_Country;
    std::int32_t User_Character = 0;
    std::int32_t User_Gender = 0;
    std::int32_t User_Level = 0;
    double User_Point = 0;
    double User_RequiredPoint = 0;
    double User_PrevRequiredPoint = 0;
    std::int32_t User_Cash = 0;
    std::int32_t User_Charge = 0;
    std::int32_t User_PlayerBoll = 0;
    std::int32_t User_GoodsPoint = 0;
    std::int32_t User_Win = 0;
    std::int32_t User_Lose = 0;
    OptionalText User_Possession;
    OptionalText User_Limit_Money;
    OptionalText User_Limit_Time;
    OptionalText Current_Limit_Money;

    // Session token of the web sign-in: sent with "USER_CONNECT", "Re_Connect" and later web
    // calls. Never saved; emptied by ClearAll.
    OptionalText Token;

    // Money (Clear(User_Currency)).
    std::int64_t User_Total_Money = 0;
    std::int64_t User_InGameChips = 0;
    std::int64_t User_BuyInValue = 0;
    UserParticipation_Type ParticipationType = UserParticipation_Type::Watching;
    bool User_BigBlindRequest = false;

    // Connection (Clear(Network)).
    bool Network_Connection = false;
    bool Node_Connection = false;
    bool Node_ReConnection = false;
    std::int32_t Is_Version_Check = 0;
    bool Version_Check = false;
    OptionalText Version_Update;
    OptionalText Sever;
    bool Server_Sate = false;
    bool DualLogin_Check = false;
    std::int32_t DualLoginCount = 0;
    std::int32_t Attendance = 0;
    std::int32_t AttendanceCount = 0;
    std::int32_t testNews = 0;

    // Settings and navigation.
    std::int32_t PrevPosition = 0;
    Message_BoxType MessageBox = Message_BoxType::None;
    bool Paused = false;
    bool IsBuyInListMode = false;
    bool isGameEnterFocus = false;
    bool GameServerStateIgnore = false;
    bool IsPlayerStayLobby = false;

    // Room (Clear(Room_Info)).
    OptionalText Room_State;
    OptionalText Room_ID;
    OptionalText Room_Password;
    OptionalText Room_Rank;
    OptionalText Room_Type; // "6", "9" or "Tournament"
    std::int32_t Room_MaxMember = 0;
    std::int32_t Room_CurMember = 0;
    std::int32_t Room_Index = 0;
    std::int64_t Room_BuyIn = 0;
    std::int64_t Room_Blind = 0;
    OptionalText Room_Action;
    std::int32_t Room_ActionType = 0;
    OptionalText Room_Speeching;
    OptionalText Room_Emoticon;
    bool Room_Change = false;
    bool Room_FastSpeed = false;
    bool Room_IsAnte = false;

    // Opponents (Clear(OtherPlayer)): client seat index -> (nickname, chips).
    std::map<std::int32_t, std::pair<std::string, std::int64_t>> Other_Info;

    // Tournament (partly Clear(Tournament)).
    OptionalText Tournament_RoomKey;
    OptionalText cardrank;
    float cardpoint = 0;
    std::vector<std::string> cardinfos;
    bool GorB = false;
    bool ChangeScreen = false;
    bool ReadyToDie = false;
    bool TournamentBreak = false;
    bool BreakSwitch = false;
    bool BreakExitTrigger = false;
    bool FeedBackSet = false;
    bool BreakTrigger = false;
    std::int32_t FoldCount = 0;
    std::int32_t WinCount = 0;
    std::int32_t GameCount = 0;
    std::int32_t IsMyRoomNum = 0;
    std::int32_t IsTournamenting = 0;
    std::int32_t BreakTimeInt = 0;
    std::int32_t BreakStartTime = 0;
    std::int32_t BreakEndTime = 0;
    std::int32_t MyPrevRanking = 0;
    std::int64_t MaxMoney = 0;
    std::optional<Json> GetJSONtoString;
    std::optional<Json> T_Data;
    std::chrono::system_clock::time_point Times{};
    std::chrono::system_clock::time_point BreakTimes{};

    // The loaded settings record; empty until the first load.
    std::optional<ClientSaveData> clientSaveData;

    // Where the settings live and what a first run starts with; set once at start-up.
    void attach_settings(PreferenceStore& store, std::int32_t system_language);
    // Forgets the store (before it goes away); later saves are refused with a log line.
    void detach_settings() { m_preferences = nullptr; }

    // The loaded settings, loading them first when none are loaded.
    ClientSaveData& m_ClientSaveData();
    // Reads "ClientSaveData" from the store (a stored text that is not a JSON object is logged,
    // kept aside under "ClientSaveData.corrupt" and replaced by first-run defaults), or builds the
    // first-run record when nothing is stored.
    void Game_Info_Load();
    // Writes the settings record under "ClientSaveData"; false when the store could not save.
    bool Game_Info_Save();

    void Clear(Data_Type group);
    void ClearAll();
    // Room fields of a practice table.
    void AISetting();

    // Filled by the realtime layer: marks its session as not connected (ClearAll's last step).
    std::function<void()> clear_realtime_connection;

private:
    PreferenceStore* m_preferences = nullptr;
    std::int32_t m_system_language = language_english;
};

} // namespace holdem::core
