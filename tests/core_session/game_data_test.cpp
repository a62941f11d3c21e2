/*
 * Exercises the session record's reset rules and the saved settings' text form, storage and
 * first-run values. A helper fills a GameData with distinctive values, so a test can see which
 * fields a reset changes and which it leaves. The settings tests attach an in-memory store first,
 * then read or edit the record through the reference from m_ClientSaveData, and Game_Info_Save
 * writes those edits back to the store. Nothing here touches the disk, and each test builds its
 * own store and data.
 */
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/session/game_data.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

// Each field that the ClearAll test expects to be reset gets a value here that differs from its
// reset value, so a field the reset skips makes that test fail. Keep this true when adding fields:
// a Room_Type of "6" here, for example, would prove nothing, because "6" is also what ClearAll
// leaves.
GameData filled_session() {
    GameData data;
    data.User_WebID = "me@example.org";
    data.User_UniqueID = "u1";
    data.User_Account_ID = "a1";
    data.User_RealName = "Real";
    data.User_Name = "Nick";
    data.User_Country = "KR";
    data.User_Level = 9;
    data.User_Possession = "0,3,5";
    data.User_Limit_Money = "100";
    data.Token = "secret";
    data.User_Total_Money = 5000;
    data.User_InGameChips = 300;
    data.User_Cash = 7;
    data.ParticipationType = UserParticipation_Type::Participation;
    data.Network_Connection = true;
    data.Node_Connection = true;
    data.Node_ReConnection = true;
    data.Is_Version_Check = 2;
    data.Version_Check = true;
    data.Version_Update = "1.0.1";
    data.Sever = "http://127.0.0.1:8080/RevevuVav/";
    data.Server_Sate = true;
    data.DualLogin_Check = true;
    data.DualLoginCount = 4;
    data.Attendance = 1;
    data.AttendanceCount = 3;
    data.Room_State = "Pre_Flop";
    data.Room_ID = "r9";
    data.Room_Password = "1234";
    data.Room_Rank = "Expert";
    data.Room_Type = "9";
    data.Room_MaxMember = 9;
    data.Room_CurMember = 5;
    data.Room_Index = 3;
    data.Room_BuyIn = 50000;
    data.Room_Blind = 500;
    data.Room_Change = true;
    data.Other_Info[0] = {"Bob", 100};
    data.MessageBox = Message_BoxType::BustOut;
    data.Paused = true;
    data.Tournament_RoomKey = "T1";
    data.cardrank = "Flush";
    data.cardpoint = 5.5f;
    data.cardinfos = {"S14", "S13"};
    data.GorB = true;
    data.FoldCount = 2;
    data.MaxMoney = 99;
    // An empty object still counts as a present value, so the later has_value check can tell a
    // cleared field from one that merely holds nothing.
    data.GetJSONtoString = Json::object();
    return data;
}

// A new record holds no value at all in these strings, which differs from the "" that a reset
// leaves. Code that reads them has to cope with both states.
TEST(GameData, StringsStartAbsent) {
    GameData data;
    EXPECT_FALSE(data.User_Name.has_value());
    EXPECT_FALSE(data.Room_Type.has_value());
    EXPECT_FALSE(data.Token.has_value());
}

// After a reset the strings compare equal to "", so they are present but empty and do not return
// to the absent state of a new record.
TEST(GameData, ClearAllEmptiesTheSessionButKeepsWhatOutlivesIt) {
    GameData data = filled_session();
    bool connection_cleared = false;
    // The hook has to be assigned before ClearAll, which is expected to call it. It captures the
    // local flag by reference, so the flag must live at least as long as the hook can be called.
    data.clear_realtime_connection = [&] { connection_cleared = true; };
    data.ClearAll();

    EXPECT_EQ(data.User_Name, "");
    EXPECT_EQ(data.User_UniqueID, "");
    EXPECT_EQ(data.User_Account_ID, "");
    EXPECT_EQ(data.Token, "");
    EXPECT_EQ(data.User_Level, 0);
    EXPECT_EQ(data.User_Total_Money, 0);
    EXPECT_EQ(data.User_InGameChips, 0);
    EXPECT_EQ(data.User_Cash, 0);
    EXPECT_FALSE(data.Node_Connection);
    EXPECT_FALSE(data.Node_ReConnection);
    EXPECT_FALSE(data.Version_Check);
    EXPECT_EQ(data.Is_Version_Check, 0);
    EXPECT_EQ(data.Version_Update, "");
    EXPECT_EQ(data.DualLoginCount, 0);
    EXPECT_EQ(data.Attendance, 0);
    EXPECT_EQ(data.AttendanceCount, 0);
    // The room falls back to a six-seat table and not to empty values: "9" and 9 become "6" and 6.
    // The text and the number describe the same table and have to change together.
    EXPECT_EQ(data.Room_Type, "6");
    EXPECT_EQ(data.Room_MaxMember, 6);
    EXPECT_EQ(data.Room_ID, "");
    EXPECT_EQ(data.Room_Index, 0);
    EXPECT_FALSE(data.Room_Change);
    EXPECT_TRUE(data.Other_Info.empty());
    EXPECT_EQ(data.MessageBox, Message_BoxType::None);
    EXPECT_FALSE(data.Paused);
    EXPECT_EQ(data.Tournament_RoomKey, "");
    // The reset value is -1 and not 0, so 5.5 becomes -1.0. The exact comparison works because -1
    // has an exact float form.
    EXPECT_EQ(data.cardpoint, -1.0f);
    EXPECT_TRUE(data.cardinfos.empty());
    EXPECT_FALSE(data.GetJSONtoString.has_value());
    EXPECT_TRUE(connection_cleared);

    // Survivors.
    EXPECT_EQ(data.User_Possession, "0,3,5");
    EXPECT_EQ(data.User_WebID, "me@example.org");
    EXPECT_EQ(data.User_RealName, "Real");
    EXPECT_EQ(data.User_Country, "KR");
    EXPECT_EQ(data.User_Limit_Money, "100");
    EXPECT_TRUE(data.Network_Connection);
    EXPECT_TRUE(data.Server_Sate);
    EXPECT_TRUE(data.DualLogin_Check);
    EXPECT_EQ(data.Sever, "http://127.0.0.1:8080/RevevuVav/");
    // The password survives although Room_ID is emptied, so being a room field does not by itself
    // mean that ClearAll resets it.
    EXPECT_EQ(data.Room_Password, "1234");
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Participation);
}

// ClearAll keeps "0,3,5" in User_Possession, while clearing User_Info alone empties it. Replacing
// ClearAll with a series of Clear calls that includes User_Info would therefore lose that value.
// User_WebID survives both.
TEST(GameData, ClearUserInfoAlsoEmptiesPossession) {
    GameData data = filled_session();
    data.Clear(Data_Type::User_Info);
    EXPECT_EQ(data.User_Possession, "");
    EXPECT_EQ(data.User_Name, "");
    EXPECT_EQ(data.User_WebID, "me@example.org");
}

// Game_Info is a valid argument that leaves user, room and money values as they were, so callers
// can't rely on it to reset a table.
TEST(GameData, ClearGameInfoChangesNothing) {
    GameData data = filled_session();
    data.Clear(Data_Type::Game_Info);
    EXPECT_EQ(data.User_Name, "Nick");
    EXPECT_EQ(data.Room_Type, "9");
    EXPECT_EQ(data.User_Total_Money, 5000);
}

// Works on a new record with no earlier setup. The current member count equals the maximum, 6 of
// 6, so the table counts as full from the start.
TEST(GameData, AISettingPreparesAPracticeTable) {
    GameData data;
    data.AISetting();
    EXPECT_EQ(data.Room_Type, "6");
    EXPECT_EQ(data.Room_MaxMember, 6);
    EXPECT_EQ(data.Room_CurMember, 6);
    EXPECT_EQ(data.Room_BuyIn, 100);
    EXPECT_EQ(data.Room_Blind, 5);
}

// With no stored record, the language handed to attach_settings goes into the defaults, and the
// layout starts vertical.
TEST(ClientSaveData, FirstRunUsesDefaultsAndTheDeviceLanguage) {
    MemoryPreferenceStore store;
    GameData data;
    data.attach_settings(store, language_korean);
    const ClientSaveData& settings = data.m_ClientSaveData();
    EXPECT_EQ(settings, ClientSaveData::first_run(language_korean));
    EXPECT_EQ(settings.GameSystemLanguage, language_korean);
    EXPECT_FALSE(settings.isHorizontalMode);
}

// Compares the text byte for byte, so adding, renaming or reordering a key breaks this test. The
// language is stored as its number, and a whole volume keeps its decimal point, as in 1.0.
TEST(ClientSaveData, StoredTextHasEveryKeyInOrder) {
    EXPECT_EQ(
        ClientSaveData::first_run(language_english).to_text(),
        R"({"GameSystemLanguage":10,"horizontalModeValue":0,"verticalModeValue":0,"isVibration":true,)"
        R"("BGM_Volume":0.75,"SFX_Volume":0.75,"masterVolume":1.0,"usingCardFanning":true,)"
        R"("Card_UI_Type":0,"Table_UI_Type":0,"isHorizontalMode":false,"isMute":false,"showKeyHints":true})");
}

// Widening the float 0.3f to double and printing that would give 0.30000001192092896. The stored
// number must print as 0.3 and still read back to the same float, which the final comparison
// checks.
TEST(ClientSaveData, VolumesAreStoredAsTheirShortText) {
    ClientSaveData settings = ClientSaveData::first_run(language_english);
    settings.BGM_Volume = 0.3f;
    settings.SFX_Volume = 0.1f;
    Json stored = Json::parse(settings.to_text());
    EXPECT_EQ(stored["BGM_Volume"].dump(), "0.3");
    EXPECT_EQ(stored["SFX_Volume"].dump(), "0.1");
    EXPECT_EQ(ClientSaveData::from_json(stored), settings);
}

TEST(ClientSaveData, SaveThenLoadRoundTrips) {
    MemoryPreferenceStore store;
    GameData data;
    data.attach_settings(store, language_english);
    // This is a reference to the live record and not a copy, so the assignments below are what
    // Game_Info_Save writes.
    ClientSaveData& settings = data.m_ClientSaveData();
    settings.isHorizontalMode = true;
    settings.BGM_Volume = 0.25f;
    settings.Card_UI_Type = 2;
    settings.isMute = true;
    ASSERT_TRUE(data.Game_Info_Save());

    GameData reloaded;
    // A different device language is passed on purpose: the stored English record must win,
    // because the argument matters only when nothing usable is stored.
    reloaded.attach_settings(store, language_chinese);
    EXPECT_EQ(reloaded.m_ClientSaveData(), settings);
}

// The record holds three keys. The absent masterVolume reads 0 where a first run has 1.0, and the
// absent usingCardFanning reads false where a first run has true. Filling gaps from the defaults
// would change how such partial records load.
TEST(ClientSaveData, MissingKeyReadsZeroNotTheDefault) {
    MemoryPreferenceStore store;
    store.set("ClientSaveData", R"({"GameSystemLanguage":23,"isVibration":true,"BGM_Volume":0.5})");
    GameData data;
    data.attach_settings(store, language_english);
    const ClientSaveData& settings = data.m_ClientSaveData();
    EXPECT_EQ(settings.GameSystemLanguage, language_korean);
    EXPECT_TRUE(settings.isVibration);
    EXPECT_FLOAT_EQ(settings.BGM_Volume, 0.5f);
    EXPECT_EQ(settings.masterVolume, 0.0f);
    EXPECT_FALSE(settings.usingCardFanning);
    // Ours, added later: a record from before it shows the hints as a first run does.
    EXPECT_TRUE(settings.showKeyHints);
}

// Since a missing showKeyHints reads as true, a stored false has to be told apart from an absent
// key, or the hints would return at the next load.
TEST(ClientSaveData, KeyHintsTurnedOffStayOff) {
    ClientSaveData settings = ClientSaveData::first_run(language_english);
    settings.showKeyHints = false;
    EXPECT_FALSE(ClientSaveData::from_json(Json::parse(settings.to_text())).showKeyHints);
}

// The unreadable text moves to a second key and the original key is removed, so the next load
// finds no record and no longer meets the bad text.
TEST(ClientSaveData, CorruptTextIsKeptAsideAndDefaultsLoad) {
    MemoryPreferenceStore store;
    store.set("ClientSaveData", "{not json");
    GameData data;
    data.attach_settings(store, language_english);
    EXPECT_EQ(data.m_ClientSaveData(), ClientSaveData::first_run(language_english));
    EXPECT_EQ(store.get("ClientSaveData.corrupt"), "{not json");
    EXPECT_FALSE(store.has("ClientSaveData"));
}

// The language part has to match as a whole, up to a separator or the end of the text. "kok_IN"
// begins with "ko" yet gives English, while "zh-Hant" shows that a hyphen separates as well as an
// underscore. Empty and unlisted locales fall back to English.
TEST(ClientSaveData, FirstRunLanguageFromLocale) {
    struct Case {
        const char* locale;
        std::int32_t language;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", language_korean}, {"ko", language_korean},     {"zh_CN.UTF-8", language_chinese},
        {"zh-Hant", language_chinese},    {"en_US", language_english}, {"de_DE.UTF-8", language_english},
        {"", language_english},           {"C", language_english},     {"kok_IN", language_english},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system_language_from_locale(c.locale), c.language) << c.locale;
}

} // namespace
} // namespace holdem::core
