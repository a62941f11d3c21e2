#pragma once

// The one way a reward reaches an account (tournament prizes too): the money credited, a mail from
// the operator telling of it and the delivery's key recorded, in one store transaction, so that a
// key delivered once never pays again. The account's socket then hears of the mail and the reward.
// Reading or deleting that mail moves no money.

#include "server/lobby/mail_desk.h"
#include "server/store/store.h"

#include <cstdint>
#include <string>

namespace holdem::server {

class Dispatcher;

struct Reward {
    std::string key; // names the delivery: a prize's tournament and place, an operator's word
    std::int64_t amount = 0;
    std::string subject;
    std::string body;
};

enum class RewardResult { Delivered, AlreadyDelivered, Refused, Failed };

inline constexpr std::size_t max_reward_key_bytes = 128;

class RewardDesk {
public:
    // `store`, `dispatcher` and `mail` outlive the desk.
    RewardDesk(Store& store, Dispatcher& dispatcher, const MailDesk& mail);

    // Refused: no amount above 0, no key (or one past `max_reward_key_bytes`), or a subject or
    // body the mail box could not show.
    RewardResult deliver(AccountId account, const Reward& reward);

private:
    Store& m_store;
    Dispatcher& m_dispatcher;
    const MailDesk& m_mail;
};

} // namespace holdem::server
