#pragma once

// The player's own account: the character shown, the nickname and the character shop, each only
// ever for the caller's account. Prices are the server's; a purchase never trusts the figures a
// client sends.

#include "server/store/store.h"
#include "server/web/multipart.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace holdem::server {

class Dispatcher;

// One character of the shop: its cash price and the money that comes with it.
struct CharacterPrice {
    int character = 0;
    std::int64_t cash = 0;
    std::int64_t money = 0;
};

inline constexpr int max_purchase_count = 99;
inline constexpr std::int64_t max_character_price = 1000000000; // so that 99 of them stay exact

std::vector<CharacterPrice> default_character_prices();

class AccountDesk {
public:
    // `store` and `dispatcher` outlive the desk; `prices` lists every character for sale once.
    AccountDesk(Store& store, Dispatcher& dispatcher, std::vector<CharacterPrice> prices);

    // The contents of the answers of "Login/ChangeCharacter.php", "UserData/ChangeUserName.php",
    // "UserData/ProductUpdate.php" and "UserData/ProductList.php".
    nlohmann::ordered_json change_character(const Account& caller, const FormFields& fields);
    nlohmann::ordered_json change_user_name(const Account& caller, const FormFields& fields);
    nlohmann::ordered_json product_update(const Account& caller, const FormFields& fields);
    nlohmann::ordered_json product_list() const;

private:
    const CharacterPrice* price_of(int character) const;

    Store& m_store;
    Dispatcher& m_dispatcher;
    std::vector<CharacterPrice> m_prices;
};

} // namespace holdem::server
