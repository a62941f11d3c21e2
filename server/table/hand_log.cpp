/*
 * Turns a finished hand into a history entry, keeps it in the store as JSON text and renders it
 * for the account that asks. make_log_entry reads the settled hand; HandLogBook::record passes the
 * entry through hand_record to the store, and load_holdem_log brings it back through
 * read_hand_record and game_log_for. The stored text holds the hole cards of each listed player,
 * so game_log_for is the step that keeps hidden ones from other askers. The functions share no
 * state: the entry carries what the later steps need.
 */
#include "server/table/hand_log.h"

#include "common/log.h"
#include "server/store/store.h"

#include <algorithm>
#include <charconv>

namespace holdem::server::table {

using namespace engine;

namespace {

using Json = nlohmann::ordered_json;

// Added to a bot's own number, so "bot:7" becomes 900000007. Bots and accounts stay apart as long
// as account ids are below this value.
constexpr long long bot_numbers_from = 900'000'000;

std::string cards_text(const std::vector<Card>& cards) {
    std::string text;
    for (Card c : cards) {
        if (!text.empty())
            text += ' ';
        text += c.server_name();
    }
    return text;
}

// The client shows a line with "******" as one line, and splits any other after its first word.
std::string street_line(const std::string& text) {
    return "****** " + text + " ******";
}

// Accepts an id when the whole text is one decimal number. "12" gives 12; "bot:3" fails at its
// first character and "12x" leaves a rest, so both give nullopt. This is how bots are kept out of
// the store.
std::optional<AccountId> stored_account(const std::string& account) {
    AccountId id = 0;
    const auto [end, error] = std::from_chars(account.data(), account.data() + account.size(), id);
    if (error != std::errc() || end != account.data() + account.size())
        return std::nullopt;
    return id;
}

Json cards_json(const std::vector<Card>& cards) {
    Json names = Json::array();
    for (Card c : cards)
        names.push_back(c.server_name());
    return names;
}

// One unreadable name rejects the whole list, so a damaged record does not turn into a hand with a
// card missing. An empty array is fine: a hand that ended before the flop has no board.
std::optional<std::vector<Card>> read_cards(const Json& names) {
    if (!names.is_array())
        return std::nullopt;
    std::vector<Card> cards;
    for (const auto& name : names) {
        const auto card = name.is_string() ? Card::from_server_name(name.get<std::string>()) : std::nullopt;
        if (!card)
            return std::nullopt;
        cards.push_back(*card);
    }
    return cards;
}

} // namespace

// Text that is not a number in full, such as "" or "12x", gives 0.
long long user_number_of(const std::string& account) {
    long long number = 0;
    const char* begin = account.data();
    const char* end = account.data() + account.size();
    if (account.starts_with("bot:"))
        begin += 4;
    const auto [last, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || last != end)
        return 0;
    return account.starts_with("bot:") ? bot_numbers_from + number : number;
}

// Needs a finished hand whose winnings are already in the stacks, because the results are read
// from them.
HandLogEntry make_log_entry(const Hand& hand, const std::map<int, SeatedPlayer>& players,
                            std::int64_t played_at) {
    HandLogEntry entry;
    entry.played_at = played_at;
    entry.board = hand.board();
    const HandResult& result = hand.result();
    std::map<int, std::string> name_of;
    std::map<int, long long> number_of;
    for (const HandSeat& seat : hand.setup().seats) {
        const auto it = players.find(seat.seat);
        // A dealt-in seat missing from `players` gets no entry and no place among the winners, but
        // its actions still appear in the detail as "Seat 4" or the like.
        if (it == players.end())
            continue;
        HandLogEntry::Player p;
        p.account = it->second.account_id;
        p.user_number = user_number_of(p.account);
        p.name = it->second.name;
        p.hole = *hand.hole_cards(seat.seat);
        // A fold win shows no cards, and a seat that folded stays hidden even when others reach
        // the showdown.
        p.shown = result.end == EndKind::Showdown && !hand.folded(seat.seat);
        // `seat.stack` is the stack the hand began with, so 1000 that ends as 1150 gives 150, and
        // 1000 that ends as 900 gives -100.
        p.result = hand.stack(seat.seat) - seat.stack;
        name_of[seat.seat] = p.name;
        number_of[seat.seat] = p.user_number;
        entry.players.push_back(std::move(p));
    }
    // game_log_for adds its keys in this order and ordered_json keeps it, so the order has to be
    // right before the entry is used.
    std::sort(entry.players.begin(), entry.players.end(),
              [](const auto& a, const auto& b) { return a.user_number < b.user_number; });
    for (int seat : result.winners)
        if (number_of.contains(seat))
            entry.winners.push_back(number_of[seat]);
    // Summed from the payouts, so the pot agrees with the "Winner" lines written below.
    for (const auto& [seat, amount] : result.received)
        entry.pot += amount;

    auto name = [&](int seat) {
        return name_of.contains(seat) ? name_of[seat] : "Seat " + std::to_string(seat);
    };
    const HandSetup& setup = hand.setup();
    entry.detail.push_back(street_line("Blinds " + std::to_string(setup.small_blind_amount) + "/" +
                                       std::to_string(setup.big_blind_amount)));
    for (const PostRecord& post : hand.posts()) {
        // Indexed by the value of `post.kind`, so the order of these words must follow the order
        // of its enumerators.
        static constexpr const char* kinds[] = {"ante", "small blind", "big blind", "posted blind"};
        entry.detail.push_back(name(post.seat) + " " + kinds[static_cast<int>(post.kind)] + " " +
                               std::to_string(post.amount));
    }
    // Starts empty, so that the first record opens a heading whatever its street is.
    std::optional<Street> street;
    std::size_t shown_board = 0;
    // Writes a heading when the street changes and does nothing for further records of the same
    // street. The board is already the final one, so each heading cuts it to what that street
    // showed: with five cards dealt, the flop heading takes the first three.
    auto open_street = [&](Street s) {
        if (street == s)
            return;
        street = s;
        const std::size_t cards = s == Street::PreFlop ? 0
                                  : s == Street::Flop  ? 3
                                  : s == Street::Turn  ? 4
                                                       : 5;
        if (cards == 0) {
            entry.detail.push_back(street_line(std::string(street_name(s))));
            return;
        }
        shown_board = cards;
        entry.detail.push_back(
            street_line(std::string(street_name(s)) + " " +
                        cards_text(std::vector<Card>(entry.board.begin(), entry.board.begin() + cards))));
    };
    for (const ActionRecord& record : hand.records()) {
        open_street(record.street);
        std::string line = name(record.seat) + " " + std::string(action_word(record.kind));
        // The amount is the seat's total for the street, not the chips just added: a call that
        // goes from 20 to 60 is written as 60.
        if (record.kind != ActionKind::Fold && record.kind != ActionKind::Check)
            line += " " + std::to_string(record.street_commit);
        entry.detail.push_back(line);
    }
    // Cards dealt after the last action have no heading of their own. When the betting ends on the
    // flop and the board runs out, 3 of 5 cards were shown, and the full board gets this line.
    if (shown_board < entry.board.size())
        entry.detail.push_back(street_line("Board " + cards_text(entry.board)));
    for (const auto& p : entry.players)
        if (p.shown)
            entry.detail.push_back(p.name + " shows " + cards_text({p.hole[0], p.hole[1]}));
    for (const auto& [seat, amount] : result.received)
        entry.detail.push_back("Winner " + name(seat) + " " + std::to_string(amount));
    entry.detail.push_back("END");
    return entry;
}

// An asker who was not dealt in gets "Index" 0 and sees the shown cards alone.
Json game_log_for(const HandLogEntry& entry, const std::string& asker, UtcOffset zone) {
    Json hand_cards = Json::object();
    Json names = Json::object();
    Json results = Json::object();
    long long own = 0;
    for (const auto& p : entry.players) {
        const std::string key = std::to_string(p.user_number);
        // Stays an empty array for hidden cards. The player's key is written all the same, so the
        // three objects keep the same players.
        Json cards = Json::array();
        if (p.shown || p.account == asker)
            cards = Json::array({p.hole[0].server_name(), p.hole[1].server_name()});
        if (p.account == asker)
            own = p.user_number;
        hand_cards[key] = cards;
        names[key] = p.name;
        results[key] = p.result;
    }
    Json log{{"Index", own},
             {"Time", iso8601_text(entry.played_at, zone)},
             {"CommunityCard", cards_json(entry.board)},
             {"UserHandCard", hand_cards},
             {"UserName", names},
             {"Result", results}};
    // A single winner is written as a plain number and a split pot as an array, so the type of
    // this member depends on the hand.
    if (entry.winners.size() == 1)
        log["WinnerIndex"] = entry.winners.front();
    else
        log["WinnerIndex"] = entry.winners;
    log["EndMoney"] = std::to_string(entry.pot);
    log["Detail"] = entry.detail;
    return log;
}

// Contains hidden cards and account ids, so the text is meant for the store and not for a client.
// read_hand_record must know the same member names; the time is not in the text and is handed to
// the store beside it.
std::string hand_record(const HandLogEntry& entry) {
    Json players = Json::array();
    for (const auto& p : entry.players)
        players.push_back({{"account", p.account},
                           {"number", p.user_number},
                           {"name", p.name},
                           {"hole", cards_json({p.hole[0], p.hole[1]})},
                           {"shown", p.shown},
                           {"result", p.result}});
    return Json{{"board", cards_json(entry.board)},
                {"players", players},
                {"winners", entry.winners},
                {"pot", entry.pot},
                {"detail", entry.detail}}
        .dump();
}

std::optional<HandLogEntry> read_hand_record(std::string_view record, std::int64_t played_at) {
    // With exceptions switched off, broken text yields a discarded value. The first `at` on it
    // then throws inside the try block and ends as nullopt like any other malformed record.
    const Json json = Json::parse(record, nullptr, false);
    try {
        HandLogEntry entry;
        entry.played_at = played_at;
        const auto board = read_cards(json.at("board"));
        if (!board)
            return std::nullopt;
        entry.board = *board;
        for (const auto& p : json.at("players")) {
            const auto hole = read_cards(p.at("hole"));
            // The two cards are indexed below, so any other count has to be refused first.
            if (!hole || hole->size() != 2)
                return std::nullopt;
            // The values are matched by position and must follow the order of the members in
            // HandLogEntry::Player.
            entry.players.push_back({p.at("account").get<std::string>(),
                                     p.at("number").get<long long>(),
                                     p.at("name").get<std::string>(),
                                     {(*hole)[0], (*hole)[1]},
                                     p.at("shown").get<bool>(),
                                     p.at("result").get<Chips>()});
        }
        entry.winners = json.at("winners").get<std::vector<long long>>();
        entry.pot = json.at("pot").get<Chips>();
        entry.detail = json.at("detail").get<std::vector<std::string>>();
        return entry;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

void HandLogBook::record(Store& store, const HandLogEntry& entry) const {
    std::vector<AccountId> keepers;
    for (const auto& p : entry.players)
        if (const auto id = stored_account(p.account))
            keepers.push_back(*id);
    // A hand played by bots alone has nobody to keep it for and is not stored.
    if (keepers.empty())
        return;
    // A failed write is logged and not reported to the caller.
    if (!store.record_hand(entry.played_at, hand_record(entry), keepers, m_per_account))
        log_error("hand log: a hand could not be stored");
}

Json HandLogBook::load_holdem_log(Store& store, const std::string& account) const {
    Json data = Json::array();
    // An account that is not a stored number gets the normal answer with an empty "GameData".
    if (const auto id = stored_account(account))
        for (const StoredHand& hand : store.hand_log(*id, m_per_account)) {
            const auto entry = read_hand_record(hand.record, hand.played_at);
            if (!entry) {
                log_error("hand log: hand " + std::to_string(hand.id) + " is not a record of this server");
                // Skips the one record, so that the rest of the history still reaches the player.
                continue;
            }
            data.push_back(
                Json{{"Primary_key", hand.id}, {"GameLog", game_log_for(*entry, account, m_zone)}});
        }
    return {{"LoadHoldemLog", {{"retCode", 1}, {"GameData", data}}}};
}

} // namespace holdem::server::table
