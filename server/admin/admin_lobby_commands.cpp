// The operator's lobby commands: the news, rewards, and a test server's calendar clock.

#include "common/log.h"
#include "server/admin/admin_commands.h"
#include "server/admin/command_words.h"
#include "server/session/payload.h"

namespace holdem::server {

namespace {

// This is 400 days, or 34,560,000 seconds: the most that one advance-clock command may add. It
// bounds a single step and not the sum of several.
constexpr std::int64_t latest_clock_step_seconds = 400LL * 24 * 3600;

// The operator's text with "\n" (a backslash and an n) between paragraphs.
std::vector<std::string> paragraphs_of(std::string_view text) {
    // The result has at least one entry, since empty text gives one empty paragraph. For `one\n
    // two` the mark is found at 3, so "one" is stored, start becomes 5, and the rest is stored as
    // "two" without its blank.
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0;;) {
        // On the last round end is npos, so end - start is a huge count, which substr() cuts down
        // to what is left of the text.
        const auto end = text.find("\\n", start);
        paragraphs.emplace_back(trim(text.substr(start, end - start), spaces_and_tabs));
        if (end == std::string_view::npos)
            return paragraphs;
        start = end + 2;
    }
}

} // namespace

// An empty result means that the word is none of these commands. It differs from a reply marked
// false, which means that the command was known and refused.
std::optional<AdminReply> AdminCommands::execute_lobby(std::string_view command, std::string_view rest) {
    if (command == "news") {
        const auto listing = m_lobby.news.listing();
        return AdminReply{true, listing.empty() ? "no notices" : listing};
    }
    if (command == "news-add")
        return add_news(rest);
    if (command == "news-remove") {
        // Text that is no number and a number that no notice has get the same answer. The test for
        // a missing number comes first because *number may not be read without one.
        const auto number = parse_decimal(rest);
        if (!number || !m_lobby.news.remove(*number))
            return AdminReply{false, "no such notice"};
        return AdminReply{true, "notice removed"};
    }
    if (command == "reward")
        return deliver_reward(rest);
    if (command == "advance-clock")
        return advance_clock(rest);
    return std::nullopt;
}

AdminReply AdminCommands::add_news(std::string_view text) {
    // Both parts are views into the operator's line, so they hold only while that line does.
    const auto [title, body] = split_at_bar(text);
    std::string error;
    const auto number = m_lobby.news.add(title, paragraphs_of(body), error);
    if (!number)
        return {false, error};
    log_info("admin: notice " + std::to_string(*number) + " added to the news");
    return {true, "notice " + std::to_string(*number) + " added"};
}

// "ACCOUNT KEY AMOUNT SUBJECT | BODY".
AdminReply AdminCommands::deliver_reward(std::string_view text) {
    // The words are peeled off from the left, and the rest is cut at its first bar. "7 gift1 500
    // Hello | Enjoy" gives account 7, key gift1, amount 500, subject "Hello" and body "Enjoy".
    const auto [account_key, after_account] = first_word(text);
    const auto [key, after_key] = first_word(after_account);
    const auto [amount_text, mail_text] = first_word(after_key);
    const auto account = find_account(account_key);
    if (!account)
        return {false, "no such account"};
    const auto amount = parse_decimal(amount_text);
    const auto [subject, body] = split_at_bar(mail_text);
    // A line that is too short yields empty parts, which are caught here. The body alone may be
    // empty, so the bar can be left out.
    if (key.empty() || !amount || *amount <= 0 || subject.empty())
        return {false, "reward needs ACCOUNT KEY AMOUNT SUBJECT | BODY with an amount above 0"};
    switch (m_lobby.rewards.deliver(account->id,
                                    {std::string(key), *amount, std::string(subject), std::string(body)})) {
    case RewardResult::Delivered:
        return {true, "reward delivered"};
    // A repeated key is answered as a success, so an operator can send the same line again without
    // paying twice.
    case RewardResult::AlreadyDelivered:
        return {true, "reward " + std::string(key) + " was delivered before; nothing paid"};
    case RewardResult::Refused:
        return {false, "the reward's key, subject or body is too long or not UTF-8"};
    case RewardResult::Failed:
        break;
    }
    return {false, "the reward could not be delivered"};
}

AdminReply AdminCommands::advance_clock(std::string_view seconds) {
    // The mover is an empty function unless the server was started in test mode, and calling an
    // empty std::function would throw.
    if (!m_move_clock)
        return {false, "advance-clock is for a server in test mode only"};
    const auto step = parse_decimal(seconds);
    if (!step || *step <= 0 || *step > latest_clock_step_seconds)
        return {false, "advance-clock needs a number of seconds from 1 to " +
                           std::to_string(latest_clock_step_seconds)};
    m_move_clock(std::chrono::seconds(*step));
    log_warning("admin: the calendar clock moved " + std::to_string(*step) + " seconds forward");
    return {true, "clock moved"};
}

} // namespace holdem::server
