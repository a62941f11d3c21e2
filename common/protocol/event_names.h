/*
 * Defines the text of the realtime events as named constants, so that code on either side of a
 * comparison uses the same bytes. The arrays are inline constexpr, which lets many source files
 * include the header and still share one definition of each. Names are grouped by session, lobby,
 * table and tournament, while payload members that share an event's spelling sit in a namespace of
 * their own. The event table is searched by exact comparison, so a corrected spelling here would
 * stop matching the wire.
 */
#pragma once

// Every realtime event name, spelled exactly as the wire spells it (the misspellings are the wire's:
// "Join OR Creat", "BETTNIG TIMER OFF"). Code outside this folder names events only through these.

namespace holdem::protocol::event {

// Session.
inline constexpr char Ping[] = "Ping";
// Has no row in the server event table, unlike "Ping", so find_server_event returns null for it.
inline constexpr char Pong[] = "Pong";
inline constexpr char Redis_CONNECT[] = "Redis_CONNECT";
inline constexpr char VersionCheck[] = "VersionCheck";
inline constexpr char USER_CONNECT[] = "USER_CONNECT";
inline constexpr char Re_Connect[] = "Re_Connect";
inline constexpr char OnApplicationPause[] = "OnApplicationPause";
// An underscore in the identifier may stand for a space on the wire, as here, or for a real
// underscore, as in Room_State_Check. Use the constant and do not rebuild the text from its name.
inline constexpr char Money_Check[] = "Money Check";
inline constexpr char NoticeSend[] = "NoticeSend";
inline constexpr char SendMessage[] = "SendMessage";
inline constexpr char TournamentRewardReceive[] = "TournamentRewardReceive";
inline constexpr char Socket_Players_Name_Change[] = "Socket_Players_Name_Change";
inline constexpr char ReadyOn[] = "ReadyOn";
inline constexpr char BETTNIG_TIMER[] = "BETTNIG TIMER";
inline constexpr char GoLobby[] = "GoLobby";
inline constexpr char GoLogin[] = "GoLogin";
inline constexpr char Room_State_Check[] = "Room_State_Check";
inline constexpr char ErrorLog[] = "ErrorLog";
inline constexpr char Tournament_Start[] = "Tournament_Start";
inline constexpr char Before_Moving_Room[] = "Before Moving Room";
inline constexpr char Moving_Room[] = "Moving Room";

// Lobby and rooms.
inline constexpr char RoomsInfo[] = "RoomsInfo";
inline constexpr char RequestUserList[] = "RequestUserList";
inline constexpr char Join_OR_Creat[] = "Join OR Creat";
inline constexpr char ChangeRoom[] = "ChangeRoom";
// Differs from "Moving Room" above in wording and in the underscore; the two events share one
// member list in server_events.cpp, but only "Moving Room" has a refusal shape.
inline constexpr char Move_Room[] = "Move_Room";
inline constexpr char IsChangeRoom[] = "IsChangeRoom";
inline constexpr char RoomList[] = "RoomList";

// Table.
inline constexpr char Ready[] = "Ready";
inline constexpr char Change_ParticipationType[] = "Change_ParticipationType";
inline constexpr char BigBlindRequest[] = "BigBlindRequest";
inline constexpr char PlayerList[] = "PlayerList";
inline constexpr char RoomSetting[] = "RoomSetting";
inline constexpr char All_Ready[] = "All Ready";
inline constexpr char SetAnte[] = "SetAnte";
// Two more ante events the client hears, spelled otherwise: "Set Ante" pays the antes,
// "Set ANTE" is only logged.
inline constexpr char Set_Ante[] = "Set Ante";
// Differs from "Set Ante" only in case and from "SetAnte" by case and a space, so a comparison
// that ignored either would merge separate events.
inline constexpr char Set_ANTE[] = "Set ANTE";
inline constexpr char Set_Blind[] = "Set Blind";
inline constexpr char Blind_Pay[] = "Blind Pay";
inline constexpr char CardSetting[] = "CardSetting";
inline constexpr char GameStart[] = "GameStart";
inline constexpr char RoundStart[] = "RoundStart";
inline constexpr char Betting[] = "Betting";
inline constexpr char RoundEnd[] = "RoundEnd";
inline constexpr char GameEnd[] = "GameEnd";
inline constexpr char FoldEnd[] = "FoldEnd";
inline constexpr char DisConnect[] = "DisConnect";
inline constexpr char ACTION[] = "ACTION";
inline constexpr char RankView[] = "RankView";
inline constexpr char TimerOFF[] = "TimerOFF";
// Begins with the whole text of "BETTNIG TIMER", so matching by prefix would take this event for
// that one.
inline constexpr char BETTNIG_TIMER_OFF[] = "BETTNIG TIMER OFF";
inline constexpr char RoomTableClear[] = "RoomTableClear";
inline constexpr char ReReady[] = "ReReady";
inline constexpr char ReadyAgain[] = "ReadyAgain";
inline constexpr char RebuyCheck[] = "RebuyCheck";
inline constexpr char RebuyComplete[] = "RebuyComplete";
inline constexpr char EMOTICON[] = "EMOTICON";
inline constexpr char SPEECH[] = "SPEECH";
inline constexpr char Room_Exit[] = "Room Exit";

// Tournaments.
inline constexpr char Tournament_Create[] = "Tournament_Create";
inline constexpr char Tournament_Info[] = "Tournament_Info";
inline constexpr char Tournament_Join[] = "Tournament_Join";
inline constexpr char Tournament_Leave[] = "Tournament_Leave";
inline constexpr char Tournament_Ready[] = "Tournament_Ready";
inline constexpr char Tournament_JoinList[] = "Tournament_JoinList";
inline constexpr char TournamentPanelExit[] = "TournamentPanelExit";
inline constexpr char Tournament_Result[] = "Tournament_Result";
inline constexpr char ReturnMyRank[] = "ReturnMyRank";
inline constexpr char Tournament_BlindUpGo[] = "Tournament_BlindUpGo";
inline constexpr char Tournament_BreakTime[] = "Tournament_BreakTime";
inline constexpr char IsTournamentEnd[] = "IsTournamentEnd";

} // namespace holdem::protocol::event

namespace holdem::protocol::member {

// Members spelled like an event, so that a member read is never mistaken for an event name.
inline constexpr char Ping[] = "Ping";
inline constexpr char ErrorLog[] = "ErrorLog";
// Same text as event::RoomList, whose payload holds its array under this very member: {"RoomList":
// ["Free6"]}.
inline constexpr char RoomList[] = "RoomList";

} // namespace holdem::protocol::member
