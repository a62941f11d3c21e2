/*
 * Runs the local player's seat, with User_InGameChips in the session as the stack that the labels
 * follow. The money operations check their amounts first and return an empty handle when there is
 * nothing to count; otherwise they start a sequence that moves the labels a step per frame. The
 * blind and win counts store the new stack when they finish. The count for a pressed button does
 * not: it ends by showing the session's value, so that value has to be updated elsewhere before
 * then.
 */
#include "client/table/seats/player_script.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/pot/money_ticker.h"

#include <algorithm>
#include <optional>

namespace holdem::table {
namespace {

using core::CustomFunction;
using core::N0;

std::string user_name(const core::GameData& data) {
    return data.User_Name.value_or("");
}

// The blind's label, or nothing when the amount is no blind of the room.
std::optional<std::string_view> blind_label(std::int64_t Reduce, BlindKind PostBlind, std::int64_t blind) {
    // The kind is tested before the amount, because a post blind can be as large as the big blind.
    // With a big blind of 200, an amount of 200 reads PB when it is a post blind and BB otherwise,
    // and 100 reads SB.
    if (PostBlind == BlindKind::PostBlind)
        return "<color=#1DDB16>PB</color>";
    if (Reduce == blind)
        return "<color=#FF5E00>BB</color>";
    // The half is a whole-number division, so a big blind of 25 matches a small blind of 12.
    if (Reduce == blind / 2)
        return "<color=#FF5E00>SB</color>";
    return std::nullopt;
}

} // namespace

PlayerScript::PlayerScript(SeatServices services) : SeatView(std::move(services)) {}

void PlayerScript::bind_own(core::ViewBinder& views) {
    for (std::size_t k = 0; k < backCard.size(); ++k)
        backCard[k] = views.get<core::Image>("backCard_" + std::to_string(k));
    myTrunObj = views.node("myTrunObj");
}

void PlayerScript::InitParameter() {
    Play = false;
    core::set_shown(sitOutLabel, false);
    core::set_text(nameLabel, user_name(data()));
    core::set_text(moneyLabel, N0(data().User_InGameChips));
}

// Play is left as it is; just the fold flag, the bet and the views are reset.
void PlayerScript::Restart() {
    fold = false;
    core::set_shown(myTurn, false);
    show_turn_sprite(0);
    core::set_shown(myTrunObj, false);
    core::set_text(rank_Text, "");
    enable_view(rank_Text, false);
    core::set_text(tableMoney, "0");
    BetMoney = 0;
    core::set_shown(tableMoenyParent, false);
    core::set_text(nameLabel, user_name(data()));
    core::set_text(moneyLabel, N0(data().User_InGameChips));
    set_colour(moneyLabel, money_colour);
    // This flag belongs to the table, not the seat, so resetting the seat also changes the
    // controller's state.
    table().BettingTimeOn = false;
    if (core::Image* ring = timerImage.get())
        ring->set_fill_amount(0);
    enable_view(myAction, false);
    if (rankImage)
        rankImage->node().set_scale({0, 0, 1});
    set_colour(nameBox, core::Color{});
    hide_hand_cards();
    // The backs are hidden here and their colour reset; CardSetting does not show them, so the
    // dealing code has to.
    for (const auto& back : backCard) {
        if (core::Image* image = back.get()) {
            image->set_color({});
            image->node().set_active(false);
        }
    }
}

void PlayerScript::SetRank(std::string Rank) {
    core::set_text(rank_Text, std::move(Rank));
}

void PlayerScript::CardSetting(const Json& JsonData) {
    const std::array<std::string, 2> cards{json_text(JsonData, "LCard"), json_text(JsonData, "RCard")};
    for (std::size_t k = 0; k < handCard.size(); ++k) {
        core::Image* card = handCard[k].get();
        if (!card)
            continue;
        card->node().set_active(true);
        // The node takes the card's name, so the node itself tells which card it shows.
        card->node().set_name(cards[k]);
        card->set_sprite(
            present::AssetBundleLoader::instance().GetAssetBundleSprite(cards[k], true).value_or(""));
    }
}

core::SequenceHandle PlayerScript::SeeMyHandCard(double cardOpenSpeed) {
    return sequences().start(see_hand_card(cardOpenSpeed));
}

core::Sequence PlayerScript::see_hand_card(double cardOpenSpeed) {
    // The faces start at zero scale, so they cannot be seen until the backs have gone.
    set_hand_cards_scale(0);
    // A speed of 0 or less would never turn them: they turn at once.
    auto step = [this, cardOpenSpeed] { return cardOpenSpeed > 0 ? cardOpenSpeed * delta_time() : 1.0; };
    // The first back sets the pace and the other takes its width. If it is missing, the width
    // reads as 0 and the loop is skipped, so the sequence cannot hang on it.
    auto back_width = [this] { return backCard[0] ? backCard[0]->node().scale().x : 0.0; };
    // At a speed of 4 and a frame time of 0.0625 s a step is 0.25, so backs of width 1 are gone
    // after four frames and the faces need four more.
    while (back_width() > 0) {
        const double width = back_width() - step();
        for (const auto& back : backCard)
            if (back)
                back->node().set_scale({width, back->node().scale().y, back->node().scale().z});
        co_await core::next_frame();
    }
    for (const auto& back : backCard) {
        if (!back)
            continue;
        // The last step can take the width below 0, for example 0.1 - 0.25 = -0.15. The backs are
        // hidden and set to full scale again, because a width of 0 or less would make the next
        // turn skip its first loop.
        back->node().set_active(false);
        back->node().set_scale({1, 1, 1});
    }
    // A missing first face reads as fully open, which ends the widening at once.
    auto card_width = [this] { return handCard[0] ? handCard[0]->node().scale().x : 1.0; };
    while (card_width() < 1) {
        set_hand_cards_scale(card_width() + step());
        co_await core::next_frame();
    }
    // The last step may overshoot 1, so the scale is set exactly.
    for (const auto& card : handCard)
        if (card)
            card->node().set_scale({1, 1, 1});
    // The hand's name appears only after the faces are open.
    enable_view(rank_Text, true);
}

core::SequenceHandle PlayerScript::BlindMoneySetting(std::int64_t Reduce, BlindKind PostBlind) {
    if (Reduce < 1)
        return {};
    return sequences().start(blind_count(Reduce, PostBlind));
}

core::Sequence PlayerScript::blind_count(std::int64_t Reduce, BlindKind PostBlind) {
    const std::int64_t start = ticker_start(Reduce);
    MoneyTicker ticker(start, Reduce, money_rates, StepRounding::Nearest);
    std::int64_t shown = data().User_InGameChips - start;
    while (!ticker.done()) {
        shown -= ticker.step(delta_time());
        if (auto label = blind_label(Reduce, PostBlind, data().Room_Blind))
            core::set_text(nameLabel, labelled(*label, N0(ticker.value())));
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    if (auto label = blind_label(Reduce, PostBlind, data().Room_Blind))
        core::set_text(nameLabel,
                       labelled(*label, CustomFunction::Decimal_PString(static_cast<double>(Reduce))));
    // The blind leaves the session's stack only when the count ends. Until then the labels run
    // ahead of the stored value, and a sequence stopped early would not take the blind off.
    data().User_InGameChips -= Reduce;
    core::set_text(moneyLabel, N0(data().User_InGameChips));
}

void PlayerScript::TableMoneyAction(std::int64_t Reduce, std::int64_t D_PreveChips,
                                    TableMoneyKind IsSetBlind) {
    // A blind skips both checks. With D_PreveChips at 100, a bet total of 100 is ignored, while a
    // blind of 100 is shown again with its sound.
    if (IsSetBlind != TableMoneyKind::Blind && (Reduce <= 0 || D_PreveChips >= Reduce))
        return;
    play_chip_sound(Reduce, data().User_InGameChips);
    core::set_shown(tableMoenyParent, true);
    core::set_text(tableMoney, CustomFunction::Decimal_PString(static_cast<double>(Reduce)));
    // The new street total replaces the old amount; it is not added to it.
    BetMoney = Reduce;
}

core::SequenceHandle PlayerScript::ButtonMoneyAction(std::string PushButton, std::string PrevText,
                                                     std::string PushText, std::int64_t Reduce,
                                                     std::int64_t PreveChips, int buttonType,
                                                     std::int64_t user_money) {
    // Just the text that is used is moved from. For button 2 it is PrevText, and for the others
    // PushText.
    std::string label = buttonType == 2 ? std::move(PrevText) : std::move(PushText);
    core::set_text(nameLabel, label);
    if (fold)
        set_colour(moneyLabel, folded_colour);
    // The label is already set at this point, so a check or fold still shows its word, but no
    // count starts and the caller gets an empty handle.
    if (Reduce <= 0 || fold || PreveChips >= Reduce)
        return {};
    return sequences().start(
        button_count(std::move(PushButton), std::move(label), Reduce, PreveChips, buttonType, user_money));
}

core::Sequence PlayerScript::button_count(std::string PushButton, std::string label, std::int64_t Reduce,
                                          std::int64_t PreveChips, int buttonType, std::int64_t user_money) {
    const bool with_amount = buttonType == 2 || PushButton == "CALL";
    // The count covers at most the last ticker_span chips, so a large bet does not take longer to
    // count. A smaller raise starts at the chips already in: from 100 to 300 with a span above 200
    // it starts at 100.
    const std::int64_t start = Reduce < PreveChips + ticker_span ? PreveChips : Reduce - ticker_span;
    MoneyTicker ticker(start, Reduce, money_rates, StepRounding::Nearest);
    // user_money is the stack after PreveChips went in. With user_money 900, PreveChips 100 and a
    // start of 100, the label opens at 900 and heads for 700 as the count nears a total of 300.
    std::int64_t shown = user_money + PreveChips - start;
    while (!ticker.done()) {
        shown -= ticker.step(delta_time());
        core::set_text(nameLabel,
                       with_amount ? labelled(label, N0(std::min(ticker.value(), Reduce))) : label);
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    // The session's stack replaces the counted number.
    core::set_text(moneyLabel, N0(data().User_InGameChips));
    core::set_text(nameLabel,
                   with_amount ? labelled(label, CustomFunction::Decimal_PString(static_cast<double>(Reduce)))
                               : label);
}

core::SequenceHandle PlayerScript::MoveChipsObject(std::int64_t Reduce) {
    return throw_chips(Reduce, ChipMoveSound::Play);
}

core::SequenceHandle PlayerScript::MoveChipsCenter() {
    return sequences().start(move_chips_center());
}

core::Sequence PlayerScript::move_chips_center() {
    co_await core::wait_seconds(bet_badge_wait);
    core::set_shown(tableMoenyParent, false);
    co_await core::next_frame();
}

core::SequenceHandle PlayerScript::FinalMoneySetting(std::int64_t FinalMoney, std::int64_t Reduce) {
    // A final stack below 1 also starts nothing, so User_InGameChips then stays unchanged.
    if (Reduce < 1 || FinalMoney < 1)
        return {};
    return sequences().start(final_count(FinalMoney, Reduce));
}

core::Sequence PlayerScript::final_count(std::int64_t FinalMoney, std::int64_t Reduce) {
    const std::int64_t start = ticker_start(Reduce);
    MoneyTicker ticker(start, Reduce, money_rates, StepRounding::Nearest);
    // The count opens at the old stack plus the part that the ticker skips, so the label can jump
    // up at once on a large win.
    std::int64_t shown = data().User_InGameChips + start;
    while (!ticker.done()) {
        shown += ticker.step(delta_time());
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    // FinalMoney is stored as given instead of adding Reduce, so the stack ends on that figure
    // even if the session's value changed during the count.
    data().User_InGameChips = FinalMoney;
    core::set_text(moneyLabel, N0(data().User_InGameChips));
}

} // namespace holdem::table
