#include "server/table/hand_log.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace holdem::server::table {

using namespace engine;

namespace {

using Json = nlohmann::ordered_json;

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

} // namespace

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

HandLogEntry make_log_entry(const Hand& hand, const std::map<int, SeatedPlayer>& players, std::int64_t key,
                            std::string time) {
    HandLogEntry entry;
    entry.key = key;
    entry.time = std::move(time);
    entry.board = hand.board();
    const HandResult& result = hand.result();
    std::map<int, std::string> name_of;
    std::map<int, long long> number_of;
    for (const HandSeat& seat : hand.setup().seats) {
        const auto it = players.find(seat.seat);
        if (it == players.end())
            continue;
        HandLogEntry::Player p;
        p.account = it->second.account_id;
        p.user_number = user_number_of(p.account);
        p.name = it->second.name;
        p.hole = *hand.hole_cards(seat.seat);
        p.shown = result.end == EndKind::Showdown && !hand.folded(seat.seat);
        p.result = hand.stack(seat.seat) - seat.stack;
        name_of[seat.seat] = p.name;
        number_of[seat.seat] = p.user_number;
        entry.players.push_back(std::move(p));
    }
    std::sort(entry.players.begin(), entry.players.end(),
              [](const auto& a, const auto& b) { return a.user_number < b.user_number; });
    for (int seat : result.winners)
        if (number_of.contains(seat))
            entry.winners.push_back(number_of[seat]);
    for (const auto& [seat, amount] : result.received)
        entry.pot += amount;

    auto name = [&](int seat) {
        return name_of.contains(seat) ? name_of[seat] : "Seat " + std::to_string(seat);
    };
    const HandSetup& setup = hand.setup();
    entry.detail.push_back("Blinds " + std::to_string(setup.small_blind_amount) + "/" +
                           std::to_string(setup.big_blind_amount));
    for (const PostRecord& post : hand.posts()) {
        static constexpr const char* kinds[] = {"ante", "small blind", "big blind", "posted blind"};
        entry.detail.push_back(name(post.seat) + " " + kinds[static_cast<int>(post.kind)] + " " +
                               std::to_string(post.amount));
    }
    std::optional<Street> street;
    std::size_t shown_board = 0;
    auto open_street = [&](Street s) {
        if (street == s)
            return;
        street = s;
        const std::size_t cards = s == Street::PreFlop ? 0
                                  : s == Street::Flop  ? 3
                                  : s == Street::Turn  ? 4
                                                       : 5;
        if (cards == 0) {
            entry.detail.push_back("PreFlop");
            return;
        }
        shown_board = cards;
        entry.detail.push_back(
            std::string(street_name(s)) + " " +
            cards_text(std::vector<Card>(entry.board.begin(), entry.board.begin() + cards)));
    };
    for (const ActionRecord& record : hand.records()) {
        open_street(record.street);
        std::string line = name(record.seat) + " " + std::string(action_word(record.kind));
        if (record.kind != ActionKind::Fold && record.kind != ActionKind::Check)
            line += " " + std::to_string(record.street_commit);
        entry.detail.push_back(line);
    }
    if (shown_board < entry.board.size())
        entry.detail.push_back("Board " + cards_text(entry.board));
    for (const auto& p : entry.players)
        if (p.shown)
            entry.detail.push_back(p.name + " shows " + cards_text({p.hole[0], p.hole[1]}));
    for (const auto& [seat, amount] : result.received)
        entry.detail.push_back("Winner " + name(seat) + " " + std::to_string(amount));
    entry.detail.push_back("END");
    return entry;
}

Json game_log_for(const HandLogEntry& entry, const std::string& asker) {
    Json hand_cards = Json::object();
    Json names = Json::object();
    Json results = Json::object();
    long long own = 0;
    for (const auto& p : entry.players) {
        const std::string key = std::to_string(p.user_number);
        Json cards = Json::array();
        if (p.shown || p.account == asker)
            cards = Json::array({p.hole[0].server_name(), p.hole[1].server_name()});
        if (p.account == asker)
            own = p.user_number;
        hand_cards[key] = cards;
        names[key] = p.name;
        results[key] = p.result;
    }
    Json board = Json::array();
    for (Card c : entry.board)
        board.push_back(c.server_name());
    Json log{{"Index", own},           {"Time", entry.time},
             {"CommunityCard", board}, {"UserHandCard", hand_cards},
             {"UserName", names},      {"Result", results}};
    if (entry.winners.size() == 1)
        log["WinnerIndex"] = entry.winners.front();
    else
        log["WinnerIndex"] = entry.winners;
    log["EndMoney"] = std::to_string(entry.pot);
    log["Detail"] = entry.detail;
    return log;
}

void HandLogBook::record(HandLogEntry entry) {
    auto shared = std::make_shared<const HandLogEntry>(std::move(entry));
    for (const auto& p : shared->players) {
        if (p.account.starts_with("bot:"))
            continue;
        auto& hands = m_by_account[p.account];
        hands.push_front(shared);
        while (hands.size() > m_per_account)
            hands.pop_back();
    }
}

Json HandLogBook::load_holdem_log(const std::string& account) const {
    Json data = Json::array();
    if (const auto it = m_by_account.find(account); it != m_by_account.end())
        for (const auto& hand : it->second)
            data.push_back(Json{{"Primary_key", hand->key}, {"GameLog", game_log_for(*hand, account)}});
    return {{"LoadHoldemLog", {{"retCode", 1}, {"GameData", data}}}};
}

} // namespace holdem::server::table
