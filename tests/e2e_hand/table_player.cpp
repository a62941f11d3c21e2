/*
 * Drives one poker player through a table's protocol: it signs in over HTTP, binds a realtime
 * socket, then reads events one at a time and answers each as its state requires. Entering comes
 * first, because it yields the account id and token the later packets carry; joining then gives
 * the room and seat. During play a loop hands each event to a dispatcher that updates the hand's
 * state, and the current plan picks the bet when the turn comes. Faults gather in one error list,
 * and a null client means the player is disconnected, in which case sending does nothing.
 */
#include "tests/e2e_hand/table_player.h"

#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"
#include "common/version.h"
#include "tests/e2e_hand/members.h"

namespace holdem::e2e {

using server::testing::Event;
namespace event = protocol::event;

// Returns nullopt on success and a reason on failure. The HTTP sign-in has to come first, since
// the id and token it yields are what USER_CONNECT announces. The events read here go through
// `next_named`, so they are not added to `m_received`. A contract fault found at the end also
// counts as a failure.
std::optional<std::string> TablePlayer::enter(std::uint16_t web_port, std::uint16_t realtime_port) {
    m_web_port = web_port;
    const auto answer = server::testing::http_post(
        web_port, protocol::path::AppLogin, {{"email", m_account.email}, {"password", m_account.password}});
    const Json body = answer.json();
    // `value` throws on JSON that is not an object, so any other body is replaced by an empty
    // object and the lookups below fall back to their defaults.
    const Json login = body.is_object() ? body.value("app_login", Json::object()) : Json::object();
    if (login.value("retCode", 0) != protocol::code(protocol::SignInCode::Success))
        return "sign-in refused: " + answer.body;
    // Kept for the whole session: `reconnect` announces both again, and `history` passes the token
    // with its request.
    m_account_id = login.value("Holdem_Account_ID", "");
    m_token = login.value("Token", "");
    if (!m_client->connect(realtime_port))
        return "no realtime connection";
    if (const auto hello = m_client->next_named(event::Redis_CONNECT); !hello)
        return "no \"Redis_CONNECT\"";
    send(event::VersionCheck, {{"Version", std::string(client_version())}});
    const auto version = m_client->next_named(event::VersionCheck);
    // An answer without a "Version" field reads as false and so counts as a refusal.
    if (!version || version->payload.value("Version", false) != true)
        return "version refused";
    send(event::USER_CONNECT, {{"AccountID", m_account_id}, {"Name", m_account.name}, {"Token", m_token}});
    const auto bound = m_client->next_named(event::USER_CONNECT);
    if (!bound || bound->payload.value("RetCode", 0) != protocol::code(protocol::SessionCode::Confirmed))
        return "announcement not answered";
    return contract_faults();
}

// The answer is read with `next_named`, so it is not recorded in `m_received`. No connection and
// no answer both give nullopt.
std::optional<Chips> TablePlayer::money() {
    if (!m_client)
        return std::nullopt;
    send(event::Money_Check, {{"Name", m_account.name}, {"AccountID", m_account_id}});
    const auto answer = m_client->next_named(event::Money_Check);
    if (!answer)
        return std::nullopt;
    return number(answer->payload, "Money");
}

// Touches the web API only and keeps neither the new token nor the id, so this player still holds
// the ones from `enter`. It relies on the port `enter` stored, so `enter` must have been called
// before.
std::optional<Chips> TablePlayer::sign_in_elsewhere() const {
    const auto answer = server::testing::http_post(
        m_web_port, protocol::path::AppLogin, {{"email", m_account.email}, {"password", m_account.password}});
    const Json body = answer.json();
    const Json login = body.is_object() ? body.value("app_login", Json::object()) : Json::object();
    if (login.value("retCode", 0) != protocol::code(protocol::SignInCode::Success))
        return std::nullopt;
    return number(login, "Money");
}

// Gives a null Json when the body is not an object or lacks either field, so a caller can tell a
// missing log from an empty one.
Json TablePlayer::history() const {
    const auto answer = server::testing::http_post(m_web_port, protocol::path::LoadHoldemLog, {}, m_token);
    const Json body = answer.json();
    return body.is_object() ? body.value("LoadHoldemLog", Json::object()).value("GameData", Json()) : Json();
}

// The answer is matched by name alone: the first event of that name read after sending is
// returned, whatever request caused it.
std::optional<Json> TablePlayer::ask(std::string_view packet,
                                     const std::vector<std::pair<std::string, std::string>>& values,
                                     const std::string& answer) {
    if (!m_client)
        return std::nullopt;
    send(packet, values);
    return await(answer);
}

// The deadline is checked between events only, so one blocking read can run past it. The wait also
// ends early when `next_event` gives nothing. Contract faults are collected on both ways out, so
// none wait for a later call.
std::optional<Json> TablePlayer::await(const std::string& name, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_client && std::chrono::steady_clock::now() < deadline) {
        const auto event = m_client->next_event();
        if (!event)
            break;
        // Recorded before the name is compared, so the awaited event is in `m_received` as well as
        // returned.
        m_received.push_back({event->name, event->payload});
        if (event->name == name) {
            contract_faults();
            return event->payload;
        }
    }
    contract_faults();
    return std::nullopt;
}

// Replaces the old client outright but leaves the room, seat, hand number and hand state as they
// were. The id and token from `enter` identify the session, so no new web sign-in is made.
std::optional<std::string> TablePlayer::reconnect(std::uint16_t realtime_port) {
    m_client = std::make_unique<server::testing::RealtimeClient>();
    if (!m_client->connect(realtime_port))
        return "no realtime connection";
    if (!m_client->next_named(event::Redis_CONNECT))
        return "no \"Redis_CONNECT\"";
    // Uses `await` below rather than `next_named`, so table events that arrive ahead of the answer
    // are recorded.
    send(event::Re_Connect, {{"AccountID", m_account_id}, {"Name", m_account.name}, {"Token", m_token}});
    if (!await(event::Re_Connect))
        return "\"Re_Connect\" not answered";
    return contract_faults();
}

// Numbers and flags are written as text because `send` takes string pairs only. The seat is not
// chosen here; it comes from the server's answer.
std::optional<std::string> TablePlayer::join(const Table& table, Chips requested_stack) {
    send(event::Join_OR_Creat, {{"AccountID", m_account_id},
                                {"CharacterID", "1"},
                                {"Type", "6"},
                                {"MaxMember", std::to_string(table.seats)},
                                {"RoomRank", table.rank},
                                {"Blind", std::to_string(table.big_blind)},
                                {"BuyIn", std::to_string(table.buy_in)},
                                {"Name", m_account.name},
                                {"Money", std::to_string(requested_stack)},
                                {"Fast", table.fast ? "True" : "False"},
                                {"IsAnte", table.ante ? "True" : "False"}});
    return read_join_answer();
}

// The server's answer is read under the Join_OR_Creat name, so it shares the reader with `join`.
// On success the new room and seat replace the old ones, and every later packet addresses the new
// room.
std::optional<std::string> TablePlayer::change_room(const Table& table, const std::string& room_id,
                                                    Chips requested_stack) {
    send(event::ChangeRoom, {{"RoomID", room_id},
                             {"AccountID", m_account_id},
                             {"CharacterID", "1"},
                             {"Type", std::to_string(table.seats)},
                             {"RoomRank", table.rank},
                             {"Blind", std::to_string(table.big_blind)},
                             {"BuyIn", std::to_string(table.buy_in)},
                             {"Name", m_account.name},
                             {"Money", std::to_string(requested_stack)}});
    return read_join_answer();
}

// Needs a connected client, as it reads from `m_client` directly. The presence of "Room_Index" is
// what marks success; otherwise the whole payload goes into the reason, and the room, seat and
// chips keep their former values.
std::optional<std::string> TablePlayer::read_join_answer() {
    const auto answer = m_client->next_named(event::Join_OR_Creat);
    if (!answer || !answer->payload.contains("Room_Index"))
        return "not seated: " + (answer ? answer->payload.dump() : std::string("no answer"));
    m_room_id = text(answer->payload, "Room_ID");
    m_seat = seat_number(answer->payload, "Room_Index");
    // `m_joined_stack` stays at this figure until the next join, while `m_chips` starts from it
    // and then follows the hands and rebuys.
    m_joined_stack = number(answer->payload, "User_Chips");
    m_chips = m_joined_stack;
    m_rebuying = false;
    return contract_faults();
}

// Leaves the hand number, the hand state and `m_in_hand` untouched, since the watcher has no part
// in the hand. Running out of time or events adds an error and gives Broken.
Ending TablePlayer::watch_hand(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_client && std::chrono::steady_clock::now() < deadline) {
        const auto received = m_client->next_event();
        if (!received)
            break;
        m_received.push_back({received->name, received->payload});
        contract_faults();
        const Json& p = received->payload;
        const std::string& name = received->name;
        // RoundEnd normally closes just one street, and DisConnect merely reports a leaver. They
        // end the hand only with "AllinEnd" or a "WinnerIndex" respectively.
        if (name == event::GameEnd || name == event::FoldEnd ||
            (name == event::RoundEnd && text(p, "EndType") == "AllinEnd") ||
            (name == event::DisConnect && p.contains("WinnerIndex")))
            return Ending::Played;
    }
    m_errors.push_back("no hand ended while watching");
    return Ending::Broken;
}

// Only sends the packet. It neither waits for an answer nor changes `m_in_hand` or the ending; the
// turn code does that itself.
void TablePlayer::exit_room() {
    send(event::Room_Exit, {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
}

// With no client the packet is dropped silently, so code that runs after a disconnection needs no
// check of its own.
void TablePlayer::send(std::string_view packet,
                       const std::vector<std::pair<std::string, std::string>>& values) {
    if (m_client)
        m_client->send(packet, values);
}

// Every fault is counted and added to `m_errors`, though only the first is returned. Callers in
// the event loops ignore the result and rely on the list.
std::optional<std::string> TablePlayer::contract_faults() {
    std::optional<std::string> first;
    if (!m_client)
        return first;
    for (auto& fault : m_client->take_contract_faults()) {
        // The copy must be made before the fault is moved into `m_errors` below, or the returned
        // text could be empty.
        if (!first)
            first = fault;
        ++m_contract_fault_count;
        m_errors.push_back(std::move(fault));
    }
    return first;
}

// Sets up the generator and the chances but selects no plan: the turns are random only in hands
// whose plan is Random. All draws come from this one generator, so the same seed and the same
// events give the same choices.
void TablePlayer::play_randomly(std::uint64_t seed, Disruptions disruptions) {
    m_random.seed(seed);
    m_disruptions = disruptions;
    m_rebuys = true;
}

// `limit` covers all the planned hands together, not each one. The "Ready" sent here counts for
// the first hand; later ones are sent between hands.
Ending TablePlayer::play(const std::vector<HandPlan>& plans, std::chrono::seconds limit) {
    // -1 means no planned hand has begun, which makes `on_event` ignore the betting of a hand
    // already under way until All_Ready arrives.
    m_hand = -1;
    m_in_hand = false;
    send(event::PlayerList, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    send_ready();
    return play_on(plans, std::chrono::steady_clock::now() + limit);
}

// Only the plan changes; board, commitments and stacks carry over, and the event that stopped play
// is not handled again. `plans` is indexed by hand number from the start of `play`: stopped in
// hand 2, it needs at least three entries, with the third for the current hand. `at` throws when
// there is no such entry, including when no hand has begun.
Ending TablePlayer::resume(const std::vector<HandPlan>& plans, std::chrono::seconds limit) {
    m_state.plan = plans.at(static_cast<std::size_t>(m_hand));
    return play_on(plans, std::chrono::steady_clock::now() + limit);
}

Ending TablePlayer::play_on(const std::vector<HandPlan>& plans,
                            std::chrono::steady_clock::time_point deadline) {
    // Played is the assumption; a step that ends play by leaving or by a random disruption
    // overwrites it before returning Finished.
    m_ending = Ending::Played;
    while (m_client && std::chrono::steady_clock::now() < deadline) {
        const auto received = m_client->next_event();
        if (!received) {
            m_errors.push_back("the connection closed or went quiet in hand " + std::to_string(m_hand));
            // Dropping the client makes `dropped` true and turns later sends into no-ops.
            m_client.reset();
            m_in_hand = false;
            return Ending::Broken;
        }
        // Recorded before handling, so the event that ends play is kept too, even when handling it
        // resets the client.
        m_received.push_back({received->name, received->payload});
        const Step step = on_event(*received, plans);
        contract_faults();
        if (step == Step::Finished)
            return m_ending;
    }
    if (!m_client)
        return m_ending;
    m_errors.push_back("the planned hands did not end in time (hand " + std::to_string(m_hand) + ")");
    return Ending::Broken;
}

void TablePlayer::send_ready() {
    send(event::Ready, {{"RoomID", m_room_id},
                        {"Name", m_account.name},
                        {"Index", seat_text()},
                        {"Participation", "Participation"}});
}

// The deal is a chain in which each event is answered with the packet for the next: All_Ready with
// Set_Blind, Set_Blind with CardSetting, CardSetting with GameStart. After that the player speaks
// on its own turn and at the end of each street or hand. Finished stops the loop; Continue reads
// on.
TablePlayer::Step TablePlayer::on_event(const Event& received, const std::vector<HandPlan>& plans) {
    const Json& p = received.payload;
    const std::string& name = received.name;
    if (m_hand < 0 && name != event::All_Ready) {
        // A hand that began before this player sat down: as the client does, it answers only the
        // hand's end with its between-hands sequence, whose "Ready" counts for the next hand.
        const bool ended = name == event::GameEnd || name == event::FoldEnd ||
                           (name == event::RoundEnd && text(p, "EndType") == "AllinEnd") ||
                           (name == event::DisConnect && p.contains("WinnerIndex"));
        if (ended)
            end_hand(p);
        else if (is_between_hands(name))
            return on_between_hands(received, plans);
        return Step::Continue;
    }
    if (is_between_hands(name))
        return on_between_hands(received, plans);
    if (name == event::All_Ready) {
        // `m_hand` does not advance here, so a hand missed during a rebuy uses up no plan.
        if (m_rebuying)
            return Step::Continue; // a hand dealt without this player while it buys chips again
        ++m_hand;
        // Hands count from 0, so with two plans a third All_Ready makes `m_hand` 2 and stops play
        // with an error. The check also guards the index below.
        if (m_hand >= static_cast<int>(plans.size())) {
            m_errors.push_back("a hand started that was not planned");
            return Step::Finished;
        }
        // A fresh state keeps the last hand's folds, board and commitments out of this one.
        m_state = HandState{};
        m_state.plan = plans[static_cast<std::size_t>(m_hand)];
        send(event::Set_Blind, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == event::Set_Blind) {
        m_state.big_blind = number(p, "BlindMoney");
        m_state.top = m_state.big_blind;
        m_state.stack = chips_by_seat(p, "UserMoney");
        m_state.dealt = m_state.stack.size();
        // A seat missing from the dealt stacks has no chips in the pot, so the player is not
        // counted as in the hand.
        m_in_hand = m_state.stack.contains(m_seat);
        // Blinds are entered as commitments so that the first turn knows what is still owed. With
        // a big blind of 100 the small blind's seat gets 50 and the big blind's 100. The "PBlind"
        // seats come last and get the full 100, replacing any smaller entry.
        m_state.commit[seat_number(p, "SBlind")] = m_state.big_blind / 2;
        m_state.commit[seat_number(p, "BBlind")] = m_state.big_blind;
        for (const auto& posted : p.value("PBlind", Json::array()))
            m_state.commit[posted.get<int>()] = m_state.big_blind;
        send(event::CardSetting, {{"RoomID", m_room_id}, {"Index", seat_text()}});
    } else if (name == event::CardSetting) {
        send(event::GameStart, {{"RoomID", m_room_id}, {"AccountID", m_account_id}, {"Index", seat_text()}});
    } else if (name == event::GameStart || name == event::Betting) {
        // "PlayerIndex" is the seat that has just acted, while "Index" further down is the seat to
        // act next. -99 is handled as nobody having acted: the action count restarts, and on a
        // Betting event the commitments are cleared, whereas on GameStart the blinds must stay.
        const int actor = seat_number(p, "PlayerIndex");
        if (actor == -99) {
            if (name == event::Betting)
                m_state.commit.clear();
            m_state.actions = 0;
        } else {
            // Assigned, not added: the figure is taken as the seat's total for the street.
            m_state.commit[actor] = number(p, "user_betchip");
            ++m_state.actions;
            if (text(p, "playerbet") == "FOLD")
                m_state.folded.insert(actor);
            // Any seat's action after the pre-flop round stops this plan, before the event's
            // stacks and top are taken over and before a turn is answered.
            if (m_state.plan == HandPlan::StopAtTheFlopBet && !m_state.preflop)
                return Step::Finished;
        }
        m_state.stack = chips_by_seat(p, "UserMoney");
        m_state.top = number(p, "TopMoney");
        const bool my_turn = seat_number(p, "Index") == m_seat;
        // The ending stays Played because this drop was planned; a test sees it through `dropped`.
        // Requiring -99 limits it to the flop's first player to act.
        if (my_turn && m_state.plan == HandPlan::DropOnTheFlop && m_state.board == 3 && actor == -99) {
            m_client.reset(); // gone without a word, as a lost connection is
            return Step::Finished;
        }
        if (my_turn)
            return take_turn();
    } else if (name == event::DisConnect) {
        if (p.contains("WinnerIndex")) {
            end_hand(p); // the leaver left one player in the hand
        } else if (m_state.plan == HandPlan::LeaveOnTheFlop) {
            return Step::Finished;
        }
    } else if (name == event::RoundEnd) {
        if (text(p, "playerbet") == "FOLD")
            m_state.folded.insert(seat_number(p, "PlayerIndex"));
        if (text(p, "EndType") == "AllinEnd") {
            // The client asks for its hand's rank before each street of the run-out's animation.
            if (!m_state.folded.contains(m_seat)) {
                // The board still has its size from before the run-out, as this branch does not
                // update it. All in pre-flop gives 0 cards and four asks, on the flop 3 cards and
                // three asks, and later two. A player who folded sends none.
                const int asks = m_state.board == 0 ? 4 : m_state.board == 3 ? 3 : 2;
                for (int ask = 0; ask < asks; ++ask)
                    send(event::RankView, {{"RoomID", m_room_id},
                                           {"RoundState", text(p, "RoundState")},
                                           {"Index", seat_text()}});
            }
            end_hand(p);
        } else {
            m_state.preflop = false;
            // The number of community cards tells the plans which street it is: 3 is the flop and
            // 5 the river. Commitments, top and action count restart with it, so the next player
            // to act opens with nothing owed.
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
        end_hand(p);
    }
    return Step::Continue;
}

bool TablePlayer::is_between_hands(const std::string& name) {
    return name == event::RoomTableClear || name == event::RebuyCheck || name == event::RebuyComplete ||
           name == event::Change_ParticipationType;
}

// The usual path is RoomTableClear, then RebuyCheck, then "Ready". A busted random player instead
// goes from RebuyCheck through "Booking", RebuyComplete and "Participation" before it is ready.
// `m_rebuying` tells the two apart, since both start with the same RebuyCheck packet.
TablePlayer::Step TablePlayer::on_between_hands(const Event& received, const std::vector<HandPlan>& plans) {
    const Json& p = received.payload;
    const std::string& name = received.name;
    if (name == event::RoomTableClear) {
        if (m_rebuying)
            return Step::Continue; // the end of a hand dealt without this player
        // As the client does, a random player left with less than the big blind buys chips again:
        // the table deals in only seats that can pay their blinds, and would wait on it for ever.
        if (!m_rebuys || m_chips >= number(p, "Blind")) {
            send(event::RebuyCheck, {{"Name", m_account.name}});
            return Step::Continue;
        }
        m_rebuying = true;
        m_buy_in = number(p, "BuyIn");
        send(event::RebuyCheck, {{"Name", m_account.name}});
    } else if (name == event::RebuyCheck && !m_rebuying) {
        return ready_for_next_hand(plans);
    } else if (name == event::RebuyCheck) {
        // Booking opens the rebuy; without the money for one the player stands up to watch.
        const bool enable = p.value("Enable", false);
        m_money = number(p, "Money");
        send_participation(enable ? "Booking" : "Watching");
        if (!enable) {
            m_rebuying = false;
            m_in_hand = false;
            m_ending = Ending::Left;
            return Step::Finished;
        }
    } else if (name == event::Change_ParticipationType && m_rebuying && seat_number(p, "Index") == m_seat &&
               text(p, "Name") == m_account.name) {
        const std::string type = text(p, "ParticipationType");
        if (type == "Booking") {
            // The new stack lies between one and four buy-ins, capped by the account's money. With
            // a buy-in of 1000, money of 2500 allows up to 2500 and 9000 up to 4000. The outer
            // `max` keeps the upper bound from falling below the lower one, which the distribution
            // requires.
            const Chips most = std::max(m_buy_in, std::min(m_money, 4 * m_buy_in));
            const Chips stack = std::uniform_int_distribution<Chips>(m_buy_in, most)(m_random);
            send(event::RebuyComplete, {{"Index", seat_text()}, {"Money", std::to_string(stack)}});
            send_participation("Participation");
        } else if (type == "Participation") {
            m_rebuying = false;
            return ready_for_next_hand(plans);
        }
    } else if (name == event::RebuyComplete && seat_number(p, "Index") == m_seat) {
        m_chips = number(p, "Money");
    }
    return Step::Continue;
}

// No "Ready" is sent after the last planned hand, as it would ask for a hand without a plan. With
// three plans, play finishes once hand 2 is over. Before the first hand `m_hand` is -1, so one
// plan is enough to get ready.
TablePlayer::Step TablePlayer::ready_for_next_hand(const std::vector<HandPlan>& plans) {
    if (m_hand + 1 >= static_cast<int>(plans.size()))
        return Step::Finished;
    send_ready();
    return Step::Continue;
}

void TablePlayer::send_participation(const char* type) {
    send(event::Change_ParticipationType,
         {{"Index", seat_text()}, {"Name", m_account.name}, {"Participation", type}});
}

// Starts the between-hands sequence, whose first answer is RoomTableClear. A seat missing from
// "PlayersAllMoney" keeps its former chip count.
void TablePlayer::end_hand(const Json& ending) {
    m_in_hand = false;
    if (const auto stacks = chips_by_seat(ending, "PlayersAllMoney"); stacks.contains(m_seat))
        m_chips = stacks.at(m_seat);
    send(event::RoomTableClear, {{"RoomID", m_room_id}});
}

// Starts from a call or check, lets the plan override it, then sends one Betting packet. Amounts
// are street totals, not additions: with 50 committed and a top of 300, the call is sent as 300. A
// plan that leaves or drops returns first, so no bet follows.
TablePlayer::Step TablePlayer::take_turn() {
    const Chips bb = m_state.big_blind;
    const Chips mine = m_state.commit.contains(m_seat) ? m_state.commit.at(m_seat) : 0;
    const Chips behind = m_state.stack.contains(m_seat) ? m_state.stack.at(m_seat) : 0;
    const bool owes = m_state.top > mine;
    // Counts actions on the current street only, so each street has its own opener; posted blinds
    // are not actions.
    const bool opens = m_state.actions == 0;
    std::string word = owes ? "CALL" : "CHECK";
    Chips amount = owes ? m_state.top : mine;
    auto raise_to = [&](const char* raise_word, Chips total) {
        word = raise_word;
        amount = total;
    };
    auto leave = [&] {
        exit_room();
        m_in_hand = false;
        m_ending = Ending::Left;
        return Step::Finished;
    };
    switch (m_state.plan) {
    case HandPlan::RaiseToShowdown:
    case HandPlan::StopAtTheFlopBet:
        if (opens && m_state.preflop)
            raise_to("RAISE", 3 * bb);
        else if (opens && m_state.board == 3)
            raise_to("BET", bb);
        break;
    case HandPlan::LeaveOnTheFlop:
        if (opens && m_state.preflop)
            raise_to("RAISE", 3 * bb);
        else if (opens && m_state.board == 3)
            return leave();
        break;
    case HandPlan::LeaveClosingTheRiver:
        // True for the last player to act if the street is merely checked round. With six dealt,
        // nobody folded and five actions made, 5 + 1 + 0 equals 6 and the player leaves instead of
        // checking.
        if (m_state.board == 5 && m_state.actions + 1 + m_state.folded.size() == m_state.dealt)
            return leave();
        break;
    case HandPlan::FoldToARaise:
        if (opens)
            raise_to("RAISE", 4 * bb);
        else
            raise_to("FOLD", 0);
        break;
    case HandPlan::FoldOnTheFlop:
        // The opener bets and the player right after it, seeing one action, folds. The rest see
        // two or more and keep the default call.
        if (m_state.board == 3 && opens)
            raise_to("BET", 2 * bb);
        else if (m_state.board == 3 && m_state.actions == 1)
            raise_to("FOLD", 0);
        break;
    case HandPlan::EveryoneAllIn:
        // The total includes what is already in: 100 committed and 900 behind is sent as 1000.
        raise_to("ALLIN", mine + behind);
        break;
    case HandPlan::DropOnTheFlop:
        break;
    case HandPlan::Random:
        // `word` and `amount` go in holding the call or check, which stands unless the random turn
        // replaces it.
        if (take_random_turn(word, amount) == Step::Finished)
            return Step::Finished;
        break;
    }
    send(event::Betting, {{"RoomID", m_room_id},
                          {"Money", std::to_string(behind)},
                          {"AccountID", m_account_id},
                          {"Index", seat_text()},
                          {"BettingType", word},
                          {"BettingMoney", std::to_string(amount)}});
    return Step::Continue;
}

// One roll decides among the disruptions by subtracting each chance in turn. With leave 5, drop 3
// and second sign-in 2, a roll of 6 becomes 1, then -2, and so drops; rolls from 10 up play on.
// The chances therefore share one hundred, and a sum above it would cut the later ones short.
TablePlayer::Step TablePlayer::take_random_turn(std::string& word, Chips& amount) {
    auto percent = [this] { return std::uniform_int_distribution<int>(0, 99)(m_random); };
    int roll = percent();
    if ((roll -= m_disruptions.leave) < 0) {
        exit_room();
        m_in_hand = false;
        m_ending = Ending::Left;
        return Step::Finished;
    }
    if ((roll -= m_disruptions.drop) < 0) {
        m_client.reset();
        m_in_hand = false;
        m_ending = Ending::Dropped;
        return Step::Finished;
    }
    if ((roll -= m_disruptions.second_sign_in) < 0) {
        sign_in_elsewhere(); // the server stands this seat up and closes its connection
        m_client.reset();
        m_in_hand = false;
        m_ending = Ending::SignedInElsewhere;
        return Step::Finished;
    }
    const Chips mine = m_state.commit.contains(m_seat) ? m_state.commit.at(m_seat) : 0;
    const Chips behind = m_state.stack.contains(m_seat) ? m_state.stack.at(m_seat) : 0;
    // Drawn separately from the roll above, and sent in addition to the turn's real packet, which
    // still follows.
    if (percent() < m_disruptions.illegal)
        send_illegal(behind);
    const int choice = percent();
    // Facing a bet, the chances are 15 percent fold, 10 all-in, 25 raise and 50 call. With nothing
    // owed a fold is skipped and those rolls fall through to the all-in, making it 25 percent.
    if (choice < 15 && m_state.top > mine) {
        word = "FOLD";
        amount = 0;
    } else if (choice < 25) {
        word = "ALLIN";
        amount = mine + behind;
    } else if (choice < 50) {
        // Any amount above the top, even below the minimum raise: the server makes it the minimum.
        const Chips most = std::max(m_state.top + 1, mine + behind / 2);
        word = m_state.top == 0 ? "BET" : "RAISE";
        amount = std::uniform_int_distribution<Chips>(m_state.top + 1, most)(m_random);
    }
    return Step::Continue;
}

// Picks one of four bad packets at random. `behind` fills the "Money" field as in a real turn, so
// only the field under test is wrong. The first kind may send nothing, when no bet is owed.
void TablePlayer::send_illegal(Chips behind) {
    const Chips mine = m_state.commit.contains(m_seat) ? m_state.commit.at(m_seat) : 0;
    auto betting = [&](const std::string& room, const std::string& index, const char* word,
                       const std::string& money) {
        send(event::Betting, {{"RoomID", room},
                              {"Money", std::to_string(behind)},
                              {"AccountID", m_account_id},
                              {"Index", index},
                              {"BettingType", word},
                              {"BettingMoney", money}});
    };
    switch (std::uniform_int_distribution<int>(0, 3)(m_random)) {
    case 0: // a check facing a bet is refused; with nothing owed the check is legal, so it is a call
        if (m_state.top > mine)
            betting(m_room_id, seat_text(), "CHECK", std::to_string(mine));
        break;
    case 1: // another seat's turn
        betting(m_room_id, std::to_string(m_seat + 1), "FOLD", "0");
        break;
    case 2: // another room
        betting(m_room_id + "0", seat_text(), "FOLD", "0");
        break;
    default: // an amount that is not a number
        betting(m_room_id, seat_text(), "RAISE", "-x");
        break;
    }
}

} // namespace holdem::e2e
