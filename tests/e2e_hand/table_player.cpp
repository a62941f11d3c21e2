#include "tests/e2e_hand/table_player.h"

#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"
#include "common/version.h"
#include "tests/e2e_hand/members.h"

namespace holdem::e2e {

using server::testing::Event;
namespace event = protocol::event;

std::optional<std::string> TablePlayer::enter(std::uint16_t web_port, std::uint16_t realtime_port) {
    const auto answer = server::testing::http_post(
        web_port, protocol::path::AppLogin, {{"email", m_account.email}, {"password", m_account.password}});
    const Json login = answer.json().value("app_login", Json::object());
    if (login.value("retCode", 0) != protocol::code(protocol::SignInCode::Success))
        return "sign-in refused: " + answer.body;
    m_account_id = login.value("Holdem_Account_ID", "");
    m_token = login.value("Token", "");
    if (!m_client->connect(realtime_port))
        return "no realtime connection";
    if (const auto hello = m_client->next_named(event::Redis_CONNECT); !hello)
        return "no \"Redis_CONNECT\"";
    send(event::VersionCheck, {{"Version", std::string(client_version())}});
    const auto version = m_client->next_named(event::VersionCheck);
    if (!version || version->payload.value("Version", false) != true)
        return "version refused";
    send(event::USER_CONNECT, {{"AccountID", m_account_id}, {"Name", m_account.name}, {"Token", m_token}});
    const auto bound = m_client->next_named(event::USER_CONNECT);
    if (!bound || bound->payload.value("RetCode", 0) != protocol::code(protocol::SessionCode::Confirmed))
        return "announcement not answered";
    return contract_faults();
}

std::optional<Chips> TablePlayer::money() {
    if (!m_client)
        return std::nullopt;
    send(event::Money_Check, {{"Name", m_account.name}, {"AccountID", m_account_id}});
    const auto answer = m_client->next_named(event::Money_Check);
    if (!answer)
        return std::nullopt;
    return number(answer->payload, "Money");
}

std::optional<std::string> TablePlayer::join(const Table& table, Chips requested_stack) {
    send(event::Join_OR_Creat, {{"AccountID", m_account_id},
                                {"CharacterID", "1"},
                                {"Type", "6"},
                                {"MaxMember", "6"},
                                {"RoomRank", table.rank},
                                {"Blind", std::to_string(table.big_blind)},
                                {"BuyIn", std::to_string(table.buy_in)},
                                {"Name", m_account.name},
                                {"Money", std::to_string(requested_stack)},
                                {"Fast", table.fast ? "True" : "False"},
                                {"IsAnte", "False"}});
    const auto answer = m_client->next_named(event::Join_OR_Creat);
    if (!answer || !answer->payload.contains("Room_Index"))
        return "not seated: " + (answer ? answer->payload.dump() : std::string("no answer"));
    m_room_id = text(answer->payload, "Room_ID");
    m_seat = seat_number(answer->payload, "Room_Index");
    m_joined_stack = number(answer->payload, "User_Chips");
    return contract_faults();
}

void TablePlayer::exit_room() {
    send(event::Room_Exit, {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
}

void TablePlayer::send(std::string_view packet,
                       const std::vector<std::pair<std::string, std::string>>& values) {
    if (m_client)
        m_client->send(packet, values);
}

std::optional<std::string> TablePlayer::contract_faults() {
    std::optional<std::string> first;
    if (!m_client)
        return first;
    for (auto& fault : m_client->take_contract_faults()) {
        if (!first)
            first = fault;
        m_errors.push_back(std::move(fault));
    }
    return first;
}

void TablePlayer::play(const std::vector<HandPlan>& plans, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    send(event::PlayerList, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    send_ready();
    while (std::chrono::steady_clock::now() < deadline) {
        const auto received = m_client->next_event();
        if (!received) {
            m_errors.push_back("the connection closed or went quiet in hand " + std::to_string(m_hand));
            return;
        }
        m_received.push_back({received->name, received->payload});
        const Step step = on_event(*received, plans);
        contract_faults();
        if (step == Step::Finished)
            return;
    }
    m_errors.push_back("the planned hands did not end in time (hand " + std::to_string(m_hand) + ")");
}

void TablePlayer::send_ready() {
    send(event::Ready, {{"RoomID", m_room_id},
                        {"Name", m_account.name},
                        {"Index", seat_text()},
                        {"Participation", "Participation"}});
}

TablePlayer::Step TablePlayer::on_event(const Event& received, const std::vector<HandPlan>& plans) {
    const Json& p = received.payload;
    const std::string& name = received.name;
    if (name == event::All_Ready) {
        ++m_hand;
        if (m_hand >= static_cast<int>(plans.size())) {
            m_errors.push_back("a hand started that was not planned");
            return Step::Finished;
        }
        m_state = HandState{};
        m_state.plan = plans[static_cast<std::size_t>(m_hand)];
        send(event::Set_Blind, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == event::Set_Blind) {
        m_state.big_blind = number(p, "BlindMoney");
        m_state.top = m_state.big_blind;
        m_state.stack = chips_by_seat(p, "UserMoney");
        m_state.commit[seat_number(p, "SBlind")] = m_state.big_blind / 2;
        m_state.commit[seat_number(p, "BBlind")] = m_state.big_blind;
        for (const auto& posted : p.value("PBlind", Json::array()))
            m_state.commit[posted.get<int>()] = m_state.big_blind;
        send(event::CardSetting, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == event::CardSetting) {
        send(event::GameStart, {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
    } else if (name == event::GameStart || name == event::Betting) {
        const int actor = seat_number(p, "PlayerIndex");
        if (actor == -99) {
            if (name == event::Betting)
                m_state.commit.clear();
            m_state.actions = 0;
        } else {
            m_state.commit[actor] = number(p, "user_betchip");
            ++m_state.actions;
            if (text(p, "playerbet") == "FOLD")
                m_state.folded.insert(actor);
            if (m_state.plan == HandPlan::StopAtTheFlopBet && !m_state.preflop)
                return Step::Finished;
        }
        m_state.stack = chips_by_seat(p, "UserMoney");
        m_state.top = number(p, "TopMoney");
        const bool my_turn = seat_number(p, "Index") == m_seat;
        if (my_turn && m_state.plan == HandPlan::DropOnTheFlop && m_state.board == 3 && actor == -99) {
            m_client.reset(); // gone without a word, as a lost connection is
            return Step::Finished;
        }
        if (my_turn)
            take_turn();
    } else if (name == event::RoundEnd) {
        if (text(p, "playerbet") == "FOLD")
            m_state.folded.insert(seat_number(p, "PlayerIndex"));
        if (text(p, "EndType") == "AllinEnd") {
            // The client asks for its hand's rank before each street of the run-out's animation.
            if (!m_state.folded.contains(m_seat)) {
                const int asks = m_state.board == 0 ? 4 : m_state.board == 3 ? 3 : 2;
                for (int ask = 0; ask < asks; ++ask)
                    send(event::RankView, {{"RoomID", m_room_id},
                                           {"RoundState", text(p, "RoundState")},
                                           {"Index", seat_text()}});
            }
            end_hand();
        } else {
            m_state.preflop = false;
            m_state.board = p.value("c_card", Json::array()).size();
            m_state.commit.clear();
            m_state.top = 0;
            m_state.actions = 0;
            send(event::RoundStart,
                 {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
            // A snapshot mid-hand, as a reloading table scene asks for one: it must keep others' cards
            // hidden.
            send(event::PlayerList, {{"RoomID", m_room_id}, {"Index", seat_text()}});
        }
    } else if (name == event::GameEnd || name == event::FoldEnd) {
        end_hand();
    } else if (name == event::RoomTableClear) {
        send(event::RebuyCheck, {{"Name", m_account.name}});
    } else if (name == event::RebuyCheck) {
        if (m_hand + 1 >= static_cast<int>(plans.size()))
            return Step::Finished;
        send_ready();
    }
    return Step::Continue;
}

void TablePlayer::end_hand() {
    send(event::RoomTableClear, {{"RoomID", m_room_id}});
}

void TablePlayer::take_turn() {
    const Chips bb = m_state.big_blind;
    const Chips mine = m_state.commit.contains(m_seat) ? m_state.commit.at(m_seat) : 0;
    const Chips behind = m_state.stack.contains(m_seat) ? m_state.stack.at(m_seat) : 0;
    const bool owes = m_state.top > mine;
    const bool opens = m_state.actions == 0;
    std::string word = owes ? "CALL" : "CHECK";
    Chips amount = owes ? m_state.top : mine;
    auto raise_to = [&](const char* raise_word, Chips total) {
        word = raise_word;
        amount = total;
    };
    switch (m_state.plan) {
    case HandPlan::RaiseToShowdown:
    case HandPlan::StopAtTheFlopBet:
        if (opens && m_state.preflop)
            raise_to("RAISE", 3 * bb);
        else if (opens && m_state.board == 3)
            raise_to("BET", bb);
        break;
    case HandPlan::FoldToARaise:
        if (opens)
            raise_to("RAISE", 4 * bb);
        else
            raise_to("FOLD", 0);
        break;
    case HandPlan::FoldOnTheFlop:
        if (m_state.board == 3 && opens)
            raise_to("BET", 2 * bb);
        else if (m_state.board == 3 && m_state.actions == 1)
            raise_to("FOLD", 0);
        break;
    case HandPlan::EveryoneAllIn:
        raise_to("ALLIN", mine + behind);
        break;
    case HandPlan::DropOnTheFlop:
        break;
    }
    send(event::Betting, {{"RoomID", m_room_id},
                          {"Money", std::to_string(behind)},
                          {"AccountID", m_account_id},
                          {"Index", seat_text()},
                          {"BettingType", word},
                          {"BettingMoney", std::to_string(amount)}});
}

} // namespace holdem::e2e
