/*
 * Loads, saves and resets the client's session state. Settings pass from the preference store
 * through JSON into clientSaveData, which m_ClientSaveData() fills on first use and
 * Game_Info_Save() writes back as text. attach_settings() has to come before that first use: a
 * load without a store keeps first-run defaults in memory, and attaching later does not replace
 * them. The group resets leave the settings record alone.
 */
#include "client/core/session/game_data.h"

#include "client/core/prefs/preference_store.h"
#include "common/log.h"

namespace holdem::core {

namespace {

constexpr std::string_view corrupt_settings_key = "ClientSaveData.corrupt";

} // namespace

GameData& GameData::instance() {
    static GameData data;
    return data;
}

void GameData::attach_settings(PreferenceStore& store, std::int32_t system_language) {
    // Only the address is kept, so the store must stay alive until detach_settings() is called.
    m_preferences = &store;
    m_system_language = system_language;
}

ClientSaveData& GameData::m_ClientSaveData() {
    if (!clientSaveData)
        Game_Info_Load();
    return *clientSaveData;
}

void GameData::Game_Info_Load() {
    std::optional<std::string> stored;
    if (m_preferences)
        stored = m_preferences->get(client_save_data_key);
    if (!stored) {
        clientSaveData = ClientSaveData::first_run(m_system_language);
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is_object() rejects just
    // like valid non-objects such as [1].
    Json parsed = Json::parse(*stored, nullptr, false);
    if (parsed.is_object()) {
        clientSaveData = ClientSaveData::from_json(parsed);
        return;
    }
    log_error("ClientSaveData is not a JSON object; kept aside as ClientSaveData.corrupt, defaults loaded");
    // stored has a value only when m_preferences was set, so the pointer is not null here.
    m_preferences->set(corrupt_settings_key, *stored);
    m_preferences->remove(client_save_data_key);
    m_preferences->save();
    clientSaveData = ClientSaveData::first_run(m_system_language);
}

bool GameData::Game_Info_Save() {
    // Fetching the record loads it if needed, so a save before any load writes the stored settings
    // or first-run defaults.
    const ClientSaveData& data = m_ClientSaveData();
    if (!m_preferences) {
        log_warning("ClientSaveData not saved: no preference store");
        return false;
    }
    m_preferences->set(client_save_data_key, data.to_text());
    return m_preferences->save();
}

void GameData::Clear(Data_Type group) {
    switch (group) {
    case Data_Type::User_Info:
        User_UniqueID = "";
        User_Account_ID = "";
        User_Name = "";
        User_Possession = "";
        User_Level = 0;
        return;
    case Data_Type::User_Currency:
        User_Total_Money = 0;
        User_InGameChips = 0;
        User_Cash = 0;
        return;
    case Data_Type::Network:
        Node_Connection = false;
        Node_ReConnection = false;
        Version_Check = false;
        Is_Version_Check = 0;
        DualLoginCount = 0;
        Attendance = 0;
        AttendanceCount = 0;
        Version_Update = "";
        return;
    case Data_Type::Game_Info:
        return;
    case Data_Type::Room_Info:
        Room_State = "";
        Room_ID = "";
        Room_Rank = "";
        Room_Action = "";
        Room_Speeching = "";
        Room_Emoticon = "";
        Room_ActionType = 0;
        Room_CurMember = 0;
        Room_Index = 0;
        Room_BuyIn = 0;
        Room_Blind = 0;
        // A cleared room describes a six-seat table, while in a fresh GameData the type is absent
        // and the maximum is 0.
        Room_Type = "6";
        Room_MaxMember = 6;
        Room_Change = false;
        return;
    case Data_Type::OtherPlayer:
        Other_Info.clear();
        return;
    case Data_Type::Boolean_Info:
        MessageBox = Message_BoxType::None;
        Paused = false;
        return;
    case Data_Type::Tournament:
        Tournament_RoomKey = "";
        cardrank = "";
        GorB = false;
        FoldCount = 0;
        WinCount = 0;
        GameCount = 0;
        MaxMoney = 0;
        GetJSONtoString.reset();
        cardpoint = -1;
        cardinfos.clear();
        return;
    }
}

void GameData::ClearAll() {
    // Set one by one rather than through Clear(User_Info), so User_Possession keeps its value.
    User_UniqueID = "";
    User_Account_ID = "";
    User_Level = 0;
    User_Name = "";
    Token = "";
    Clear(Data_Type::User_Currency);
    Clear(Data_Type::Network);
    Clear(Data_Type::Room_Info);
    Clear(Data_Type::OtherPlayer);
    Clear(Data_Type::Boolean_Info);
    Clear(Data_Type::Tournament);
    // Calling an empty std::function throws, so the hook is skipped until it has been filled.
    if (clear_realtime_connection)
        clear_realtime_connection();
}

void GameData::AISetting() {
    Room_Type = "6";
    Room_MaxMember = 6;
    Room_CurMember = 6;
    Room_BuyIn = 100;
    Room_Blind = 5;
}

} // namespace holdem::core
