#include "server/table/table_play.h"

#include "common/emoticons.h"
#include "common/json_text.h"
#include "common/log.h"
#include "server/engine/betting_request.h"
#include "server/table/bots/bot_player.h"
#include "server/table/table_events.h"

#include <algorithm>
#include <array>

// Seating and the clients' table packets. The hand flow and the bots are in table_play_flow.cpp.

namespace holdem::server::table {

using namespace engine;

std::string_view participation_name(Participation participation) {
    switch (participation) {
    case Participation::Participation:
        return "Participation";
    case Participation::SitOut:
        return "SitOut";
    case Participation::Booking:
        return "Booking";
    }
    return "";
}

TablePlay::TablePlay(RoomHost& host, TableSettings settings, RandomSource& shuffle, RandomSource& bot_random,
                     TableServices services)
    : m_host(host), m_settings(settings), m_shuffle(shuffle), m_bot_random(bot_random),
      m_services(std::move(services)) {
    m_now = m_host.now();
}

bool TablePlay::is_bot(int seat) const {
    const auto it = m_seats.find(seat);
    return it != m_seats.end() && it->second.bot;
}

bool TablePlay::dealt_in(int seat) const {
    // The seat's present occupant holds cards: a player seated mid-hand in a seat whose earlier
    // occupant left is not in the hand.
    const auto it = m_seats.find(seat);
    return m_hand && it != m_seats.end() && it->second.in_hand;
}

// --- seats -------------------------------------------------------------------------------

void TablePlay::seat_player(const SeatedPlayer& player) {
    m_now = m_host.now();
    if (is_bot(player.seat))
        unseat_player(player.seat); // a person takes the bot's seat
    Seat seat;
    seat.player = player;
    seat.bot = player.account_id.starts_with(bots::bot_account_prefix);
    seat.stack = player.stack;
    seat.waiting_for_big_blind = m_hand.has_value();
    seat.ready = seat.bot;
    const auto [it, inserted] = m_seats.insert_or_assign(player.seat, std::move(seat));
    if (!it->second.bot)
        m_host.journal_stack(player.seat, player.stack);
    m_host.send_to_table_except(player.seat, "PlayerList", player_entry(player.seat, it->second));
    if (!it->second.bot)
        fill_bots();
}

std::int64_t TablePlay::unseat_player(int seat) {
    m_now = m_host.now();
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return 0;
    Chips stack = it->second.stack;
    if (dealt_in(seat)) {
        const std::optional<int> was_to_act = m_hand->to_act();
        const bool was_live = !m_hand->folded(seat);
        if (m_hand->phase() != Phase::Complete)
            m_hand->fold_out_of_turn(seat);
        stack = m_hand->stack(seat);
        m_seats.erase(it);
        if (was_live && m_hand->phase() == Phase::Complete) {
            finish_hand(seat, "FOLD", seat);
        } else {
            Json event{{"Index", seat}};
            m_host.send_to_table("DisConnect", event);
            if (was_live && m_stage == Stage::Betting && m_hand->to_act() != was_to_act) {
                if (m_hand->phase() != Phase::Betting) {
                    after_change(seat, "FOLD");
                } else {
                    // The leaver's view is gone: announce the next turn as a street's opening does.
                    Json turn = betting_event(*m_hand, -99, "", *m_hand->to_act());
                    turn["user_betchip"] = m_hand->top();
                    m_host.send_to_table("Betting", turn);
                    start_turn();
                }
            }
        }
    } else {
        m_seats.erase(it);
        m_host.send_to_table("DisConnect", Json{{"Index", seat}});
    }
    fill_bots();
    return stack;
}

void TablePlay::socket_changed(int seat, SocketState state) {
    m_now = m_host.now();
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return;
    it->second.connected = state == SocketState::Connected;
    if (state == SocketState::Connected) {
        // Resynchronise before anything else reaches the rebound socket.
        on_player_list(seat);
        return;
    }
    if (m_stage == Stage::Betting && m_hand && m_hand->to_act() == seat)
        act(seat, Action{ActionKind::Fold}, true);
}

std::optional<std::int64_t> TablePlay::stack_of(int seat) const {
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return std::nullopt;
    if (dealt_in(seat))
        return m_hand->stack(seat);
    return it->second.stack;
}

std::vector<std::pair<int, std::int64_t>> TablePlay::close_room() {
    std::vector<std::pair<int, std::int64_t>> stacks;
    for (const auto& [seat, s] : m_seats) {
        if (s.bot)
            continue;
        Chips stack = s.stack;
        if (m_hand && m_hand->phase() != Phase::Complete && dealt_in(seat))
            for (const HandSeat& h : m_hand->setup().seats)
                if (h.seat == seat)
                    stack = h.stack; // the hand is void: every committed chip goes back
        stacks.emplace_back(seat, stack);
    }
    m_hand.reset();
    m_seats.clear();
    m_stage = Stage::Waiting;
    return stacks;
}

// --- packets -----------------------------------------------------------------------------

void TablePlay::handle_table_event(int seat, std::string_view event, const Json& payload) {
    m_now = m_host.now();
    if (!m_seats.contains(seat))
        return;
    if (event == "Ready")
        on_ready(seat);
    else if (event == "Set Blind" || event == "GameStart" || event == "RoundStart")
        on_handshake(seat, event);
    else if (event == "CardSetting")
        on_card_setting(seat);
    else if (event == "Betting")
        on_betting(seat, payload);
    else if (event == "RankView")
        on_rank_view(seat);
    else if (event == "PlayerList")
        on_player_list(seat);
    else if (event == "Change_ParticipationType")
        on_participation(seat, payload);
    else if (event == "BigBlindRequest")
        on_big_blind_request(seat, payload);
    else if (event == "RebuyCheck")
        on_rebuy_check(seat);
    else if (event == "RebuyComplete")
        on_rebuy_complete(seat, payload);
    else if (event == "ACTION")
        on_action_relay(seat, payload);
    else if (event == "EMOTICON" || event == "SPEECH")
        on_emoticon(seat, event, payload);
    else if (event == "RoomTableClear")
        m_host.send_to_seat(seat, "RoomTableClear",
                            Json{{"Result", true},
                                 {"BuyIn", m_host.settings().buy_in},
                                 {"Blind", m_host.settings().big_blind}});
    else if (event == "IsChangeRoom")
        m_host.send_to_seat(seat, "IsChangeRoom",
                            Json{{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}});
    else if (event == "IsTournamentEnd")
        m_host.send_to_seat(seat, "IsTournamentEnd", Json{{"IsEnd", false}});
    else if (event == "Move_Room")
        m_host.move_to_another_room(seat, json_long(payload, "Money"));
    // "TimerOFF", "BETTNIG TIMER OFF" and "Blind Pay" need no answer.
}

void TablePlay::on_ready(int seat) {
    Seat& s = m_seats.at(seat);
    s.ready = true;
    if (!m_first_ready)
        m_first_ready = m_now;
    try_start_hand();
}

void TablePlay::on_handshake(int seat, std::string_view event) {
    const bool expected = (event == "Set Blind" && m_stage == Stage::AllReady) ||
                          (event == "GameStart" && m_stage == Stage::Dealing) ||
                          (event == "RoundStart" && m_stage == Stage::StreetEnd);
    if (!expected)
        return;
    m_asked.insert(seat);
    const std::set<int> waiting = waiting_clients(m_stage == Stage::StreetEnd);
    if (!std::includes(m_asked.begin(), m_asked.end(), waiting.begin(), waiting.end()))
        return;
    if (m_stage == Stage::AllReady)
        send_set_blind();
    else if (m_stage == Stage::Dealing)
        send_game_start();
    else
        begin_street_betting();
}

void TablePlay::on_card_setting(int seat) {
    const Hand* hand = m_hand ? &*m_hand : nullptr;
    m_host.send_to_seat(seat, "CardSetting",
                        card_setting_answer(hand, dealt_in(seat) && !m_hand->folded(seat), seat));
}

void TablePlay::on_betting(int seat, const Json& payload) {
    if (m_stage != Stage::Betting || !m_hand || m_hand->to_act() != seat)
        return;
    const std::string word = json_text(payload, "BettingType");
    const auto mapped =
        map_betting_request(*m_hand, seat, BettingRequest{word, json_long(payload, "BettingMoney")});
    if (const auto* error = std::get_if<ActionError>(&mapped)) {
        log_warning("table: refused \"" + word + "\" from seat " + seat_key(seat) + ": " +
                    std::string(error_name(*error)));
        // The turn stays: a fresh snapshot restarts the client's panel with the running clock.
        m_host.send_to_seat(seat, "RoomSetting", room_setting(seat));
        return;
    }
    act(seat, std::get<Action>(mapped), false);
}

void TablePlay::on_rank_view(int seat) {
    // Only the all-in run-out asks: the k-th ask is the board shown before it plus k - 1 streets.
    const Hand* hand = m_hand ? &*m_hand : (m_last_hand ? &*m_last_hand : nullptr);
    if (!hand || !hand->dealt_in(seat) || hand->folded(seat))
        return;
    const auto it = m_seats.find(seat);
    std::vector<std::size_t> sizes{m_board_before_run_out};
    for (std::size_t size : {std::size_t{3}, std::size_t{4}, std::size_t{5}})
        if (size > m_board_before_run_out)
            sizes.push_back(size);
    const int k = it->second.run_out_rank_views++;
    const std::size_t shown =
        std::min(hand->board().size(), sizes[std::min<std::size_t>(k, sizes.size() - 1)]);
    m_host.send_to_seat(seat, "RankView", rank_view(*hand, seat, shown));
}

void TablePlay::on_player_list(int seat) {
    int members = static_cast<int>(m_seats.size());
    for (const auto& [other, s] : m_seats) {
        Json entry = player_entry(other, s);
        entry["Member"] = members;
        m_host.send_to_seat(seat, "PlayerList", entry);
    }
    m_host.send_to_seat(seat, "PlayerList", Json{{"END", true}});
    m_host.send_to_seat(seat, "RoomSetting", room_setting(seat));
}

void TablePlay::on_participation(int seat, const Json& payload) {
    Seat& s = m_seats.at(seat);
    const std::string wanted = json_text(payload, "Participation");
    if (wanted == "Participation")
        s.participation = Participation::Participation;
    else if (wanted == "SitOut")
        s.participation = Participation::SitOut;
    else if (wanted == "Booking")
        s.participation = Participation::Booking;
    else if (wanted == "Watching") {
        // Standing up to watch frees the seat; the registry pays the stack back.
        m_host.send_to_table("Change_ParticipationType", Json{{"Index", m_host.settings().max_member},
                                                              {"ParticipationType", "Watching"},
                                                              {"Name", s.player.name},
                                                              {"Money", s.stack},
                                                              {"PrevIndex", seat}});
        m_host.leave_seat(seat);
        return;
    } else
        return;
    m_host.send_to_table("Change_ParticipationType",
                         Json{{"Index", seat},
                              {"ParticipationType", participation_name(s.participation)},
                              {"Name", s.player.name},
                              {"Money", stack_of(seat).value_or(0)},
                              {"PrevIndex", seat}});
    try_start_hand();
}

void TablePlay::on_big_blind_request(int seat, const Json& payload) {
    Seat& s = m_seats.at(seat);
    s.wants_big_blind = json_text(payload, "Request") == "T";
    m_host.send_to_seat(seat, "BigBlindRequest", Json{{"Request", s.wants_big_blind}});
}

void TablePlay::on_rebuy_check(int seat) {
    Seat& s = m_seats.at(seat);
    const Chips money =
        m_services.account_money ? m_services.account_money(s.player.account_id).value_or(0) : 0;
    const bool enable = m_settings.rules.rebuys && money >= m_host.settings().buy_in;
    s.rebuy_offered = enable;
    m_host.send_to_seat(seat, "RebuyCheck", Json{{"Money", money}, {"Enable", enable}});
}

void TablePlay::on_rebuy_complete(int seat, const Json& payload) {
    Seat& s = m_seats.at(seat);
    if (!s.rebuy_offered || (dealt_in(seat) && m_hand->phase() != Phase::Complete))
        return;
    s.rebuy_offered = false;
    const Chips buy_in = m_host.settings().buy_in;
    const Chips target = std::clamp<Chips>(json_long(payload, "Money"), buy_in, 4 * buy_in);
    if (target > s.stack)
        s.stack += m_host.take_from_account(seat, target - s.stack);
    m_host.journal_stack(seat, s.stack);
    m_host.send_to_seat(seat, "RebuyComplete", Json{{"Index", seat}, {"Money", s.stack}});
}

void TablePlay::on_action_relay(int seat, const Json& payload) {
    static constexpr std::array<std::string_view, 10> known{"FOLD",  "CHECK",    "CALL", "BET", "RAISE",
                                                            "ALLIN", "Thinking", "0",    "1",   "2"};
    const std::string action = json_text(payload, "ActionName");
    if (std::find(known.begin(), known.end(), action) == known.end())
        return;
    // The seat is the sender's own: a client never names whom the notice is about.
    m_host.send_to_table_except(seat, "ACTION", Json{{"Index", seat}, {"Action", action}});
}

void TablePlay::on_emoticon(int seat, std::string_view event, const Json& payload) {
    if (m_seats.at(seat).bot)
        return;
    if (event == "EMOTICON") {
        const std::string name = json_text(payload, "EmoticonName");
        if (is_emoticon_name(name))
            m_host.send_to_table("EMOTICON", Json{{"Index", seat}, {"EmoticonName", name}});
        return;
    }
    const std::string phrase = json_text(payload, "Speeching");
    if (is_speech_phrase(phrase))
        m_host.send_to_table("SPEECH", Json{{"Index", seat}, {"Speeching", phrase}});
}

std::map<int, SeatedPlayer> TablePlay::players() const {
    std::map<int, SeatedPlayer> players;
    for (const auto& [seat, s] : m_seats)
        players[seat] = s.player;
    return players;
}

} // namespace holdem::server::table
