/*
 * Builds the JSON payloads a table sends from the state of the hand. Small helpers give the shared
 * parts (seat keys, card names, stacks by seat), and each event function adds its own members to
 * them. A street's end is put together by the caller from round_end_event and add_board, while
 * hand_end_event chooses the event for a finished hand and fills it, using add_settlement for a
 * showdown. The functions take the hand as const and keep no state, so an event shows the hand as
 * it stands at the call.
 */
#include "server/table/table_events.h"

#include "common/protocol/event_names.h"
#include "server/engine/hand_strength.h"

#include <string>

namespace holdem::server::table {

using namespace engine;

std::string seat_key(int seat) {
    return std::to_string(seat);
}

Json card_names(const std::vector<Card>& cards) {
    Json names = Json::array();
    for (Card card : cards)
        names.push_back(card.server_name());
    return names;
}

// Counts other than 0, 3 and 4 are named as the river, so a caller should pass the size of a
// completed street.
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

Json user_money(const Hand& hand) {
    Json money = Json::object();
    for (int seat : hand.dealing_order())
        money[seat_key(seat)] = hand.stack(seat);
    return money;
}

// A negative `actor` has no seat to look up, so its two amounts are sent as 0. The amounts are
// read after the action: a caller must apply it to the hand first.
Json betting_event(const Hand& hand, int actor, std::string_view word, int next) {
    return Json{{"playerbet", word},
                {"PlayerIndex", actor},
                {"user_betchip", actor >= 0 ? hand.street_commit(actor) : 0},
                {"TopMoney", hand.top()},
                {"PlayerChip", actor >= 0 ? hand.stack(actor) : 0},
                {"UserMoney", user_money(hand)},
                {"TableChip", hand.pot_total()},
                {"Index", next}};
}

Json set_blind_event(const Hand& hand) {
    const HandSetup& setup = hand.setup();
    return Json{{"UserMoney", user_money(hand)},
                {"Dealer", setup.dealer},
                {"BBlind", setup.big_blind},
                {"SBlind", setup.small_blind},
                {"BlindMoney", setup.big_blind_amount},
                {"PBlind", setup.posted},
                {"Blind", std::to_string(static_cast<int>(setup.small_blind_amount)) + "/" +
                              std::to_string(static_cast<int>(setup.big_blind_amount))}};
}

// Without a hand the answer is "IsPlay" alone. Without `cards_of`, or for a seat the hand has no
// cards for, "LCard" and "RCard" are left out and not sent empty.
Json card_setting_answer(const Hand* hand, bool plays, std::optional<int> cards_of) {
    Json answer{{"IsPlay", plays}};
    if (hand) {
        answer["List"] = hand->dealing_order();
        if (const auto hole = cards_of ? hand->hole_cards(*cards_of) : std::nullopt) {
            answer["LCard"] = (*hole)[0].server_name();
            answer["RCard"] = (*hole)[1].server_name();
        }
    }
    return answer;
}

// `seat` must have been dealt in and `board_cards` must not exceed the board, since neither is
// checked. The two hole cards are ranked with that part of the board: 0 ranks the pair of cards
// alone, 3 ranks five cards.
Json rank_view(const Hand& hand, int seat, std::size_t board_cards) {
    const auto hole = *hand.hole_cards(seat);
    std::vector<Card> cards{hole[0], hole[1]};
    cards.insert(cards.end(), hand.board().begin(),
                 hand.board().begin() + static_cast<std::ptrdiff_t>(board_cards));
    const HandStrength strength = evaluate_best(cards);
    return Json{{"Rank", rank_text(strength)},
                {"Point", strength.point},
                {"UserRankInfo", card_names(strength.best)}};
}

namespace {

// The closing action's amounts as the action made them: an uncalled part that went back since is
// told only in the settlement ("MPSP_Data"), never here as well.
struct ClosingAmounts {
    Chips street_commit = 0;
    Chips stack = 0;
};

ClosingAmounts closing_amounts(const Hand& hand, int actor) {
    if (actor < 0)
        return {};
    // The last record keeps the amounts from the moment of the action. If a seat bet 500 and 200
    // of it went back uncalled, the record still says 500 while the hand may already say 300. When
    // the last record belongs to another seat, the hand's present amounts are used.
    const auto& records = hand.records();
    if (!records.empty() && records.back().seat == actor)
        return {records.back().street_commit, records.back().stack_after};
    return {hand.street_commit(actor), hand.stack(actor)};
}

} // namespace

Json round_end_event(const Hand& hand, int actor, std::string_view word) {
    const ClosingAmounts closing = closing_amounts(hand, actor);
    return Json{{"playerbet", word},
                {"PlayerIndex", actor},
                {"PlayerChip", closing.stack},
                {"PrevePlayerChip", closing.stack},
                {"user_betchip", closing.street_commit}};
}

void add_board(Json& event, const Hand& hand, std::string_view shown) {
    event["TableChip"] = hand.pot_total();
    event["RoomState"] = shown;
    event["RoundState"] = shown;
    event["c_card"] = card_names(hand.board());
}

namespace {

Json received_by_seat(const HandResult& result) {
    Json mpsp = Json::object();
    for (const auto& [seat, amount] : result.received)
        mpsp[seat_key(seat)] = amount;
    return mpsp;
}

} // namespace

// Needs a finished hand, because the result and the cards of each live seat are read without a
// check.
void add_settlement(Json& event, const Hand& hand, Json players_all_money) {
    const HandResult& result = hand.result();
    Json cards = Json::object();
    for (int seat : hand.live_seats()) {
        const auto hole = *hand.hole_cards(seat);
        cards[seat_key(seat)] = Json::array({hole[0].server_name(), hole[1].server_name()});
    }
    event["PlayersCard"] = cards;
    event["WinnerIndex"] = result.winners;
    event["MPSP_Data"] = received_by_seat(result);
    event["ReturnCard"] = card_names(result.winning_cards);
    // A result without a ranked hand sends an empty text, so the member is present either way.
    event["WinnerRank"] = result.best ? rank_text(*result.best) : std::string();
    event["PlayersAllMoney"] = std::move(players_all_money);
}

// The order of the tests decides the event. `leaver` comes first because a hand ended by a leaving
// player is a fold win too, and would otherwise go out as "FoldEnd". The result must name at least
// one winner.
TableEvent hand_end_event(const Hand& hand, int actor, std::string_view word, std::optional<int> leaver,
                          Json players_all_money) {
    const HandResult& result = hand.result();
    const int winner = result.winners.front();
    // Holds the share of the first winner; in a split pot the other shares are found in
    // "MPSP_Data".
    Chips winner_received = 0;
    for (const auto& [seat, amount] : result.received)
        if (seat == winner)
            winner_received = amount;
    if (leaver)
        return {protocol::event::DisConnect, Json{{"Index", *leaver},
                                                  {"WinnerIndex", winner},
                                                  {"TotalMoney", winner_received},
                                                  {"PlayersAllMoney", std::move(players_all_money)}}};
    const ClosingAmounts closing = closing_amounts(hand, actor);
    const Chips actor_commit = closing.street_commit;
    const Chips actor_stack = closing.stack;
    // For a fold win "TableChip" is what the winner received, while the showdown below sends the
    // hand's pot total.
    if (result.end == EndKind::FoldWin)
        return {protocol::event::FoldEnd, Json{{"PlayerIndex", actor},
                                               {"playerbet", word},
                                               {"user_betchip", actor_commit},
                                               {"PrevePlayerChip", actor_stack},
                                               {"TableChip", winner_received},
                                               {"WinnerIndex", winner},
                                               {"MPSP_Data", received_by_seat(result)},
                                               {"PlayersAllMoney", std::move(players_all_money)}}};
    Json event{{"PlayerIndex", actor},
               {"playerbet", word},
               {"user_betchip", actor_commit},
               {"PrevePlayerChip", actor_stack},
               {"TableChip", hand.pot_total()}};
    add_settlement(event, hand, std::move(players_all_money));
    return {protocol::event::GameEnd, std::move(event)};
}

} // namespace holdem::server::table
