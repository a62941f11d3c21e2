/*
 * Keeps the seats of one table and answers the packets its clients send. The seats, the running
 * hand and the stage are shared by the methods: the engine knows seats by number alone, and a
 * seat's `in_hand` tells whether the present occupant holds those cards. A packet enters through
 * handle_table_event, which finds its handler in one table. Ready packets try to start a hand,
 * handshakes move it from stage to stage, and a betting packet ends in `act`. seat_player and
 * unseat_player change the seats, the latter also carrying on a hand that the leaver's fold has
 * changed.
 */
#include "server/table/table_play.h"

#include "common/emoticons.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/event_names.h"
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
    // The bot has to leave through unseat_player, which folds any cards it holds. Overwriting the
    // seat alone would leave the hand with cards that dealt_in no longer ties to anyone.
    if (is_bot(player.seat))
        unseat_player(player.seat); // a person takes the bot's seat
    Seat seat;
    seat.player = player;
    seat.bot = player.account_id.starts_with(bots::bot_account_prefix);
    seat.stack = player.stack;
    // A player who sits down while a hand exists starts out waiting for the big blind.
    seat.waiting_for_big_blind = m_hand.has_value();
    // A bot has no client to send "Ready", so it counts as ready from the start.
    seat.ready = seat.bot;
    if (player.arrival == SeatArrival::Booked) {
        seat.participation = Participation::Booking;
        // Opens the rebuy at once: on_rebuy_complete then accepts this player without a
        // "RebuyCheck" before it.
        seat.rebuy_offered = true;
    }
    const auto [it, inserted] = m_seats.insert_or_assign(player.seat, std::move(seat));
    if (!it->second.bot)
        m_host.journal_stack(player.seat, player.stack);
    // The newcomer is left out; it gets the whole list when it asks for "PlayerList" itself.
    m_host.send_to_table_except(player.seat, protocol::event::PlayerList,
                                player_entry(player.seat, it->second));
    if (player.arrival != SeatArrival::Joined) {
        // A watcher took the seat: the table hears it take part, the seat how the hand stands
        // ("Idle" while a hand it was not dealt into runs, which offers it the big blind).
        m_host.send_to_table(protocol::event::Change_ParticipationType,
                             Json{{"Index", player.seat},
                                  {"ParticipationType", participation_name(it->second.participation)},
                                  {"Name", player.name},
                                  {"Money", player.stack},
                                  {"PrevIndex", m_host.settings().max_member}});
        if (m_hand)
            m_host.send_to_seat(player.seat, protocol::event::RoomSetting, room_setting(player.seat));
    }
    if (!it->second.bot)
        fill_bots();
}

// Frees a seat in one of two ways. A seat without cards is erased and announced. A seat in the
// hand is folded first, and the hand is then taken on according to what the fold did: ended it,
// closed the street, passed the turn or changed nothing for the others. The result tells the
// caller the leaver's stack and the chips still tied up in the hand.
LeftSeat TablePlay::unseat_player(int seat) {
    m_now = m_host.now();
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return {};
    if (!dealt_in(seat)) {
        const Chips stack = it->second.stack;
        m_seats.erase(it);
        m_host.send_to_table(protocol::event::DisConnect, Json{{"Index", seat}});
        fill_bots();
        return {stack, 0};
    }
    // These three are read before the fold, since the code below finds out what the fold changed
    // by comparing with them.
    const std::optional<int> was_to_act = m_hand->to_act();
    const bool was_live = !m_hand->folded(seat);
    const int hands_before = m_hands_played;
    if (m_hand->phase() != Phase::Complete)
        m_hand->fold_out_of_turn(seat);
    // Read before the branches below move the hand on, while it is certain to be there.
    const Chips stack = m_hand->stack(seat);
    const Chips committed = m_hand->total_commit(seat);
    // Erased before anything is sent or continued, so that the following steps work on a table
    // without the leaver.
    m_seats.erase(it);
    if (was_live && m_hand->phase() == Phase::Complete && m_hand->result().end == EndKind::FoldWin) {
        // The event that ends the hand is itself a "DisConnect" naming the leaver, so no separate
        // one is sent in this branch.
        finish_hand(seat, "FOLD", seat);
    } else {
        m_host.send_to_table(protocol::event::DisConnect, Json{{"Index", seat}});
        if (was_live && m_hand->phase() == Phase::Complete) {
            finish_hand(seat, "FOLD", std::nullopt); // the fold closed the river: a showdown
        } else if (was_live && m_stage == Stage::Betting && m_hand->to_act() != was_to_act) {
            // The turn moved because the leaver held it or the fold settled the street. If betting
            // is over for the street, the hand goes on as after an ordinary action; otherwise the
            // next seat gets its turn. A leaver whose fold leaves the turn where it was needs
            // neither.
            if (m_hand->phase() != Phase::Betting) {
                after_change(seat, "FOLD");
            } else {
                // The leaver's view is gone: announce the next turn as a street's opening does.
                Json turn = betting_event(*m_hand, -99, "", *m_hand->to_act());
                // betting_event gives 0 for a missing actor; the amount to match is put in its
                // place.
                turn["user_betchip"] = m_hand->top();
                m_host.send_to_table(protocol::event::Betting, turn);
                start_turn();
            }
        }
    }
    fill_bots();
    // Chips in a hand that goes on stay the leaver's until it ends.
    const bool hand_goes_on = m_hands_played == hands_before;
    // With 700 left and 300 in the pot, a hand that goes on gives {700, 300}. Once the hand has
    // ended its count has moved on, and the result is {700, 0}.
    return {stack, hand_goes_on ? committed : 0};
}

void TablePlay::socket_changed(int seat, SocketState state) {
    m_now = m_host.now();
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return;
    it->second.connected = state == SocketState::Connected;
    // Resynchronise before anything else reaches the rebound socket. A turn already running when
    // the socket went runs on to its clock, so that a reconnect within it resumes it; a turn that
    // comes while the seat is away folds at once (`start_turn`).
    if (state == SocketState::Connected)
        on_player_list(seat);
}

std::optional<std::int64_t> TablePlay::stack_of(int seat) const {
    const auto it = m_seats.find(seat);
    if (it == m_seats.end())
        return std::nullopt;
    // For a seat in the hand the engine's stack is the current one; the seat's own value serves
    // players who hold no cards.
    if (dealt_in(seat))
        return m_hand->stack(seat);
    return it->second.stack;
}

// Gives the stacks to pay back and empties the table. Bots are left out, having no account to pay.
// In an unfinished hand a player who began with 1000 and has bet 400 gets 1000; after a completed
// hand, or for a seat without cards, the seat's own stack counts.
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

void TablePlay::handle_table_event(int seat, std::string_view packet, const Json& payload) {
    // Read once for each packet, so that the steps of one handler work with the same time.
    m_now = m_host.now();
    // Drops packets for an empty seat. The handlers rely on this when they use `m_seats.at(seat)`,
    // which would throw for a missing one.
    if (!m_seats.contains(seat))
        return;
    if (const auto handler = packet_handlers().find(packet); handler != packet_handlers().end())
        handler->second(*this, seat, packet, payload);
}

// The one list of packets the table reads: handle_table_event dispatches by it and packets_read
// reports its names, so a new packet needs an entry here and nowhere else. The lambdas capture
// nothing and get the table as an argument, which lets one static map serve all tables.
const std::map<std::string_view, TablePlay::PacketHandler>& TablePlay::packet_handlers() {
    using P = TablePlay;
    namespace event = protocol::event;
    constexpr PacketHandler handshake = [](P& t, int seat, std::string_view packet, const Json&) {
        t.on_handshake(seat, packet);
    };
    constexpr PacketHandler emoticon = [](P& t, int seat, std::string_view packet, const Json& payload) {
        t.on_emoticon(seat, packet, payload);
    };
    // For packets that are known but need no reply. Listing them keeps their names in
    // packets_read.
    constexpr PacketHandler no_answer = [](P&, int, std::string_view, const Json&) {};
    constexpr PacketHandler room_answer = [](P& t, int seat, std::string_view packet, const Json&) {
        // The answer is used without a check, so this handler may be registered only for packets
        // that room_answer knows.
        const auto answer = t.room_answer(packet);
        t.m_host.send_to_seat(seat, answer->name, answer->payload);
    };
    static const std::map<std::string_view, PacketHandler> handlers = {
        {event::Ready, [](P& t, int seat, std::string_view, const Json&) { t.on_ready(seat); }},
        {event::Set_Blind, handshake},
        {event::GameStart, handshake},
        {event::RoundStart, handshake},
        {event::CardSetting, [](P& t, int seat, std::string_view, const Json&) { t.on_card_setting(seat); }},
        {event::Betting,
         [](P& t, int seat, std::string_view, const Json& payload) { t.on_betting(seat, payload); }},
        {event::RankView, [](P& t, int seat, std::string_view, const Json&) { t.on_rank_view(seat); }},
        {event::PlayerList, [](P& t, int seat, std::string_view, const Json&) { t.on_player_list(seat); }},
        {event::Change_ParticipationType,
         [](P& t, int seat, std::string_view, const Json& payload) { t.on_participation(seat, payload); }},
        {event::BigBlindRequest, [](P& t, int seat, std::string_view,
                                    const Json& payload) { t.on_big_blind_request(seat, payload); }},
        {event::RebuyCheck, [](P& t, int seat, std::string_view, const Json&) { t.on_rebuy_check(seat); }},
        {event::RebuyComplete,
         [](P& t, int seat, std::string_view, const Json& payload) { t.on_rebuy_complete(seat, payload); }},
        {event::ACTION,
         [](P& t, int seat, std::string_view, const Json& payload) { t.on_action_relay(seat, payload); }},
        {event::EMOTICON, emoticon},
        {event::SPEECH, emoticon},
        {event::RoomTableClear, room_answer},
        {event::IsChangeRoom, room_answer},
        {event::IsTournamentEnd, room_answer},
        {event::Move_Room,
         [](P& t, int seat, std::string_view, const Json& payload) {
             t.m_host.move_to_another_room(seat, json_long(payload, "Money"));
         }},
        {event::TimerOFF, no_answer},
        {event::BETTNIG_TIMER_OFF, no_answer},
        {event::Blind_Pay, no_answer},
    };
    return handlers;
}

std::vector<std::string_view> TablePlay::packets_read() {
    std::vector<std::string_view> names;
    for (const auto& [name, handler] : packet_handlers())
        names.push_back(name);
    return names;
}

void TablePlay::on_ready(int seat) {
    Seat& s = m_seats.at(seat);
    s.ready = true;
    // Keeps the time of the first "Ready"; later ones do not move it.
    if (!m_first_ready)
        m_first_ready = m_now;
    try_start_hand();
}

// Each stage waits for one kind of packet, and a packet that belongs to another stage is dropped.
// The seats that asked are collected until they include everyone being waited for: with 0, 2 and 5
// awaited, 0 and 5 change nothing and 2 sets the next step off. The same seat asking twice counts
// once.
void TablePlay::on_handshake(int seat, std::string_view event) {
    namespace names = protocol::event;
    const bool expected = (event == names::Set_Blind && m_stage == Stage::AllReady) ||
                          (event == names::GameStart && m_stage == Stage::Dealing) ||
                          (event == names::RoundStart && m_stage == Stage::StreetEnd);
    if (!expected)
        return;
    m_asked.insert(seat);
    const std::set<int> waiting = waiting_clients(m_stage == Stage::StreetEnd);
    // std::includes needs both ranges sorted, which the sets guarantee. Seats that asked without
    // being awaited do no harm, and an empty set of awaited seats is met at once.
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
    // Cards only for the seat's present occupant, and only when it was dealt into the hand.
    const Hand* hand = m_hand ? &*m_hand : nullptr;
    const bool dealt = dealt_in(seat);
    // A seat that folded is told it does not play, but still gets its own two cards.
    m_host.send_to_seat(seat, protocol::event::CardSetting,
                        card_setting_answer(hand, dealt && !m_hand->folded(seat),
                                            dealt ? std::optional<int>(seat) : std::nullopt));
}

void TablePlay::on_betting(int seat, const Json& payload) {
    // A late or repeated click, sent when the turn has already passed on, is dropped without an
    // answer. A refused bet during the seat's own turn is answered below.
    if (m_stage != Stage::Betting || !m_hand || m_hand->to_act() != seat)
        return;
    const std::string word = json_text(payload, "BettingType");
    // Holds either the action to carry out or the reason for the refusal. The hand is not changed
    // until `act`.
    const auto mapped =
        map_betting_request(*m_hand, seat, BettingRequest{word, json_long(payload, "BettingMoney")});
    if (const auto* error = std::get_if<ActionError>(&mapped)) {
        log_warning("table: refused \"" + word + "\" from seat " + seat_key(seat) + ": " +
                    std::string(error_name(*error)));
        // The turn stays: a fresh snapshot restarts the client's panel with the running clock.
        m_host.send_to_seat(seat, protocol::event::RoomSetting, room_setting(seat));
        return;
    }
    act(seat, std::get<Action>(mapped), false);
}

void TablePlay::on_rank_view(int seat) {
    // Only the all-in run-out asks: the k-th ask is the board shown before it plus k - 1 streets.
    // The answer is for the seat's present occupant, and only for a hand it was dealt into.
    const auto it = m_seats.find(seat);
    const Hand* hand = nullptr;
    // The client may still ask after the hand is over, so the last hand is used when none is
    // running. Each case has its own flag, because the occupant may have been dealt into one hand
    // and not the other.
    if (m_hand && it->second.in_hand)
        hand = &*m_hand;
    else if (!m_hand && m_last_hand && it->second.in_last_hand)
        hand = &*m_last_hand;
    if (!hand || hand->folded(seat))
        return;
    // Lists the board sizes in the order the client shows them. All-in on the flop gives 3, 4, 5;
    // all-in before the flop gives 0, 3, 4, 5.
    std::vector<std::size_t> sizes{m_board_before_run_out};
    for (std::size_t size : {std::size_t{3}, std::size_t{4}, std::size_t{5}})
        if (size > m_board_before_run_out)
            sizes.push_back(size);
    // Counts the asks that passed the checks above. With 3, 4, 5 the first ask shows three cards,
    // the second four, the third five.
    const int k = it->second.run_out_rank_views++;
    // Limited twice: asks beyond the end of the list repeat its last size, and no size goes past
    // the cards really dealt, which rank_view requires.
    const std::size_t shown =
        std::min(hand->board().size(), sizes[std::min<std::size_t>(k, sizes.size() - 1)]);
    m_host.send_to_seat(seat, protocol::event::RankView, rank_view(*hand, seat, shown));
}

// A watcher has no seat to send to, so the events are returned for the caller to deliver. An
// unknown event gives an empty list.
std::vector<RoomEvent> TablePlay::answer_watcher(std::string_view event) {
    m_now = m_host.now();
    // max_member serves as the index of someone without a seat, as it does in the
    // "Change_ParticipationType" events for watchers.
    if (event == protocol::event::PlayerList)
        return player_list_answer(m_host.settings().max_member);
    if (auto answer = room_answer(event))
        return {std::move(*answer)};
    return {};
}

// Answers that depend on the room and not on who asks, shared by seated players and watchers. Any
// other packet gives nullopt.
std::optional<RoomEvent> TablePlay::room_answer(std::string_view packet) const {
    namespace event = protocol::event;
    const RoomSettings& room = m_host.settings();
    if (packet == event::RoomTableClear)
        return RoomEvent{event::RoomTableClear,
                         Json{{"Result", true}, {"BuyIn", room.buy_in}, {"Blind", room.big_blind}}};
    if (packet == event::IsChangeRoom)
        return RoomEvent{event::IsChangeRoom, Json{{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}}};
    if (packet == event::IsTournamentEnd)
        return RoomEvent{event::IsTournamentEnd, Json{{"IsEnd", false}}};
    return std::nullopt;
}

// The order matters to the reader: the seats first, then the "END" mark that closes the list, then
// the snapshot of the room made for `receiver`.
std::vector<RoomEvent> TablePlay::player_list_answer(int receiver) const {
    std::vector<RoomEvent> answer;
    for (const auto& [seat, s] : m_seats)
        answer.push_back({protocol::event::PlayerList, player_entry(seat, s)});
    answer.push_back({protocol::event::PlayerList, Json{{"END", true}}});
    answer.push_back({protocol::event::RoomSetting, room_setting(receiver)});
    return answer;
}

void TablePlay::on_player_list(int seat) {
    for (const RoomEvent& event : player_list_answer(seat))
        m_host.send_to_seat(seat, event.name, event.payload);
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
        // Standing up to watch frees the seat; the registry pays the stack back and the player
        // stays at the table as a watcher.
        m_host.send_to_table(protocol::event::Change_ParticipationType,
                             Json{{"Index", m_host.settings().max_member},
                                  {"ParticipationType", "Watching"},
                                  {"Name", s.player.name},
                                  {"Money", stack_of(seat).value_or(0)},
                                  {"PrevIndex", seat}});
        // `s` refers to the seat being freed, so the event above takes the name and stack from it
        // first, and the method returns without touching it again.
        m_host.leave_seat_to_watch(seat);
        return;
    } else
        return;
    // Reached after one of the three seated choices; an unknown word has already returned. Equal
    // "Index" and "PrevIndex" say that the player kept the seat.
    m_host.send_to_table(protocol::event::Change_ParticipationType,
                         Json{{"Index", seat},
                              {"ParticipationType", participation_name(s.participation)},
                              {"Name", s.player.name},
                              {"Money", stack_of(seat).value_or(0)},
                              {"PrevIndex", seat}});
    // A player coming back may be the one a new hand was waiting for.
    try_start_hand();
}

void TablePlay::on_big_blind_request(int seat, const Json& payload) {
    Seat& s = m_seats.at(seat);
    // Any value other than "T", a missing one included, withdraws the wish.
    s.wants_big_blind = json_text(payload, "Request") == "T";
    m_host.send_to_seat(seat, protocol::event::BigBlindRequest, Json{{"Request", s.wants_big_blind}});
}

void TablePlay::on_rebuy_check(int seat) {
    Seat& s = m_seats.at(seat);
    // Without an account service, or when it knows no balance for the account, the money counts as
    // 0 and the rebuy is not offered.
    const Chips money =
        m_services.account_money ? m_services.account_money(s.player.account_id).value_or(0) : 0;
    const bool enable = m_settings.rules.rebuys && money >= m_host.settings().buy_in;
    // Remembered for on_rebuy_complete, which refuses a rebuy that was not offered. A check that
    // fails also withdraws an earlier offer.
    s.rebuy_offered = enable;
    m_host.send_to_seat(seat, protocol::event::RebuyCheck, Json{{"Money", money}, {"Enable", enable}});
}

void TablePlay::on_rebuy_complete(int seat, const Json& payload) {
    Seat& s = m_seats.at(seat);
    // A seat in a running hand cannot add chips: its stack is then kept by the engine, and
    // `s.stack` is not the one in play.
    if (!s.rebuy_offered || (dealt_in(seat) && m_hand->phase() != Phase::Complete))
        return;
    // One offer covers one rebuy, so a repeated packet takes no money again.
    s.rebuy_offered = false;
    const Chips buy_in = m_host.settings().buy_in;
    // The request names the stack to reach, not the chips to add. With a buy-in of 1000, asking
    // for 500 gives 1000, 2500 stays and 9000 becomes 4000.
    const Chips target = std::clamp<Chips>(json_long(payload, "Money"), buy_in, 4 * buy_in);
    // A stack of 300 with a target of 1000 asks the account for 700, and a stack already at the
    // target takes nothing. The amount returned is what gets added, so the stack grows by what the
    // account really gave.
    if (target > s.stack)
        s.stack += m_host.take_from_account(seat, target - s.stack);
    m_host.journal_stack(seat, s.stack);
    m_host.send_to_seat(seat, protocol::event::RebuyComplete, Json{{"Index", seat}, {"Money", s.stack}});
}

void TablePlay::on_action_relay(int seat, const Json& payload) {
    // The words a client may pass on to the table; anything else is dropped without an answer.
    static constexpr std::array<std::string_view, 10> known{"FOLD",  "CHECK",    "CALL", "BET", "RAISE",
                                                            "ALLIN", "Thinking", "0",    "1",   "2"};
    const std::string action = json_text(payload, "ActionName");
    if (std::find(known.begin(), known.end(), action) == known.end())
        return;
    // The seat is the sender's own: a client never names whom the notice is about.
    m_host.send_to_table_except(seat, protocol::event::ACTION, Json{{"Index", seat}, {"Action", action}});
}

// Serves both "EMOTICON" and "SPEECH", which differ in the member they read and the check they
// apply. Text that fails its check is not passed on to the table. The sender gets its own event
// back too, as it goes to the whole table.
void TablePlay::on_emoticon(int seat, std::string_view event, const Json& payload) {
    if (m_seats.at(seat).bot)
        return;
    if (event == protocol::event::EMOTICON) {
        const std::string name = json_text(payload, "EmoticonName");
        if (is_emoticon_name(name))
            m_host.send_to_table(protocol::event::EMOTICON, Json{{"Index", seat}, {"EmoticonName", name}});
        return;
    }
    const std::string phrase = json_text(payload, "Speeching");
    if (is_speech_phrase(phrase))
        m_host.send_to_table(protocol::event::SPEECH, Json{{"Index", seat}, {"Speeching", phrase}});
}

} // namespace holdem::server::table
