/*
 * Checks a reward, has the store pay it and file its mail under the delivery key, and then tells
 * the account. Repeating a call with the same key is harmless to the balance, because the store
 * reports the earlier delivery and the method stops before any notification.
 */
#include "server/lobby/rewards.h"

#include "common/log.h"
#include "common/protocol/event_names.h"
#include "server/session/dispatcher.h"
#include "server/util/utf8_text.h"

namespace holdem::server {

RewardDesk::RewardDesk(Store& store, Dispatcher& dispatcher, const MailDesk& mail)
    : m_store(store), m_dispatcher(dispatcher), m_mail(mail) {}

RewardResult RewardDesk::deliver(AccountId account, const Reward& reward) {
    // All checks come before the store is touched, so a refused reward leaves its key unused. The
    // body alone is passed with EmptyText::Allowed: a reward may carry just a subject.
    if (reward.amount <= 0 || reward.key.empty() || reward.key.size() > max_reward_key_bytes ||
        !fits_code_points(reward.subject, max_mail_subject_code_points) ||
        !fits_code_points(reward.body, max_mail_body_code_points, EmptyText::Allowed))
        return RewardResult::Refused;
    const RewardDelivery delivery{reward.key, reward.amount,
                                  m_mail.operator_mail(account, reward.subject, reward.body)};
    switch (m_store.deliver_reward(delivery)) {
    case RewardOutcome::AlreadyDelivered:
        log_info("rewards: delivery " + reward.key + " was made before; nothing paid");
        return RewardResult::AlreadyDelivered;
    case RewardOutcome::Failed:
        log_error("rewards: delivery " + reward.key + " to account " + std::to_string(account) + " failed");
        return RewardResult::Failed;
    case RewardOutcome::Delivered:
        break;
    }
    log_info("rewards: " + std::to_string(reward.amount) + " to account " + std::to_string(account) +
             " (delivery " + reward.key + ")");
    // Only a new delivery gets here. The mail is announced under the operator's sender name, the
    // same one operator_mail() wrote into it.
    m_dispatcher.tell(account, protocol::event::SendMessage, {{"Name", m_mail.rules().operator_sender_name}});
    m_dispatcher.tell(account, protocol::event::TournamentRewardReceive, nlohmann::ordered_json::object());
    return RewardResult::Delivered;
}

} // namespace holdem::server
