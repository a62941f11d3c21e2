/*
 * Holds the wording of the login screen's messages, one constant each. The English sentence is
 * itself the lookup key, so changing a word or space here also means changing its entry in the
 * translation table. identity_expired is a plain string_view, ready to show without a lookup.
 */
#pragma once

#include "client/core/screen/translation_key.h"

#include <string_view>

// The texts the login screen shows, as keys of the translation table.
namespace holdem::account::login_text {

inline constexpr core::TranslationKey network_lost{
    "The network connection is unstable. Please try to connect again."};
inline constexpr core::TranslationKey duplicate_login{
    "The connection was terminated because a duplicate login was detected."};
inline constexpr core::TranslationKey maintenance{"Server maintenance in progress."};
// The two literals join into one key, so the space after "update" must stay.
inline constexpr core::TranslationKey version_mismatch{
    "Version mismatch with server. If the automatic update "
    "does not proceed, please reinstall it from the site."};
inline constexpr core::TranslationKey not_recognized{
    "Your ID and password are not recognized. Please try again."};
// The space and line break before "the password" belong to the key.
inline constexpr core::TranslationKey locked{
    "The account was locked because \nthe password was incorrectly entered more than 5 times."};
inline constexpr core::TranslationKey please_wait{"Please wait..."};
inline constexpr core::TranslationKey try_again{"Please try again."};
inline constexpr core::TranslationKey server_unreachable{
    "The game server cannot be reached. Trying again..."};
// Shown as it is, untranslated.
inline constexpr std::string_view identity_expired =
    "본인인증 기간이 만료되었습니다. 홈페이지에서 다시 본인인증을 해주시기바랍니다.";

} // namespace holdem::account::login_text
