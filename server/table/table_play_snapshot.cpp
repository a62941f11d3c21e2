#include "server/table/table_events.h"
#include "server/table/table_play.h"

// What the table tells about its seats as well as the hand: player entries, every seat's money,
// and the "RoomSetting" snapshot a client rebuilds its table from.

namespace holdem::server::table {

using namespace engine;

Json TablePlay::players_all_money() const {
    Json money = Json::object();
    for (const auto& [seat, s] : m_seats)
        money[seat_key(seat)] = dealt_in(seat) ? m_hand->stack(seat) : s.stack;
    return money;
}

Json TablePlay::player_entry(int seat, const Seat& s) const {
    return Json{{"Index", seat},
                {"Member", static_cast<int>(m_seats.size())},
                {"Name", s.player.name},
                {"Chip", stack_of(seat).value_or(0)},
                {"CharacterNumber", s.player.character},
                {"Participation", participation_name(s.participation)},
                {"State", dealt_in(seat) && !m_hand->folded(seat) ? "Playing" : "Idle"}};
}

Json TablePlay::room_setting(int receiver) const {
    Json state = Json::object();
    Json action = Json::object();
    for (const auto& [seat, s] : m_seats) {
        // A folded seat is still in the hand ("UserAction" "FOLD" tells the fold); "Idle" is only
        // a seat not dealt in, which a client offers the big blind.
        if (!m_hand)
            state[seat_key(seat)] = "Wait";
        else
            state[seat_key(seat)] = dealt_in(seat) ? "Playing" : "Idle";
        action[seat_key(seat)] = s.last_action.empty() ? "Idle" : s.last_action;
    }
    if (!state.contains(seat_key(receiver)))
        state[seat_key(receiver)] = "Idle"; // a watcher is named too

    Json snapshot;
    if (!m_hand || m_stage == Stage::Waiting) {
        snapshot["RoomState"] = "Stay";
    } else if (m_stage == Stage::AllReady || m_stage == Stage::Dealing) {
        snapshot["RoomState"] = "AllReady";
    } else {
        snapshot["RoomState"] = street_name(m_hand->street());
    }
    snapshot["UserState"] = state;
    if (m_hand) {
        snapshot["CommunityCard"] = card_names(m_hand->board());
        Json bets = Json::object();
        for (const HandSeat& h : m_hand->setup().seats)
            bets[seat_key(h.seat)] = m_hand->street_commit(h.seat);
        snapshot["UserBettingMoney"] = bets;
        snapshot["TotalMoney"] = m_hand->pot_total();
        snapshot["RoundTopMoney"] = m_hand->top();
    }
    snapshot["UserAction"] = action;
    const bool timer = m_hand && m_stage == Stage::Betting && m_hand->to_act();
    snapshot["Timer_State"] = timer;
    if (timer) {
        snapshot["StartIndex"] = *m_hand->to_act();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_turn_started);
        snapshot["Timer_Time"] = static_cast<double>(elapsed.count()) / 100.0;
    }
    snapshot["RoomBlind"] = Json{{"DB", m_hand ? m_hand->setup().dealer : -1}};
    // Ours: the receiver's own stack and, while it holds cards, its cards.
    snapshot["User_Chips"] = stack_of(receiver).value_or(0);
    if (dealt_in(receiver) && !m_hand->folded(receiver)) {
        const auto hole = *m_hand->hole_cards(receiver);
        snapshot["LCard"] = hole[0].server_name();
        snapshot["RCard"] = hole[1].server_name();
    }
    return snapshot;
}

} // namespace holdem::server::table
