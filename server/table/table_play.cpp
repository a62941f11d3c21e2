#include "server/table/table_play.h"

#include "common/emoticons.h"
#include "common/json_text.h"
#include "common/log.h"
#include "server/engine/betting_request.h"
#include "server/engine/positions.h"
#include "server/table/bots/bot_player.h"

#include <algorithm>

namespace holdem::server::table {

using namespace engine;

namespace {

using namespace std::chrono_literals;

std::string key(int seat) {
    return std::to_string(seat);
}

Json card_names(const std::vector<Card>& cards) {
    Json names = Json::array();
    for (Card card : cards)
        names.push_back(card.server_name());
    return names;
}

// The street whose board cards the client shows for a board of `cards` cards.
std::string_view street_for_board(std::size_t cards) {
    switch (cards) {
    case 0:
        return street_name(Street::PreFlop);
    case 3:
        return street_name(Street::Flop);
    case 4:
        return street_name(Street::Turn);
    default:
        return street_name(Street::River);
    }
}

constexpr std::string_view bot_account_prefix = "bot:";

} // namespace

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
    seat.bot = player.account_id.starts_with(bot_account_prefix);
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
                    Json turn = betting_event(-99, "", *m_hand->to_act());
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
    Json answer{{"IsPlay", dealt_in(seat) && !m_hand->folded(seat)}};
    if (m_hand) {
        answer["List"] = m_hand->dealing_order();
        if (const auto hole = m_hand->hole_cards(seat)) {
            answer["LCard"] = (*hole)[0].server_name();
            answer["RCard"] = (*hole)[1].server_name();
        }
    }
    m_host.send_to_seat(seat, "CardSetting", answer);
}

void TablePlay::on_betting(int seat, const Json& payload) {
    if (m_stage != Stage::Betting || !m_hand || m_hand->to_act() != seat)
        return;
    const std::string word = json_text(payload, "BettingType");
    const auto mapped =
        map_betting_request(*m_hand, seat, BettingRequest{word, json_long(payload, "BettingMoney")});
    if (const auto* error = std::get_if<ActionError>(&mapped)) {
        log_warning("table: refused \"" + word + "\" from seat " + key(seat) + ": " +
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
    m_host.send_to_seat(seat, "RankView", rank_view_of(*hand, seat, shown));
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

// --- hand flow ---------------------------------------------------------------------------

std::set<int> TablePlay::waiting_clients(bool live_only) const {
    std::set<int> seats;
    if (!m_hand)
        return seats;
    for (const auto& [seat, s] : m_seats)
        if (!s.bot && s.connected && dealt_in(seat) && (!live_only || !m_hand->folded(seat)))
            seats.insert(seat);
    return seats;
}

void TablePlay::try_start_hand() {
    if (m_hand || m_now < m_next_hand_at)
        return;
    const RoomSettings& room = m_host.settings();
    const Chips ante = room.ante ? room.big_blind / m_settings.rules.ante_per_big_blinds_divisor : 0;
    std::vector<int> candidates;
    bool anyone_unready = false;
    bool a_person = false;
    for (const auto& [seat, s] : m_seats) {
        if (s.participation != Participation::Participation || !s.connected)
            continue;
        if (m_settings.rules.deal_only_covered_seats && s.stack < room.big_blind + ante)
            continue;
        if (!s.ready) {
            anyone_unready = true;
            continue;
        }
        candidates.push_back(seat);
        a_person = a_person || !s.bot;
    }
    if (candidates.size() < 2 || !a_person)
        return;
    const bool waited_enough = m_first_ready && m_now >= *m_first_ready + m_settings.timing.ready_bound;
    if (anyone_unready && !waited_enough)
        return;
    deal_hand_to(candidates, ante);
}

void TablePlay::deal_hand_to(const std::vector<int>& candidates, Chips ante) {
    const RoomSettings& room = m_host.settings();
    // Seats that sat down during the last hand join now only if they post a big blind.
    std::vector<int> active;
    std::vector<int> posting;
    for (int seat : candidates) {
        const Seat& s = m_seats.at(seat);
        if (!s.waiting_for_big_blind)
            active.push_back(seat);
        else if (s.wants_big_blind)
            posting.push_back(seat);
    }
    if (active.size() < 2) {
        active = candidates;
        posting.clear();
    }
    const Positions positions = next_positions(active, m_previous_dealer);
    HandSetup setup;
    std::vector<int> dealt = active;
    dealt.insert(dealt.end(), posting.begin(), posting.end());
    std::sort(dealt.begin(), dealt.end());
    for (int seat : dealt)
        setup.seats.push_back(HandSeat{seat, m_seats.at(seat).stack});
    setup.dealer = positions.dealer;
    setup.small_blind = positions.small_blind;
    setup.big_blind = positions.big_blind;
    setup.posted = posting;
    setup.big_blind_amount = room.big_blind;
    setup.small_blind_amount = room.big_blind / 2;
    setup.ante = ante;
    m_previous_dealer = positions.dealer;
    m_hand.emplace(std::move(setup), Deck::shuffled(m_shuffle));
    m_last_hand.reset();
    for (auto& [seat, s] : m_seats) {
        s.ready = s.bot;
        s.in_hand = m_hand->dealt_in(seat);
        s.last_action = s.in_hand ? "" : "Idle";
        s.run_out_rank_views = 0;
    }
    m_first_ready.reset();
    m_stage = Stage::AllReady;
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table("All Ready", Json::object());
    if (waiting_clients(false).empty())
        send_set_blind();
}

void TablePlay::send_set_blind() {
    const HandSetup& setup = m_hand->setup();
    if (setup.ante > 0)
        m_host.send_to_table("SetAnte", Json::object());
    Json event{{"UserMoney", user_money()},
               {"Dealer", setup.dealer},
               {"BBlind", setup.big_blind},
               {"SBlind", setup.small_blind},
               {"BlindMoney", setup.big_blind_amount},
               {"PBlind", setup.posted},
               {"Blind", key(static_cast<int>(setup.small_blind_amount)) + "/" +
                             key(static_cast<int>(setup.big_blind_amount))}};
    for (const PostRecord& post : m_hand->posts())
        if (auto it = m_seats.find(post.seat); it != m_seats.end() && post.kind != PostKind::Ante)
            it->second.last_action = post.kind == PostKind::SmallBlind ? "SB"
                                     : post.kind == PostKind::BigBlind ? "BB"
                                                                       : "PB";
    m_stage = Stage::Dealing;
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table("Set Blind", event);
    if (waiting_clients(false).empty())
        send_game_start();
}

void TablePlay::send_game_start() {
    Json event = betting_event(-99, "", m_hand->to_act().value_or(-1));
    event["user_betchip"] = m_hand->setup().big_blind_amount;
    event["TopMoney"] = m_hand->top();
    m_stage = Stage::Betting;
    m_host.send_to_table("GameStart", event);
    send_rank_views();
    if (m_hand->phase() != Phase::Betting) {
        close_street(-99, "");
        return;
    }
    start_turn();
}

void TablePlay::start_turn() {
    m_turn_started = m_now;
    const int seat = *m_hand->to_act();
    const Seat& s = m_seats.at(seat);
    if (!s.bot && !s.connected)
        act(seat, Action{ActionKind::Fold}, true); // a dropped player is folded when the turn comes
}

void TablePlay::act(int seat, Action action, bool forced_fold) {
    if (m_hand->apply(seat, action))
        return;
    const std::string word(action_word(m_hand->records().back().kind));
    m_seats.at(seat).last_action = word;
    if (forced_fold)
        m_host.send_to_table("ACTION", Json{{"Index", seat}, {"Action", "FOLD"}});
    after_change(seat, word);
}

void TablePlay::after_change(int actor, std::string_view word) {
    switch (m_hand->phase()) {
    case Phase::Betting:
        m_host.send_to_table("Betting", betting_event(actor, word, *m_hand->to_act()));
        start_turn();
        return;
    case Phase::StreetComplete:
        close_street(actor, word);
        return;
    case Phase::Complete:
        finish_hand(actor, word, std::nullopt);
        return;
    }
}

void TablePlay::close_street(int actor, std::string_view word) {
    // The actor's amounts before the street's bets are swept.
    const Chips actor_commit = m_hand->street_commit(actor);
    const Chips actor_stack = m_hand->stack(actor);
    Json event{{"playerbet", word},
               {"PlayerIndex", actor},
               {"PlayerChip", actor_stack},
               {"PrevePlayerChip", actor_stack},
               {"user_betchip", actor_commit}};
    if (m_hand->betting_closed()) {
        // Nobody can bet any more: the whole board and the settlement travel in this one event.
        m_board_before_run_out = m_hand->board().size();
        while (m_hand->phase() != Phase::Complete)
            m_hand->deal_next_street();
        const std::string_view shown = street_for_board(m_board_before_run_out);
        event["EndType"] = "AllinEnd";
        event["TableChip"] = m_hand->pot_total();
        event["RoomState"] = shown;
        event["RoundState"] = shown;
        event["c_card"] = card_names(m_hand->board());
        add_settlement(event);
        m_host.send_to_table("RoundEnd", event);
        finish_hand(actor, word, std::nullopt, EndAnnounced::Yes);
        return;
    }
    m_hand->deal_next_street();
    const std::string_view next = street_name(m_hand->street());
    event["TableChip"] = m_hand->pot_total();
    event["RoomState"] = next;
    event["RoundState"] = next;
    event["c_card"] = card_names(m_hand->board());
    m_stage = Stage::StreetEnd;
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table("RoundEnd", event);
    if (waiting_clients(true).empty())
        begin_street_betting();
}

void TablePlay::begin_street_betting() {
    if (m_hand->phase() == Phase::StreetComplete) {
        close_street(-99, "");
        return;
    }
    if (m_hand->phase() != Phase::Betting)
        return;
    Json event = betting_event(-99, "", *m_hand->to_act());
    event["user_betchip"] = 0;
    event["TopMoney"] = 0;
    m_stage = Stage::Betting;
    m_host.send_to_table("Betting", event);
    send_rank_views();
    start_turn();
}

void TablePlay::finish_hand(int actor, std::string_view word, std::optional<int> leaver,
                            EndAnnounced announced) {
    const HandResult& result = m_hand->result();
    const int winner = result.winners.front();
    Chips winner_received = 0;
    for (const auto& [seat, amount] : result.received)
        if (seat == winner)
            winner_received = amount;
    if (announced == EndAnnounced::No) {
        const Chips actor_commit = m_hand->records().empty() ? 0 : m_hand->records().back().street_commit;
        const Chips actor_stack = m_hand->records().empty() ? 0 : m_hand->records().back().stack_after;
        if (leaver) {
            Json event{{"Index", *leaver},
                       {"WinnerIndex", winner},
                       {"TotalMoney", winner_received},
                       {"PlayersAllMoney", players_all_money()}};
            m_host.send_to_table("DisConnect", event);
        } else if (result.end == EndKind::FoldWin) {
            Json mpsp = Json::object();
            for (const auto& [seat, amount] : result.received)
                mpsp[key(seat)] = amount;
            Json event{{"PlayerIndex", actor},
                       {"playerbet", word},
                       {"user_betchip", actor_commit},
                       {"PrevePlayerChip", actor_stack},
                       {"TableChip", winner_received},
                       {"WinnerIndex", winner},
                       {"MPSP_Data", mpsp},
                       {"PlayersAllMoney", players_all_money()}};
            m_host.send_to_table("FoldEnd", event);
        } else {
            Json event{{"PlayerIndex", actor},
                       {"playerbet", word},
                       {"user_betchip", actor_commit},
                       {"PrevePlayerChip", actor_stack},
                       {"TableChip", m_hand->pot_total()}};
            add_settlement(event);
            m_host.send_to_table("GameEnd", event);
        }
    }

    for (auto& [seat, s] : m_seats) {
        if (dealt_in(seat)) {
            s.stack = m_hand->stack(seat);
            if (!s.bot) {
                m_host.journal_stack(seat, s.stack);
                const bool won =
                    std::find(result.winners.begin(), result.winners.end(), seat) != result.winners.end();
                m_host.record_result(seat, won);
            }
        }
        s.in_hand = false;
        s.waiting_for_big_blind = false;
        s.wants_big_blind = false;
        s.ready = s.bot;
    }
    if (m_services.hand_finished)
        m_services.hand_finished(*m_hand, players());
    m_last_hand = std::move(m_hand);
    m_hand.reset();
    m_stage = Stage::Waiting;
    m_first_ready.reset();
    m_next_hand_at = m_now + m_settings.timing.pause_between_hands;
    ++m_hands_played;
    fill_bots();
}

void TablePlay::send_rank_views() {
    for (const auto& [seat, s] : m_seats)
        if (!s.bot && dealt_in(seat) && !m_hand->folded(seat))
            m_host.send_to_seat(seat, "RankView", rank_view_of(*m_hand, seat, m_hand->board().size()));
}

void TablePlay::advance(SteadyTime now) {
    m_now = now;
    switch (m_stage) {
    case Stage::Waiting:
        try_start_hand();
        return;
    case Stage::AllReady:
        if (m_now >= m_deadline)
            send_set_blind();
        return;
    case Stage::Dealing:
        if (m_now >= m_deadline)
            send_game_start();
        return;
    case Stage::StreetEnd:
        if (m_now >= m_deadline)
            begin_street_betting();
        return;
    case Stage::Betting:
        break;
    }
    const auto to_act = m_hand->to_act();
    if (!to_act)
        return;
    const Seat& s = m_seats.at(*to_act);
    if (s.bot) {
        if (m_now >= m_turn_started + m_settings.timing.bot_think)
            bot_turn();
        return;
    }
    const auto turn = m_host.settings().fast ? 8s : 13s;
    if (m_now >= m_turn_started + turn + m_settings.timing.turn_extra)
        act(*to_act, Action{ActionKind::Fold}, true);
}

// --- bots --------------------------------------------------------------------------------

void TablePlay::fill_bots() {
    const RoomSettings& room = m_host.settings();
    const bool someone =
        std::any_of(m_seats.begin(), m_seats.end(), [](const auto& entry) { return !entry.second.bot; });
    // Bots leave an empty table, between hands.
    if (!someone) {
        if (m_hand)
            return;
        std::erase_if(m_seats, [](const auto& entry) { return entry.second.bot; });
        return;
    }
    int bots = static_cast<int>(
        std::count_if(m_seats.begin(), m_seats.end(), [](const auto& e) { return e.second.bot; }));
    const auto by_rank = m_settings.bots_by_rank.find(room.rank);
    const int wanted = by_rank != m_settings.bots_by_rank.end() ? by_rank->second : m_settings.bots;
    for (int seat = room.max_member - 1; seat >= 0 && bots < wanted; --seat) {
        if (m_seats.contains(seat))
            continue;
        SeatedPlayer bot;
        bot.seat = seat;
        bot.account_id = std::string(bot_account_prefix) + key(m_bot_names);
        bot.name = bots::bot_name(m_bot_names++);
        bot.character = static_cast<int>(m_bot_random.below(6));
        bot.stack = room.buy_in; // house chips, never an account's
        seat_player(bot);
        ++bots;
    }
    // A busted bot is staked again by the house between hands.
    if (!m_hand)
        for (auto& [seat, s] : m_seats)
            if (s.bot && s.stack < room.big_blind * 2)
                s.stack = room.buy_in;
}

void TablePlay::bot_turn() {
    const int seat = *m_hand->to_act();
    const bots::BotDecision decision = bots::decide(bots::view_for(*m_hand, seat), m_bot_random);
    const auto mapped = map_betting_request(*m_hand, seat, BettingRequest{decision.word, decision.money});
    Action action{ActionKind::Fold};
    if (const auto* chosen = std::get_if<Action>(&mapped))
        action = *chosen;
    else if (m_hand->can(seat, Action{ActionKind::Check}))
        action = Action{ActionKind::Check};
    act(seat, action, false);
}

// --- payloads ----------------------------------------------------------------------------

Json TablePlay::user_money() const {
    Json money = Json::object();
    for (int seat : m_hand->dealing_order())
        money[key(seat)] = m_hand->stack(seat);
    return money;
}

Json TablePlay::players_all_money() const {
    Json money = Json::object();
    for (const auto& [seat, s] : m_seats)
        money[key(seat)] = dealt_in(seat) ? m_hand->stack(seat) : s.stack;
    return money;
}

Json TablePlay::betting_event(int actor, std::string_view word, int next) const {
    Json event{{"playerbet", word},
               {"PlayerIndex", actor},
               {"user_betchip", actor >= 0 ? m_hand->street_commit(actor) : 0},
               {"TopMoney", m_hand->top()},
               {"PlayerChip", actor >= 0 ? m_hand->stack(actor) : 0},
               {"UserMoney", user_money()},
               {"TableChip", m_hand->pot_total()},
               {"Index", next}};
    return event;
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

void TablePlay::add_settlement(Json& event) const {
    const HandResult& result = m_hand->result();
    Json cards = Json::object();
    for (int seat : m_hand->live_seats()) {
        const auto hole = *m_hand->hole_cards(seat);
        cards[key(seat)] = Json::array({hole[0].server_name(), hole[1].server_name()});
    }
    Json mpsp = Json::object();
    for (const auto& [seat, amount] : result.received)
        mpsp[key(seat)] = amount;
    event["PlayersCard"] = cards;
    event["WinnerIndex"] = result.winners;
    event["MPSP_Data"] = mpsp;
    event["ReturnCard"] = card_names(result.winning_cards);
    event["WinnerRank"] = result.best ? rank_text(*result.best) : std::string();
    event["PlayersAllMoney"] = players_all_money();
}

Json TablePlay::rank_view_of(const Hand& hand, int seat, std::size_t board_cards) {
    const auto hole = *hand.hole_cards(seat);
    std::vector<Card> cards{hole[0], hole[1]};
    cards.insert(cards.end(), hand.board().begin(),
                 hand.board().begin() + static_cast<std::ptrdiff_t>(board_cards));
    const HandStrength strength = evaluate_best(cards);
    return Json{{"Rank", rank_text(strength)},
                {"Point", strength.point},
                {"UserRankInfo", card_names(strength.best)}};
}

Json TablePlay::room_setting(int receiver) const {
    Json state = Json::object();
    Json action = Json::object();
    for (const auto& [seat, s] : m_seats) {
        if (!m_hand)
            state[key(seat)] = "Wait";
        else
            state[key(seat)] = dealt_in(seat) && !m_hand->folded(seat) ? "Playing" : "Idle";
        action[key(seat)] = s.last_action.empty() ? "Idle" : s.last_action;
    }
    if (!state.contains(key(receiver)))
        state[key(receiver)] = "Idle"; // a watcher is named too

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
            bets[key(h.seat)] = m_hand->street_commit(h.seat);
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

std::map<int, SeatedPlayer> TablePlay::players() const {
    std::map<int, SeatedPlayer> players;
    for (const auto& [seat, s] : m_seats)
        players[seat] = s.player;
    return players;
}

} // namespace holdem::server::table
