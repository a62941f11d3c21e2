/*
 * Answers account and shop requests: choosing a character, renaming, buying and listing prices.
 * Each change reads its form fields, rejects bad input before the store is asked, and turns the
 * store's outcome into a retCode in the JSON reply. A rename is also passed on to the dispatcher,
 * and a purchase reply carries the account's balances.
 */
#include "server/lobby/account_desk.h"

#include "common/log.h"
#include "common/player_name.h"
#include "common/possession.h"
#include "common/protocol/codes.h"
#include "server/session/dispatcher.h"

#include <charconv>
#include <optional>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;
using protocol::CharacterCode;
using protocol::NameChangeCode;
using protocol::ProductCode;

// Accepts a field only if the whole text is one number that fits an int. "12" gives 12, while
// "12a" stops early and gives nullopt, as does an overflow. A minus sign is parsed, so callers
// check the range themselves.
std::optional<int> form_decimal(const FormFields& fields, std::string_view name) {
    const auto text = form_value(fields, name).value_or("");
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A template because each request has its own code enum; the reply holds nothing but the code.
template <typename Code>
Json desk_answer(Code code) {
    return {{"retCode", protocol::code(code)}};
}

} // namespace

std::vector<CharacterPrice> default_character_prices() {
    std::vector<CharacterPrice> prices;
    for (int character = 0; character < character_count; ++character)
        prices.push_back({character, 100, 1000000});
    return prices;
}

AccountDesk::AccountDesk(Store& store, Dispatcher& dispatcher, std::vector<CharacterPrice> prices)
    : m_store(store), m_dispatcher(dispatcher), m_prices(std::move(prices)) {}

// The pointer leads into m_prices, so it holds only while that vector is unchanged. Null means the
// character is not sold.
const CharacterPrice* AccountDesk::price_of(int character) const {
    for (const auto& price : m_prices)
        if (price.character == character)
            return &price;
    return nullptr;
}

Json AccountDesk::change_character(const Account& caller, const FormFields& fields) {
    const auto character = form_decimal(fields, "ch_no");
    // The order matters: the number is read only once it is known to exist, and the store is asked
    // only for a valid character. A refusal by the store gets the same answer as a bad number.
    if (!character || !is_character_number(*character) || !m_store.set_character(caller.id, *character))
        return desk_answer(CharacterCode::NotFound);
    return desk_answer(CharacterCode::Accepted);
}

Json AccountDesk::change_user_name(const Account& caller, const FormFields& fields) {
    const auto name = normalized_player_name(form_value(fields, "newName").value_or(""));
    if (!name)
        return desk_answer(NameChangeCode::BadName);
    // Taken and Failed return from inside the switch, so the dispatcher learns the new name only
    // after the store has accepted it.
    switch (m_store.set_player_name(caller.id, *name)) {
    case NameOutcome::Taken:
        return desk_answer(NameChangeCode::NameTaken);
    case NameOutcome::Failed:
        log_error("account: the nickname of account " + std::to_string(caller.id) + " could not be stored");
        return desk_answer(NameChangeCode::Failed);
    case NameOutcome::Done:
        break;
    }
    // Packets the client builds with the new name from now on must pass the socket's name check.
    m_dispatcher.renamed(caller.id, *name);
    log_info("account: account " + std::to_string(caller.id) + " renamed");
    return desk_answer(NameChangeCode::Accepted);
}

Json AccountDesk::product_update(const Account& caller, const FormFields& fields) {
    const auto character = form_decimal(fields, "ch_no");
    const auto count = form_decimal(fields, "Count");
    const CharacterPrice* price = character ? price_of(*character) : nullptr;
    // Stays in force when the character has no price or the count is unreadable or out of range;
    // the store is then not asked.
    auto code = ProductCode::NotForSale;
    if (price && count && *count >= 1 && *count <= max_purchase_count) {
        // The cash price is multiplied by the count, so three characters at the default 100 come
        // to 300.
        switch (m_store.buy_character(caller.id, price->character, price->cash * *count, price->money)) {
        case PurchaseOutcome::Bought:
            code = ProductCode::Bought;
            log_info("shop: account " + std::to_string(caller.id) + " bought character " +
                     std::to_string(price->character) + " x" + std::to_string(*count));
            break;
        case PurchaseOutcome::NotEnoughCash:
            code = ProductCode::NotEnoughCash;
            break;
        case PurchaseOutcome::Failed:
            log_error("shop: a purchase of account " + std::to_string(caller.id) + " could not be stored");
            code = ProductCode::Failed;
            break;
        }
    }
    // The caller's record was read before the purchase, so the balances are fetched again. If that
    // lookup finds nothing, the earlier record is used. Refused purchases report balances too.
    const auto now = m_store.find_account(caller.id).value_or(caller);
    return {{"retCode", protocol::code(code)},
            {"Cash", now.cash},
            {"Money", now.money},
            {"Possession", now.possession}};
}

// Reads the same m_prices that product_update looks up, so a price changed there changes in both
// the list and the purchase.
Json AccountDesk::product_list() const {
    Json products = Json::array();
    for (const auto& price : m_prices)
        products.push_back({{"ch_no", price.character}, {"Cash", price.cash}, {"Money", price.money}});
    return {{"retCode", 1}, {"Products", std::move(products)}};
}

} // namespace holdem::server
