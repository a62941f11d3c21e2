/*
 * Runs a cash table hand by hand as a state machine kept in m_stage, with the engine's Hand as the
 * authority on cards, chips and whose turn it is. Each stage that awaits client handshakes has a
 * deadline: advance() moves on when it passes, and a stage with nobody to wait for is passed at
 * once. Betting turns go through act() and after_change(), which lead to the next turn, the next
 * street or finish_hand(). These steps call one another directly, so a single call can run through
 * several turns or streets and even end the hand, leaving m_hand empty.
 */
#include "common/log.h"
#include "common/protocol/event_names.h"
#include "server/engine/betting_request.h"
#include "server/engine/positions.h"
#include "server/table/bots/bot_player.h"
#include "server/table/table_events.h"
#include "server/table/table_play.h"

#include <algorithm>

// The hand flow of a table: dealing, the handshakes, turns and their clocks, streets, the end of a
// hand, and the bots' seats and turns.

namespace holdem::server::table {

using namespace engine;
using namespace std::chrono_literals;

// --- hand flow ---------------------------------------------------------------------------

std::set<int> TablePlay::waiting_clients(bool live_only) const {
    std::set<int> seats;
    if (!m_hand)
        return seats;
    // Bots and dropped clients send no handshake, so they are not waited for. With live_only,
    // folded seats are left out too. Callers read an empty set as leave to go on at once.
    for (const auto& [seat, s] : m_seats)
        if (!s.bot && s.connected && dealt_in(seat) && (!live_only || !m_hand->folded(seat)))
            seats.insert(seat);
    return seats;
}

// Gathers the seats that can play and deals once there are at least two, one of them a person. It
// runs on each advance() while the table waits, so an early return only means trying again.
void TablePlay::try_start_hand() {
    if (m_hand || m_now < m_next_hand_at)
        return;
    const RoomSettings& room = m_host.settings();
    const Chips ante = room.ante ? room.big_blind / m_settings.rules.ante_per_big_blinds_divisor : 0;
    std::vector<int> candidates;
    bool anyone_unready = false;
    bool a_person = false;
    std::vector<int> restaked;
    for (const auto& [seat, s] : m_seats) {
        if (s.participation != Participation::Participation || !s.connected)
            continue;
        // A bot short of two big blinds still counts as a candidate, whatever the coverage rule
        // says. With a big blind of 100, a bot holding 150 is listed here and one holding 200 is
        // not. Its stack is raised only after the last early return, so the table hears of no new
        // stake for a hand that does not start.
        if (s.bot && s.stack < room.big_blind * 2) {
            restaked.push_back(seat);
        } else if (m_settings.rules.deal_only_covered_seats && s.stack < room.big_blind + ante) {
            // A seat that cannot cover the big blind and ante is passed over before the ready
            // check, so it does not hold up the others.
            continue;
        }
        if (!s.ready) {
            anyone_unready = true;
            continue;
        }
        candidates.push_back(seat);
        a_person = a_person || !s.bot;
    }
    if (candidates.size() < 2 || !a_person)
        return;
    // Unready seats delay the deal only until ready_bound has passed since m_first_ready; after
    // that the hand starts without them.
    const bool waited_enough = m_first_ready && m_now >= *m_first_ready + m_settings.timing.ready_bound;
    if (anyone_unready && !waited_enough)
        return;
    // A busted bot is staked again by the house as the next hand is dealt, once every client has
    // finished the last one; the table sees it stand up and sit down again with its new stack.
    for (int seat : restaked) {
        Seat& bot = m_seats.at(seat);
        // The stack must be set before player_entry describes the seat and before deal_hand_to
        // copies stacks into the hand.
        bot.stack = room.buy_in;
        m_host.send_to_table(protocol::event::DisConnect, Json{{"Index", seat}});
        m_host.send_to_table(protocol::event::PlayerList, player_entry(seat, bot));
    }
    deal_hand_to(candidates, ante);
}

// Expects at least two candidates in ascending seat order, as try_start_hand collects them from
// the seat map. Settles who is dealt in and where the blinds fall, creates the hand, then opens
// the first handshake.
void TablePlay::deal_hand_to(const std::vector<int>& candidates, Chips ante) {
    const RoomSettings& room = m_host.settings();
    // Seats that sat down during a hand join when they post a big blind, or else when the big
    // blind reaches them.
    std::vector<int> active;
    std::vector<int> posting;
    std::vector<int> waiting;
    for (int seat : candidates) {
        const Seat& s = m_seats.at(seat);
        if (!s.waiting_for_big_blind)
            active.push_back(seat);
        else if (s.wants_big_blind)
            posting.push_back(seat);
        else
            waiting.push_back(seat);
    }
    // With fewer than two established seats there is no hand for newcomers to wait out, so every
    // candidate is dealt in as a regular player and nobody posts extra.
    if (active.size() < 2) {
        active = candidates;
        posting.clear();
        waiting.clear();
    }
    Positions positions = next_positions(active, m_previous_dealer);
    // The big blind moves clockwise: the first waiting seat it reaches plays.
    const int table_size = room.max_member;
    // Counts seats clockwise from the dealer; adding table_size keeps the value from going
    // negative. With nine seats and the dealer in 5, seat 7 gives 2 and seat 1 gives (1 - 5 + 9) %
    // 9 = 5, so seat 7 is tried first.
    const auto clockwise = [&](int seat) { return (seat - positions.dealer + table_size) % table_size; };
    std::sort(waiting.begin(), waiting.end(), [&](int a, int b) { return clockwise(a) < clockwise(b); });
    for (int newcomer : waiting) {
        if (const auto reached = positions_with_newcomer(active, positions.dealer, newcomer)) {
            positions = *reached;
            // Inserting at the upper bound keeps active in seat order. At most one waiting seat
            // joins per hand; the others keep waiting_for_big_blind for a later deal.
            active.insert(std::upper_bound(active.begin(), active.end(), newcomer), newcomer);
            break;
        }
    }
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
    m_dealt_players.clear();
    for (auto& [seat, s] : m_seats) {
        // Bots are ready again at once, while a person has to report ready anew for the next hand.
        s.ready = s.bot;
        s.in_hand = m_hand->dealt_in(seat);
        s.in_last_hand = false;
        // A copy, so the hand log still gets the players as dealt even if a seat changes hands
        // before the end.
        if (s.in_hand)
            m_dealt_players[seat] = s.player;
        s.last_action = s.in_hand ? "" : "Idle";
        s.run_out_rank_views = 0;
    }
    m_first_ready.reset();
    m_stage = Stage::AllReady;
    // Cleared with each new handshake, so that an answer to an earlier one does not count for this
    // one.
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table(protocol::event::All_Ready, Json::object());
    for (auto& [seat, s] : m_seats) {
        if (!s.in_hand || !s.waiting_for_big_blind)
            continue;
        // Dealt in at last: the client's big-blind choice closes.
        s.waiting_for_big_blind = false;
        s.wants_big_blind = false;
        m_host.send_to_seat(seat, protocol::event::BigBlindRequest, Json{{"Request", false}});
    }
    // Possible even though a person was among the candidates: two bots may play while the only
    // person still waits for the big blind.
    if (waiting_clients(false).empty())
        send_set_blind();
}

void TablePlay::send_set_blind() {
    if (m_hand->setup().ante > 0)
        m_host.send_to_table(protocol::event::SetAnte, Json::object());
    const Json event = set_blind_event(*m_hand);
    // The seat is looked up with find because a poster may no longer be in m_seats. Antes are
    // skipped so that they do not overwrite the blind shown as the seat's last action.
    for (const PostRecord& post : m_hand->posts())
        if (auto it = m_seats.find(post.seat); it != m_seats.end() && post.kind != PostKind::Ante)
            it->second.last_action = post.kind == PostKind::SmallBlind ? "SB"
                                     : post.kind == PostKind::BigBlind ? "BB"
                                                                       : "PB";
    m_stage = Stage::Dealing;
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table(protocol::event::Set_Blind, event);
    if (waiting_clients(false).empty())
        send_game_start();
}

void TablePlay::send_game_start() {
    // No seat has acted yet, so -99 takes the actor's place, and -1 is sent when nobody is left to
    // act.
    Json event = betting_event(*m_hand, -99, "", m_hand->to_act().value_or(-1));
    event["user_betchip"] = m_hand->setup().big_blind_amount;
    event["TopMoney"] = m_hand->top();
    m_stage = Stage::Betting;
    m_host.send_to_table(protocol::event::GameStart, event);
    send_rank_views();
    // The posts alone can leave no betting to do. start_turn would then read an empty to_act(), so
    // the street is closed instead.
    if (m_hand->phase() != Phase::Betting) {
        close_street(-99, "");
        return;
    }
    start_turn();
}

// Needs a seat to act. Folding a dropped player leads back here through after_change(), so several
// dropped players in a row fold within one call.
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
    // The word comes from the hand's own last record rather than the requested action, so clients
    // are told what the engine entered. It is kept as a string because after_change() passes on
    // views of it.
    const std::string word(action_word(m_hand->records().back().kind));
    m_seats.at(seat).last_action = word;
    if (forced_fold)
        m_host.send_to_table(protocol::event::ACTION, Json{{"Index", seat}, {"Action", "FOLD"}});
    after_change(seat, word);
}

// Picks the next step from the phase the hand reached after an action: another turn, the end of
// the street, or the end of the hand.
void TablePlay::after_change(int actor, std::string_view word) {
    switch (m_hand->phase()) {
    case Phase::Betting:
        m_host.send_to_table(protocol::event::Betting,
                             betting_event(*m_hand, actor, word, *m_hand->to_act()));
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
    // Built before any new card is dealt, so it describes the street as it ended; the board is
    // added afterwards.
    Json event = round_end_event(*m_hand, actor, word);
    if (m_hand->betting_closed()) {
        // Nobody can bet any more: the whole board and the settlement travel in this one event.
        m_board_before_run_out = m_hand->board().size();
        while (m_hand->phase() != Phase::Complete)
            m_hand->deal_next_street();
        event["EndType"] = "AllinEnd";
        add_board(event, *m_hand, street_for_board(m_board_before_run_out));
        add_settlement(event, *m_hand, players_all_money());
        m_host.send_to_table(protocol::event::RoundEnd, event);
        // The event just sent already carried the settlement, so finish_hand is told not to
        // announce the end again.
        finish_hand(actor, word, std::nullopt, EndAnnounced::Yes);
        return;
    }
    m_hand->deal_next_street();
    add_board(event, *m_hand, street_name(m_hand->street()));
    m_stage = Stage::StreetEnd;
    m_asked.clear();
    m_deadline = m_now + m_settings.timing.handshake_bound;
    m_host.send_to_table(protocol::event::RoundEnd, event);
    // Folded players are not waited for here, unlike in the handshakes before the first betting
    // round.
    if (waiting_clients(true).empty())
        begin_street_betting();
}

void TablePlay::begin_street_betting() {
    // The new street may need no action at all, in which case it is closed straight away and the
    // next one dealt.
    if (m_hand->phase() == Phase::StreetComplete) {
        close_street(-99, "");
        return;
    }
    if (m_hand->phase() != Phase::Betting)
        return;
    Json event = betting_event(*m_hand, -99, "", *m_hand->to_act());
    // A new street opens with no bets on it, unlike the first round, where the blinds already
    // stand.
    event["user_betchip"] = 0;
    event["TopMoney"] = 0;
    m_stage = Stage::Betting;
    m_host.send_to_table(protocol::event::Betting, event);
    send_rank_views();
    start_turn();
}

void TablePlay::finish_hand(int actor, std::string_view word, std::optional<int> leaver,
                            EndAnnounced announced) {
    // This refers into m_hand, so it may be used only until the hand is moved away below.
    const HandResult& result = m_hand->result();
    if (announced == EndAnnounced::No) {
        const TableEvent end = hand_end_event(*m_hand, actor, word, leaver, players_all_money());
        m_host.send_to_table(end.name, end.payload);
    }

    std::vector<std::pair<int, Chips>> settled;
    for (auto& [seat, s] : m_seats) {
        if (dealt_in(seat)) {
            // Chips return from the hand to the seat here. Bots get their stack back too but stay
            // out of the host's settlement, since they play with house chips.
            s.stack = m_hand->stack(seat);
            if (!s.bot)
                settled.emplace_back(seat, s.stack);
        }
    }
    m_host.settle_hand(settled);
    for (auto& [seat, s] : m_seats) {
        if (dealt_in(seat) && !s.bot) {
            const bool won =
                std::find(result.winners.begin(), result.winners.end(), seat) != result.winners.end();
            m_host.record_result(seat, won);
        }
        s.in_last_hand = s.in_hand;
        s.in_hand = false;
        s.ready = s.bot;
    }
    // Called while m_hand still holds the finished hand, before it is moved to m_last_hand.
    if (m_services.hand_finished)
        m_services.hand_finished(*m_hand, m_dealt_players);
    m_last_hand = std::move(m_hand);
    // Moving from an optional leaves it engaged, so without this reset m_hand would still count as
    // a running hand and try_start_hand would never deal again.
    m_hand.reset();
    m_stage = Stage::Waiting;
    m_first_ready.reset();
    m_next_hand_at = m_now + m_settings.timing.pause_between_hands;
    ++m_hands_played;
    // Comes after the reset because fill_bots keeps the bots seated while a hand is running.
    fill_bots();
}

void TablePlay::send_rank_views() {
    // Sent seat by seat rather than to the table, since each view is made for that one player.
    // Bots and folded seats get none.
    for (const auto& [seat, s] : m_seats)
        if (!s.bot && dealt_in(seat) && !m_hand->folded(seat))
            m_host.send_to_seat(seat, protocol::event::RankView,
                                rank_view(*m_hand, seat, m_hand->board().size()));
}

void TablePlay::log_late_handshake(std::string_view packet) const {
    std::string seats;
    // Uses the same choice of seats as the stage itself: folded players count as late except at
    // the end of a street.
    for (int seat : waiting_clients(m_stage == Stage::StreetEnd))
        if (!m_asked.contains(seat))
            seats += " " + seat_key(seat);
    log_debug("table: " + m_host.settings().room_id + " went on without \"" + std::string(packet) +
              "\" from seats" + seats);
}

void TablePlay::advance(SteadyTime now) {
    // Set before anything else, because the deadlines and turn clocks started further down are all
    // measured from m_now.
    m_now = now;
    switch (m_stage) {
    case Stage::Waiting:
        try_start_hand();
        return;
    case Stage::AllReady:
        if (m_now >= m_deadline) {
            log_late_handshake(protocol::event::Set_Blind);
            send_set_blind();
        }
        return;
    case Stage::Dealing:
        if (m_now >= m_deadline) {
            log_late_handshake(protocol::event::GameStart);
            send_game_start();
        }
        return;
    case Stage::StreetEnd:
        if (m_now >= m_deadline) {
            log_late_handshake(protocol::event::RoundStart);
            begin_street_betting();
        }
        return;
    case Stage::Betting:
        break;
    }
    // Only the betting stage gets this far; the others have returned.
    const auto to_act = m_hand->to_act();
    if (!to_act)
        return;
    const Seat& s = m_seats.at(*to_act);
    if (s.bot) {
        if (m_now >= m_turn_started + m_settings.timing.bot_think)
            bot_turn();
        return;
    }
    // A person has 8 seconds in a fast room and 13 otherwise, plus turn_extra. With a turn_extra
    // of 2 seconds, a fast room folds the seat after 10.
    const auto turn = m_host.settings().fast ? 8s : 13s;
    if (m_now >= m_turn_started + turn + m_settings.timing.turn_extra) {
        log_debug("table: " + m_host.settings().room_id + " seat " + seat_key(*to_act) +
                  " folded by the turn clock");
        act(*to_act, Action{ActionKind::Fold}, true);
    }
}

// --- bots --------------------------------------------------------------------------------

void TablePlay::fill_bots() {
    const RoomSettings& room = m_host.settings();
    const bool someone =
        std::any_of(m_seats.begin(), m_seats.end(), [](const auto& entry) { return !entry.second.bot; });
    // Bots leave an empty table, between hands.
    if (!someone) {
        // Bots in a running hand stay until it ends; finish_hand calls this again once the hand is
        // gone.
        if (m_hand)
            return;
        std::erase_if(m_seats, [](const auto& entry) { return entry.second.bot; });
        return;
    }
    int bots = static_cast<int>(
        std::count_if(m_seats.begin(), m_seats.end(), [](const auto& e) { return e.second.bot; }));
    const auto by_rank = m_settings.bots_by_rank.find(room.rank);
    // A count set for the room's rank takes precedence over the general one.
    const int wanted = by_rank != m_settings.bots_by_rank.end() ? by_rank->second : m_settings.bots;
    // Fills from the highest seat down and skips taken ones. With nine seats, seat 8 taken and two
    // bots wanted, they get seats 7 and 6. Bots beyond the wanted number are not removed here.
    for (int seat = room.max_member - 1; seat >= 0 && bots < wanted; --seat) {
        if (m_seats.contains(seat))
            continue;
        SeatedPlayer bot;
        bot.seat = seat;
        // Reads the counter before the next line advances it, so a bot's account id and name come
        // from the same number.
        bot.account_id = std::string(bots::bot_account_prefix) + std::to_string(m_bot_names);
        bot.name = bots::bot_name(m_bot_names++);
        bot.character = static_cast<int>(m_bot_random.below(6));
        bot.stack = room.buy_in; // house chips, never an account's
        seat_player(bot);
        ++bots;
    }
}

// Needs a seat to act, which advance() has checked. If the bot's decision does not map to an
// action, it checks where that is allowed and otherwise folds, so the turn always gets an answer.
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

} // namespace holdem::server::table
