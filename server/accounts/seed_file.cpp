/*
 * Creates accounts from a JSON array, one entry at a time in file order. The file variant only
 * reads the text and hands it to the text variant, which checks an entry's members before asking
 * for the account. The first bad entry ends the run, but accounts made from earlier entries stay,
 * and the result counts them even on failure.
 */
#include "server/accounts/seed_file.h"

#include "common/player_name.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace holdem::server {

SeedResult apply_seed_text(const std::string& text, Accounts& accounts) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    auto seed = nlohmann::json::parse(text, nullptr, false);
    if (seed.is_discarded() || !seed.is_array())
        return {false, 0, "the seed file is not a JSON array"};
    SeedResult result{true, 0, {}};
    for (const auto& entry : seed) {
        if (!entry.is_object() || !entry.contains("email") || !entry["email"].is_string() ||
            !entry.contains("password") || !entry["password"].is_string())
            return {false, result.created, "every seed entry needs \"email\" and \"password\" strings"};
        auto email = entry["email"].get<std::string>();
        // Existing accounts are skipped before the optional members are read, so a wrong optional
        // member goes unreported in such an entry.
        if (accounts.store().find_account_by_email(email))
            continue;
        NewAccount account;
        account.email = email;
        // A default applies only when the member is absent; one that is present with an
        // incompatible type throws, which is turned into a failed result here.
        try {
            account.real_name = entry.value("real_name", std::string());
            account.player_name = entry.value("player_name", std::string());
            account.character = entry.value("character", -1);
            account.money = entry.value("money", std::int64_t{0});
            account.cash = entry.value("cash", 0);
        } catch (const nlohmann::json::exception&) {
            return {false, result.created, "a seed entry has a member of the wrong type"};
        }
        if (account.money < 0 || account.cash < 0)
            return {false, result.created, "seed money and cash may not be negative"};
        // An absent character stays at -1, meaning none was chosen, so the range is tested only
        // when the entry names one.
        if (entry.contains("character") && !is_character_number(account.character))
            return {false, result.created, "a seed \"character\" must be from 0 to 11"};
        if (!account.player_name.empty()) {
            auto name = normalized_player_name(account.player_name);
            if (!name)
                return {false, result.created,
                        "the seed nickname \"" + account.player_name +
                            "\" is not 1 to 12 letters and digits"};
            account.player_name = *name;
        }
        if (!accounts.create_account(account, entry["password"].get<std::string>()))
            return {false, result.created, "could not create the account " + email};
        ++result.created;
    }
    return result;
}

SeedResult apply_seed_file(const std::string& path, Accounts& accounts) {
    std::ifstream file(path);
    if (!file)
        return {false, 0, "cannot read the seed file"};
    std::stringstream text;
    text << file.rdbuf();
    return apply_seed_text(text.str(), accounts);
}

} // namespace holdem::server
