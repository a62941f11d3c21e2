#pragma once

#include "common/cards.h"
#include "server/engine/hand.h"
#include "server/rooms/room_play.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server::table {

// The events a table sends, built from the hand engine's state. Members keep the order the
// clients read them in. Nothing here changes the hand or the table.

// Seat numbers are object keys ("0", "1", …) wherever an event maps seats to values.
std::string seat_key(int seat);
Json card_names(const std::vector<Card>& cards);
// The street whose board cards the client shows for a board of `cards` cards.
std::string_view street_for_board(std::size_t cards);

// Every dealt-in seat's stack by seat, in dealing order.
Json user_money(const engine::Hand& hand);
// "Betting": `actor` (-99 for none) made `word`, `next` is to act.
Json betting_event(const engine::Hand& hand, int actor, std::string_view word, int next);
// "Set Blind": the dealer, the blinds and the posted big blinds of a freshly dealt hand.
Json set_blind_event(const engine::Hand& hand);
// "CardSetting": whether the asker plays, the dealing order and the hole cards of `cards_of`.
Json card_setting_answer(const engine::Hand* hand, bool plays, std::optional<int> cards_of);
// "RankView": `seat`'s best hand with the first `board_cards` board cards.
Json rank_view(const engine::Hand& hand, int seat, std::size_t board_cards);

// "RoundEnd" opens with the closing action's amounts as the action made them (before any uncalled
// part went back; the settlement tells the return).
Json round_end_event(const engine::Hand& hand, int actor, std::string_view word);
// The board after the street dealt, shown as the street `shown`.
void add_board(Json& event, const engine::Hand& hand, std::string_view shown);
// The showdown of a finished hand: every live seat's cards, winners, winnings, the winning rank.
void add_settlement(Json& event, const engine::Hand& hand, Json players_all_money);

struct TableEvent {
    std::string_view name;
    Json payload;
};
// How a finished hand is announced: "DisConnect" when `leaver` left the last opponent alone,
// "FoldEnd" when everyone else folded, "GameEnd" after a showdown.
TableEvent hand_end_event(const engine::Hand& hand, int actor, std::string_view word,
                          std::optional<int> leaver, Json players_all_money);

} // namespace holdem::server::table
