#pragma once

#include "client/core/screen/translation_key.h"

#include <string_view>

// The texts the lobby shows. The Korean ones are shown as they are, untranslated.
namespace holdem::lobby::lobby_text {

inline constexpr core::TranslationKey too_fast{
    "The connection attempt is too fast. Please try again in a few minutes."};
// The hand history's title.
inline constexpr core::TranslationKey game_log{"Game Log"};

inline constexpr std::string_view bust_out = "소지금을 모두 잃으셨습니다.";
inline constexpr std::string_view not_enough_money = "보유중인 돈이 부족하여 참여할 수 없습니다.";
inline constexpr std::string_view no_room_info = "방 정보를 가져오지 못했습니다.";
inline constexpr std::string_view wrong_pin = "비밀번호가 틀렸습니다.";
inline constexpr std::string_view show_buy_in_list = "바이인 목록";
inline constexpr std::string_view show_room_list = "방 목록";
inline constexpr std::string_view buy_in_ascending = "바이인▲";
inline constexpr std::string_view buy_in_descending = "바이인▼";
// Day, hour and minute of the start and of the end, and the length in hours.
inline constexpr std::string_view play_blocked =
    "{0}일 {1}시 {2}분 ~ {3}일 {4}시 {5}분({6}시간)\n해당기간 동안 게임 이용이 불가능합니다.";

} // namespace holdem::lobby::lobby_text
