/*
 * Turns the players' cards and the visible part of the board into calculator text, has the hands
 * counted, and writes a percentage on the label of each seat that belongs to the table. Input is
 * checked first, and a bad entry ends the whole calculation with a log line. Seats, pockets,
 * counts and percentages share one index, which is how a result finds its way back to its seat.
 */
#include "client/table/odds/odds_display.h"

#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"
#include "common/cards.h"
#include "common/log.h"
#include "eval/odds_calculator.h"
#include "eval/odds_percent.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace holdem::table {
namespace {

constexpr std::string_view other_failure =
    "Unable to process: Please check pocket, board, and dead card definitions for errors.";

// The server names cards by suit letter and rank ("S14", the card pictures' names) while the calculator
// reads rank then suit ("As"): convert, and pass anything else through for the calculator to judge.
std::string calculator_text(const Json& card) {
    std::string name = json_text(card);
    return server_name_to_text(name).value_or(name);
}

// The whole key has to be a number that fits an int: "12" gives 12, while "", "3a" and an
// overflowing value give nothing. "-1" does parse, and is left out later when the labels are
// built.
std::optional<int> seat_number(std::string_view key) {
    int seat = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), seat);
    if (key.empty() || error != std::errc{} || end != key.data() + key.size())
        return std::nullopt;
    return seat;
}

struct Seat {
    int number = 0;
    std::string pocket;
};

struct OddsLabel {
    int view_index = 0;
    std::string text;
    core::Color colour;
};

} // namespace

OddsDisplay::OddsDisplay(core::GameData& data, OddsLabels& labels) : m_data(data), m_labels(labels) {}

void OddsDisplay::OnStart_Calculate(const Json& PlayersCard, const Json& ComunityNumber,
                                    int Community_Count) {
    // A count of 0 is accepted and means an empty board; a count equal to the array's size uses
    // all of it.
    if (!PlayersCard.is_object() || !ComunityNumber.is_array() || Community_Count < 0 ||
        static_cast<std::size_t>(Community_Count) > ComunityNumber.size()) {
        log_error(std::string(other_failure));
        return;
    }
    std::vector<Seat> seats;
    std::vector<std::string> pockets;
    for (const auto& [key, cards] : PlayersCard.items()) {
        auto seat = seat_number(key);
        if (!seat || !cards.is_array() || cards.size() < 2) {
            log_error(std::string(other_failure));
            return;
        }
        // Both lists grow together, so that wins[i] and ties[i] below belong to seats[i].
        seats.push_back({*seat, calculator_text(cards[0]) + " " + calculator_text(cards[1])});
        pockets.push_back(seats.back().pocket);
    }
    std::string board;
    for (int i = 0; i < Community_Count; ++i)
        board += calculator_text(ComunityNumber[static_cast<std::size_t>(i)]) + " ";

    auto counts = eval::Odds_Calculator::HandOdds(pockets, board);
    if (!counts) {
        log_error("Unable to process: " + std::string(eval::error_text(counts.error())) + ".");
        return;
    }
    // With no players max_element would have nothing to point at, and with no hands counted there
    // is no total to take a share of.
    if (counts->totalHands == 0 || seats.empty())
        return;

    std::vector<double> percents;
    for (std::size_t i = 0; i < seats.size(); ++i)
        percents.push_back(eval::odds_percent(counts->wins[i], counts->ties[i], counts->totalHands));
    // The exact comparison with this value below works because it is a copy of one of the list's
    // own entries. Equal leaders all get the best colour: 45, 45 and 10 give two green labels and
    // one orange.
    const double best = *std::max_element(percents.begin(), percents.end());

    // Every label is worked out before any is written, so a failure leaves them all as they were.
    const core::CustomFunction seat_mapping(m_data);
    std::vector<OddsLabel> labels;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // Such a seat still counted as a hand in the odds; it just has no view to write on.
        if (seats[i].number < 0 || seats[i].number >= m_data.Room_MaxMember)
            continue;
        labels.push_back({seat_mapping.Client_Index(seats[i].number), eval::format_odds_percent(percents[i]),
                          percents[i] == best ? best_odds_colour : other_odds_colour});
    }
    for (const OddsLabel& label : labels)
        m_labels.show_odds(label.view_index, label.text, label.colour);
}

} // namespace holdem::table
