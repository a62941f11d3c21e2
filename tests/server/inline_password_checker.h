#pragma once

// Password checks for tests: checked at once on the calling thread, or held until released so a
// test can act while a check is on its way.

#include "server/accounts/accounts.h"
#include "server/accounts/password_checker.h"
#include "server/accounts/password_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace holdem::server::testing {

class InlinePasswordChecker final : public PasswordChecker {
public:
    bool check(std::string password, std::string encoded_hash, Verdict verdict) override {
        if (!accepting)
            return false;
        const bool matches = verify_password(password, encoded_hash);
        if (hold)
            held.push_back([verdict = std::move(verdict), matches] { verdict(matches); });
        else
            verdict(matches);
        return true;
    }
    void release_held() {
        auto now = std::move(held);
        held.clear();
        for (auto& verdict : now)
            verdict();
    }

    bool accepting = true;
    bool hold = false;
    std::vector<std::function<void()>> held;
};

// A sign-in whose password check answers at once.
inline SignInResult sign_in_now(Accounts& accounts, std::string_view email, std::string_view password,
                                bool game_open = true, std::string_view address = "192.0.2.1") {
    std::optional<SignInResult> result;
    accounts.sign_in({std::string(email), std::string(password), std::string(address), game_open},
                     [&](SignInResult answer) { result = std::move(answer); });
    EXPECT_TRUE(result) << "the sign-in was not answered at once";
    return result.value_or(SignInResult{});
}

} // namespace holdem::server::testing
