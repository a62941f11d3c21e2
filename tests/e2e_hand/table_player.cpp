#include "tests/e2e_hand/table_player.h"

#include "common/version.h"
#include "tests/e2e_hand/members.h"

namespace holdem::e2e {

using server::testing::Event;

std::optional<std::string> TablePlayer::enter(std::uint16_t web_port, std::uint16_t realtime_port) {
    const auto answer = server::testing::http_post(
        web_port, "Login/AppLogin.php", {{"email", m_account.email}, {"password", m_account.password}});
    const Json login = answer.json().value("app_login", Json::object());
    if (login.value("retCode", 0) != 1)
        return "sign-in refused: " + answer.body;
    m_account_id = login.value("Holdem_Account_ID", "");
    m_token = login.value("Token", "");
    if (!m_client->connect(realtime_port))
        return "no realtime connection";
    if (const auto hello = m_client->next_named("Redis_CONNECT"); !hello)
        return "no \"Redis_CONNECT\"";
    emit("VersionCheck", {{"Version", std::string(client_version())}});
    const auto version = m_client->next_named("VersionCheck");
    if (!version || version->payload.value("Version", false) != true)
        return "version refused";
    emit("USER_CONNECT", {{"AccountID", m_account_id}, {"Name", m_account.name}, {"Token", m_token}});
    const auto bound = m_client->next_named("USER_CONNECT");
    if (!bound || bound->payload.value("RetCode", 0) != 1)
        return "announcement not answered";
    return std::nullopt;
}

std::optional<Chips> TablePlayer::money() {
    if (!m_client)
        return std::nullopt;
    emit("Money Check", {{"Name", m_account.name}, {"AccountID", m_account_id}});
    const auto answer = m_client->next_named("Money Check");
    if (!answer)
        return std::nullopt;
    return number(answer->payload, "Money");
}

std::optional<std::string> TablePlayer::join(const Table& table, Chips requested_stack) {
    emit("Join OR Creat", {{"AccountID", m_account_id},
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
    const auto answer = m_client->next_named("Join OR Creat");
    if (!answer || !answer->payload.contains("Room_Index"))
        return "not seated: " + (answer ? answer->payload.dump() : std::string("no answer"));
    m_room_id = text(answer->payload, "Room_ID");
    m_seat = seat_number(answer->payload, "Room_Index");
    m_joined_stack = number(answer->payload, "User_Chips");
    return std::nullopt;
}

void TablePlayer::exit_room() {
    emit("Room Exit", {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
}

void TablePlayer::emit(const std::string& name, Json payload) {
    if (m_client)
        m_client->emit(name, payload);
}

void TablePlayer::play(const std::vector<HandPlan>& plans, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    emit("PlayerList", {{"RoomID", m_room_id}, {"Index", seat_text()}});
    emit("Ready", {{"RoomID", m_room_id},
                   {"Name", m_account.name},
                   {"Index", seat_text()},
                   {"Participation", "Participation"}});
    while (std::chrono::steady_clock::now() < deadline) {
        const auto event = m_client->next_event();
        if (!event) {
            m_errors.push_back("the connection closed or went quiet in hand " + std::to_string(m_hand));
            return;
        }
        m_received.push_back({event->name, event->payload});
        if (on_event(*event, plans) == Step::Finished)
            return;
    }
    m_errors.push_back("the planned hands did not end in time (hand " + std::to_string(m_hand) + ")");
}

TablePlayer::Step TablePlayer::on_event(const Event& event, const std::vector<HandPlan>& plans) {
    const Json& p = event.payload;
    const std::string& name = event.name;
    if (name == "All Ready") {
        ++m_hand;
        if (m_hand >= static_cast<int>(plans.size())) {
            m_errors.push_back("a hand started that was not planned");
            return Step::Finished;
        }
        m_state = HandState{};
        m_state.plan = plans[static_cast<std::size_t>(m_hand)];
        emit("Set Blind", {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == "Set Blind") {
        m_state.big_blind = number(p, "BlindMoney");
        m_state.top = m_state.big_blind;
        m_state.stack = chips_by_seat(p, "UserMoney");
        m_state.commit[seat_number(p, "SBlind")] = m_state.big_blind / 2;
        m_state.commit[seat_number(p, "BBlind")] = m_state.big_blind;
        for (const auto& posted : p.value("PBlind", Json::array()))
            m_state.commit[posted.get<int>()] = m_state.big_blind;
        emit("CardSetting", {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == "CardSetting") {
        emit("GameStart", {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
    } else if (name == "GameStart" || name == "Betting") {
        const int actor = seat_number(p, "PlayerIndex");
        if (actor == -99) {
            if (name == "Betting")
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
    } else if (name == "RoundEnd") {
        if (text(p, "playerbet") == "FOLD")
            m_state.folded.insert(seat_number(p, "PlayerIndex"));
        if (text(p, "EndType") == "AllinEnd") {
            // The client asks for its hand's rank before each street of the run-out's animation.
            if (!m_state.folded.contains(m_seat)) {
                const int asks = m_state.board == 0 ? 4 : m_state.board == 3 ? 3 : 2;
                for (int ask = 0; ask < asks; ++ask)
                    emit("RankView", {{"RoomID", m_room_id},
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
            emit("RoundStart", {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
            // A snapshot mid-hand, as a reloading table scene asks for one: it must keep others' cards
            // hidden.
            emit("PlayerList", {{"RoomID", m_room_id}, {"Index", seat_text()}});
        }
    } else if (name == "GameEnd" || name == "FoldEnd") {
        end_hand();
    } else if (name == "RoomTableClear") {
        emit("RebuyCheck", {{"Name", m_account.name}});
    } else if (name == "RebuyCheck") {
        if (m_hand + 1 >= static_cast<int>(plans.size()))
            return Step::Finished;
        emit("Ready", {{"RoomID", m_room_id},
                       {"Name", m_account.name},
                       {"Index", seat_text()},
                       {"Participation", "Participation"}});
    }
    return Step::Continue;
}

void TablePlayer::end_hand() {
    emit("RoomTableClear", {{"RoomID", m_room_id}});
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
    emit("Betting", {{"RoomID", m_room_id},
                     {"Money", std::to_string(behind)},
                     {"AccountID", m_account_id},
                     {"Index", seat_text()},
                     {"BettingType", word},
                     {"BettingMoney", std::to_string(amount)}});
}

} // namespace holdem::e2e
