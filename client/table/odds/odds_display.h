#pragma once

#include "client/table/odds/odds_labels.h"
#include "common/json_text.h"

namespace holdem::core {
struct GameData;
}

namespace holdem::table {

// Pure green for the best odds at the table, orange for the others.
inline constexpr core::Color best_odds_colour{0, 1, 0, 1};
inline constexpr core::Color other_odds_colour{1, 168.0 / 255.0, 0, 1};

// Shows every all-in player's exact chance of winning on its seat. Nothing here reaches the caller:
// a failure goes to the developer log and leaves the labels as they were.
class OddsDisplay {
public:
    OddsDisplay(core::GameData& data, OddsLabels& labels);

    // PlayersCard: seat number (decimal text) -> [card, card] in the server's card names ("S14");
    // the board is the first Community_Count names of ComunityNumber.
    void OnStart_Calculate(const Json& PlayersCard, const Json& ComunityNumber, int Community_Count);

private:
    core::GameData& m_data;
    OddsLabels& m_labels;
};

} // namespace holdem::table
