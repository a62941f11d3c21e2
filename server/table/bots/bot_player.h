#pragma once

#include "server/engine/betting_request.h"
#include "server/engine/hand.h"
#include "server/engine/random_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace holdem::server::table::bots {

using engine::Chips;

// What a bot may know when it acts: public table state and its own two cards, nothing hidden.
struct BotView {
    std::array<Card, 2> hole{};
    std::vector<Card> board;
    int opponents = 1; // other seats still holding cards
    Chips to_call = 0;
    Chips stack = 0;
    Chips street_commit = 0;
    Chips top = 0;
    Chips min_raise_to = 0;
    Chips pot = 0;
    Chips big_blind = 0;
};

BotView view_for(const engine::Hand& hand, int seat);

// The chance to win against `opponents` random hands, by sampling the unseen cards.
double estimate_equity(const BotView& view, engine::RandomSource& random, int samples);

// A decision from hand strength against pot odds, with some variety, as the word and amount a
// client would send. Always maps to a legal action.
struct BotDecision {
    std::string word;
    Chips money = 0;
};
BotDecision decide(const BotView& view, engine::RandomSource& random);

// The account id a bot's seat carries: "bot:" and its number; never a real account.
inline constexpr std::string_view bot_account_prefix = "bot:";

// Display names for bot seats.
std::string bot_name(int number);

} // namespace holdem::server::table::bots
