#include "client/net/session/packet_catalogue.h"

#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "common/version.h"

#include <functional>
#include <unordered_map>

namespace holdem::net {
namespace {

using core::GameData;
using OptionalText = std::optional<std::string>;

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}
std::string true_false(bool value) {
    return value ? "True" : "False";
}
std::string t_f(bool value) {
    return value ? "T" : "F";
}

// Collects one packet's members; the helpers name the members that recur across packets.
class Builder {
public:
    Builder(const GameData& data, std::span<const PacketParam> params) : m_data(data), m_params(params) {}

    const GameData& data() const { return m_data; }

    void add(std::string member, OptionalText value) {
        m_build.members.emplace_back(std::move(member), std::move(value));
    }
    void param(std::string member, std::size_t position) {
        if (position >= m_params.size()) {
            m_build.missing_params = true;
            return;
        }
        add(std::move(member), param_text(m_params[position]));
    }

    void room_id() { add("RoomID", m_data.Room_ID); }
    void account_id() { add("AccountID", m_data.User_Account_ID); }
    void name() { add("Name", m_data.User_Name); }
    void index() { add("Index", decimal(m_data.Room_Index)); }
    void character_id() { add("CharacterID", decimal(m_data.User_Character)); }
    void type() { add("Type", m_data.Room_Type); }
    void max_member() { add("MaxMember", decimal(m_data.Room_MaxMember)); }
    void room_rank() { add("RoomRank", m_data.Room_Rank); }
    void blind() { add("Blind", decimal(m_data.Room_Blind)); }
    void buy_in() { add("BuyIn", decimal(m_data.Room_BuyIn)); }
    // The buy-in is a whole number already, so "whole" and "decimal" print alike.
    void money_buy_in() { add("Money", decimal(m_data.User_BuyInValue)); }
    void my_room_num() { add("Index", decimal(m_data.IsMyRoomNum)); }
    void room_and_index() {
        room_id();
        index();
    }
    void room_account_index() {
        room_id();
        account_id();
        index();
    }
    void seat_identity() {
        account_id();
        character_id();
        type();
    }

    PacketBuild take() { return std::move(m_build); }

private:
    const GameData& m_data;
    std::span<const PacketParam> m_params;
    PacketBuild m_build;
};

// A typed PIN rides as the last member, only when one was typed.
void add_typed_pin(Builder& b) {
    if (b.data().Room_Password && !b.data().Room_Password->empty())
        b.add("Password", b.data().Room_Password);
}

// The player's announcement; the session token binds the socket to the account on the server.
void announce(Builder& b) {
    b.account_id();
    b.name();
    b.add("Token", b.data().Token);
}

using Fill = std::function<void(Builder&)>;

const std::unordered_map<std::string_view, Fill>& catalogue() {
    static const std::unordered_map<std::string_view, Fill> entries = {
        // Session and account.
        {"USER_CONNECT", announce},
        {"Re_Connect", announce},
        {"VersionCheck", [](Builder& b) { b.add("Version", std::string(client_version())); }},
        {"Pong", [](Builder& b) { b.param("Ping", 0); }},
        {"OnApplicationPause",
         [](Builder& b) {
             if (b.data().Room_ID && !b.data().Room_ID->empty())
                 b.room_id();
             b.index();
             b.add("Pause", t_f(b.data().Paused));
         }},
        {"Money Check",
         [](Builder& b) {
             b.name();
             b.account_id();
         }},
        {"NoticeSend", [](Builder& b) { b.param("Msg", 0); }},
        {"SendMessage", [](Builder& b) { b.param("Name", 0); }},
        {"Socket_Players_Name_Change",
         [](Builder& b) {
             b.param("PrevName", 0);
             b.param("Name", 1);
         }},

        // Lobby and rooms.
        {"RoomsInfo",
         [](Builder& b) {
             b.add("Type", std::string(b.data().IsBuyInListMode ? "0" : "1"));
             b.add("MaxMember", b.data().Room_Type);
         }},
        {"RequestUserList",
         [](Builder& b) {
             b.room_id();
             add_typed_pin(b);
         }},
        {"Join OR Creat",
         [](Builder& b) {
             b.seat_identity();
             b.max_member();
             b.room_rank();
             b.blind();
             b.buy_in();
             b.name();
             b.money_buy_in();
             b.add("Fast", true_false(b.data().Room_FastSpeed));
             b.add("IsAnte", true_false(b.data().Room_IsAnte));
             add_typed_pin(b);
         }},
        {"ChangeRoom",
         [](Builder& b) {
             b.room_id();
             b.seat_identity();
             b.room_rank();
             b.blind();
             b.buy_in();
             b.name();
             b.money_buy_in();
             add_typed_pin(b);
         }},
        {"Move_Room",
         [](Builder& b) {
             b.seat_identity();
             b.max_member();
             b.room_rank();
             b.blind();
             b.buy_in();
             b.name();
             b.money_buy_in();
             b.room_id();
         }},
        {"IsChangeRoom",
         [](Builder& b) {
             b.room_id();
             b.type();
             b.add("Rank", b.data().Room_Rank);
             b.max_member();
             b.name();
         }},

        // Table.
        {"Ready",
         [](Builder& b) {
             b.room_id();
             b.name();
             b.index();
             b.add("Participation", std::string(core::enum_name(b.data().ParticipationType)));
         }},
        {"Change_ParticipationType",
         [](Builder& b) {
             b.index();
             b.name();
             b.add("Participation", std::string(core::enum_name(b.data().ParticipationType)));
         }},
        {"BigBlindRequest",
         [](Builder& b) {
             b.index();
             b.name();
             b.add("Request", t_f(b.data().User_BigBlindRequest));
         }},
        {"PlayerList", [](Builder& b) { b.room_and_index(); }},
        {"CardSetting", [](Builder& b) { b.room_and_index(); }},
        {"Set Blind", [](Builder& b) { b.room_and_index(); }},
        {"Blind Pay", [](Builder& b) { b.room_account_index(); }},
        {"GameStart", [](Builder& b) { b.room_account_index(); }},
        {"RoundStart", [](Builder& b) { b.room_account_index(); }},
        {"Betting",
         [](Builder& b) {
             b.room_id();
             b.add("Money", decimal(b.data().User_InGameChips));
             b.account_id();
             b.index();
             b.param("BettingType", 0);
             b.param("BettingMoney", 1);
         }},
        {"ACTION",
         [](Builder& b) {
             b.room_and_index();
             b.add("ActionType", decimal(b.data().Room_ActionType));
             b.add("ActionName", b.data().Room_Action);
         }},
        {"RankView",
         [](Builder& b) {
             b.room_id();
             b.param("RoundState", 0);
             b.index();
         }},
        {"TimerOFF", [](Builder& b) { b.room_id(); }},
        {"RoomTableClear", [](Builder& b) { b.room_id(); }},
        {"RebuyCheck", [](Builder& b) { b.name(); }},
        {"RebuyComplete",
         [](Builder& b) {
             b.index();
             b.money_buy_in();
         }},
        {"EMOTICON",
         [](Builder& b) {
             b.index();
             b.add("EmoticonName", b.data().Room_Emoticon);
         }},
        {"SPEECH",
         [](Builder& b) {
             b.index();
             b.add("Speeching", b.data().Room_Speeching);
         }},
        {"Room Exit", [](Builder& b) { b.room_account_index(); }},
        {"BETTNIG TIMER OFF", [](Builder&) {}},

        // Tournaments.
        {"Tournament_Create",
         [](Builder& b) {
             static constexpr const char* members[] = {
                 "Index",         "StartTime", "Entry",   "Commission", "BreakTime",
                 "RewardPercent", "BlindInfo", "BlindUp", "MaxMember",  "Title"};
             for (std::size_t i = 0; i < std::size(members); ++i)
                 b.param(members[i], i);
         }},
        {"Tournament_Info", [](Builder& b) { b.param("Index", 0); }},
        {"Tournament_Join",
         [](Builder& b) {
             b.param("Index", 0);
             b.param("Entry", 1);
             b.param("Commission", 2);
         }},
        {"Tournament_Leave", [](Builder& b) { b.param("Index", 0); }},
        {"Tournament_Ready",
         [](Builder& b) {
             b.param("Index", 0);
             b.param("isT", 1);
             b.name();
         }},
        {"Tournament_JoinList", [](Builder&) {}},
        {"TournamentPanelExit",
         [](Builder& b) {
             b.my_room_num();
             b.name();
             b.add("RoomRank", b.data().Tournament_RoomKey);
         }},
        {"Tournament_Result",
         [](Builder& b) {
             b.name();
             b.add("RoomRank", b.data().Tournament_RoomKey);
         }},
        {"ReturnMyRank", [](Builder& b) { b.my_room_num(); }},
        {"Tournament_BlindUpGo", [](Builder& b) { b.my_room_num(); }},
        {"Tournament_BreakTime", [](Builder& b) { b.add("BTON", std::string("True")); }},
        {"IsTournamentEnd",
         [](Builder& b) {
             b.room_id();
             b.name();
             b.type();
             b.room_rank();
         }},
    };
    return entries;
}

} // namespace

PacketBuild build_packet(std::string_view name, std::span<const PacketParam> params, const GameData& data) {
    Builder builder(data, params);
    if (auto entry = catalogue().find(name); entry != catalogue().end())
        entry->second(builder);
    return builder.take();
}

void apply_packet_side_effects(std::string_view name, GameData& data) {
    if (name == "Join OR Creat" || name == "ChangeRoom") {
        // The typed PIN travels with one join only; the user list asked before it keeps it.
        if (data.Room_Password && !data.Room_Password->empty())
            data.Room_Password.reset();
        if (name == "ChangeRoom")
            data.MessageBox = core::Message_BoxType::None;
        return;
    }
    if (name == "Room Exit") {
        if (data.MessageBox != core::Message_BoxType::ChangeRoom) {
            if (data.Room_Type == "Tournament")
                data.Tournament_RoomKey = data.Room_Rank;
            data.Clear(core::Data_Type::Room_Info);
        }
        data.Clear(core::Data_Type::OtherPlayer);
    }
}

bool is_secret_member(std::string_view member) {
    return member == "Token" || member == "Password";
}

} // namespace holdem::net
