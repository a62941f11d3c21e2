/*
 * Turns pocket and board text into card masks and counts wins, ties and losses per player.
 * HandOdds parses first, then offers the deal to the rank-pattern counter and falls back to
 * evaluating each board in turn. Evaluate reduces a set of cards to one integer, with the hand
 * type above the deciding ranks in four-bit slots, so comparing two hands is comparing two
 * numbers.
 */
#include "eval/odds_calculator.h"

#include "common/trim.h"
#include "eval/card_index.h"
#include "eval/fast_odds.h"
#include "eval/lookup_tables.h"

#include <algorithm>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

// The literal count: every board in turn, every player evaluated on it.
void count_board_by_board(std::span<const std::uint64_t> masks, std::uint64_t board, std::uint64_t dead,
                          OddsCounts& counts) {
    std::vector<std::uint32_t> values(masks.size());
    // The pockets are passed as dead cards, so no board reuses them. Two players with four
    // different cards and an empty board give 48 choose 5 = 1,712,304 boards.
    for (std::uint64_t boardmask : OC::Hands(board, dead, 5)) {
        std::uint32_t best = 0;
        for (std::size_t i = 0; i < masks.size(); ++i) {
            values[i] = OC::Evaluate(boardmask | masks[i], 7);
            best = std::max(best, values[i]);
        }
        // The number of players sharing the best value separates a sole win from a tie. Each board
        // adds exactly one outcome per player, so a player's three counts sum to totalHands.
        auto count = std::count(values.begin(), values.end(), best);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            if (values[i] != best)
                ++counts.losses[i];
            else if (count == 1)
                ++counts.wins[i];
            else
                ++counts.ties[i];
        }
        ++counts.totalHands;
    }
}

} // namespace

int Odds_Calculator::BitCount(std::uint64_t bitField) {
    int count = 0;
    for (int byte = 0; byte < 8; ++byte)
        count += bits[(bitField >> (8 * byte)) & 0xFF];
    return count;
}

// Reads one card at index and moves index past the characters it used, so repeated calls walk the
// text. Only spaces are skipped; a negative result means no card was read.
int Odds_Calculator::NextCard(std::string_view cards, std::size_t& index) {
    while (index < cards.size() && cards[index] == ' ')
        ++index;
    if (index >= cards.size())
        return END_OF_TEXT;

    std::optional<int> rank;
    char c = cards[index++];
    // Ten is the one rank with two characters, so "10h" uses three. A "1" followed by something
    // other than "0" ends the text, while a "1" in last place is an error.
    if (c == '1') {
        if (index >= cards.size())
            return BAD_HAND_STRING;
        if (cards[index] != '0')
            return END_OF_TEXT;
        ++index;
        rank = 10;
    } else {
        rank = rank_from_letter(c);
        if (!rank)
            return NOT_A_CARD;
    }

    if (index >= cards.size())
        return NOT_A_CARD;
    auto suit = suit_from_letter(cards[index++]);
    if (!suit)
        return NOT_A_CARD;
    return calculator_index(*Card::from_suit_and_rank(*suit, *rank));
}

Result<ParsedHand> Odds_Calculator::ParseHand(std::string_view hand) {
    ParsedHand parsed;
    hand = trim(hand, ascii_whitespace);
    std::size_t index = 0;
    // The loop leaves through its return or break, as hand itself does not change. Any negative
    // code but BAD_HAND_STRING stops parsing and keeps the cards read so far. A repeated card
    // raises the card count again but sets no new bit.
    while (!hand.empty()) {
        int card = NextCard(hand, index);
        if (card == BAD_HAND_STRING)
            return OddsError::BadHandString;
        if (card < 0)
            break;
        parsed.mask |= CardMasksTable[card];
        ++parsed.cards;
    }
    return parsed;
}

Result<ParsedHand> Odds_Calculator::ParseHand(std::string_view pocket, std::string_view board) {
    std::string joined;
    joined.reserve(pocket.size() + 1 + board.size());
    // The space keeps a pocket ending in "1" from joining a board starting with "0" into a ten.
    joined.append(pocket).append(" ").append(board);
    return ParseHand(joined);
}

std::uint32_t Odds_Calculator::Evaluate(std::uint64_t cards, int numberOfCards) {
    const unsigned sc = static_cast<unsigned>((cards >> CLUB_OFFSET) & 0x1FFF);
    const unsigned sd = static_cast<unsigned>((cards >> DIAMOND_OFFSET) & 0x1FFF);
    const unsigned sh = static_cast<unsigned>((cards >> HEART_OFFSET) & 0x1FFF);
    const unsigned ss = static_cast<unsigned>((cards >> SPADE_OFFSET) & 0x1FFF);

    const unsigned ranks = sc | sd | sh | ss;
    const int n_ranks = nBitsTable[ranks];
    // Cards beyond the first of each rank: seven cards with one pair hold six ranks, giving 1.
    // This holds only when numberOfCards equals the number of bits set in cards.
    const int n_dups = numberOfCards - n_ranks;

    std::uint32_t candidate = 0;
    // A straight or a flush needs five different ranks. The flush is tried first because it
    // outranks a straight.
    if (n_ranks >= 5) {
        bool flush = false;
        for (unsigned suit : {ss, sc, sd, sh}) {
            if (nBitsTable[suit] < 5)
                continue;
            if (straightTable[suit] != 0)
                return HANDTYPE_VALUE_STRAIGHTFLUSH + (std::uint32_t{straightTable[suit]} << TOP_CARD_SHIFT);
            candidate = HANDTYPE_VALUE_FLUSH + topFiveCardsTable[suit];
            flush = true;
            break;
        }
        if (!flush && straightTable[ranks] != 0)
            candidate = HANDTYPE_VALUE_STRAIGHT + (std::uint32_t{straightTable[ranks]} << TOP_CARD_SHIFT);
        // Four of a kind and a full house both need at least three duplicates, so with fewer the
        // straight or flush is final.
        if (candidate != 0 && n_dups < 3)
            return candidate;
    }

    // The XOR keeps ranks held an odd number of times, so two_mask is left with those held two or
    // four times. three_mask takes ranks held in three or four suits: any three suits satisfy both
    // halves, but no two suits do.
    const unsigned two_mask = ranks ^ (sc ^ sd ^ sh ^ ss);
    const unsigned three_mask = ((sc & sd) | (sh & ss)) & ((sc & sh) | (sd & ss));

    switch (n_dups) {
    case 0:
        return HANDTYPE_VALUE_HIGHCARD + topFiveCardsTable[ranks];
    case 1: {
        // Moves the other ranks down one slot to make room for the pair, then clears the last slot
        // so just three kickers count. Aces with K, Q, 9, 5, 3 turn 0xBA731 into 0xBA70, for a
        // value of 0x10CBA70.
        const std::uint32_t kickers = (topFiveCardsTable[ranks ^ two_mask] >> CARD_WIDTH) & ~FIFTH_CARD_MASK;
        return HANDTYPE_VALUE_PAIR + (std::uint32_t{topCardTable[two_mask]} << TOP_CARD_SHIFT) + kickers;
    }
    case 2: {
        // Two duplicates are either two pairs or one set of trips, and trips, being an odd count,
        // leave two_mask empty.
        if (two_mask != 0) {
            return HANDTYPE_VALUE_TWOPAIR +
                   (topFiveCardsTable[two_mask] & (TOP_CARD_MASK | SECOND_CARD_MASK)) +
                   (std::uint32_t{topCardTable[ranks ^ two_mask]} << THIRD_CARD_SHIFT);
        }
        const unsigned others = ranks ^ three_mask;
        const unsigned second = topCardTable[others];
        return HANDTYPE_VALUE_TRIPS + (std::uint32_t{topCardTable[three_mask]} << TOP_CARD_SHIFT) +
               (second << SECOND_CARD_SHIFT) +
               (std::uint32_t{topCardTable[others ^ (1u << second)]} << THIRD_CARD_SHIFT);
    }
    default:
        break;
    }

    const unsigned four_mask = sc & sd & sh & ss;
    if (four_mask != 0) {
        const unsigned top = topCardTable[four_mask];
        return HANDTYPE_VALUE_FOUR_OF_A_KIND + (top << TOP_CARD_SHIFT) +
               (std::uint32_t{topCardTable[ranks ^ (1u << top)]} << SECOND_CARD_SHIFT);
    }
    // If pairs alone made the duplicates, two_mask has one bit for each. AAA KK has three
    // duplicates but one bit, so it is a full house. With two sets of trips, the lower one fills
    // the pair's place.
    if (nBitsTable[two_mask] != n_dups) {
        const unsigned top = topCardTable[three_mask];
        const unsigned second = topCardTable[(two_mask | three_mask) ^ (1u << top)];
        return HANDTYPE_VALUE_FULLHOUSE + (top << TOP_CARD_SHIFT) + (second << SECOND_CARD_SHIFT);
    }
    if (candidate != 0)
        return candidate;
    // Three pairs can reach this point. The two highest count, and the third competes with the odd
    // card as kicker: KK QQ 55 A keeps the ace.
    const unsigned top = topCardTable[two_mask];
    const unsigned second = topCardTable[two_mask ^ (1u << top)];
    return HANDTYPE_VALUE_TWOPAIR + (top << TOP_CARD_SHIFT) + (second << SECOND_CARD_SHIFT) +
           (std::uint32_t{topCardTable[ranks ^ (1u << top) ^ (1u << second)]} << THIRD_CARD_SHIFT);
}

Result<OddsCounts> Odds_Calculator::HandOdds(std::span<const std::string> pockets, std::string_view board,
                                             OddsMethod method) {
    OddsCounts counts;
    std::vector<std::uint64_t> masks;
    masks.reserve(pockets.size());
    std::uint64_t dead = 0;
    for (const std::string& pocket : pockets) {
        auto parsed = ParseHand(pocket, "");
        if (!parsed)
            return parsed.error();
        if (parsed->cards != 2)
            return OddsError::PocketCardCount;
        masks.push_back(parsed->mask);
        dead |= parsed->mask;
    }
    // Both counters add to these entries by player index, so they must be sized and zeroed first.
    counts.wins.assign(masks.size(), 0);
    counts.ties.assign(masks.size(), 0);
    counts.losses.assign(masks.size(), 0);

    auto parsed_board = ParseHand(board);
    if (!parsed_board)
        return parsed_board.error();

    // A refused deal leaves counts untouched, so the literal count still starts from zero.
    if (method == OddsMethod::Fast &&
        count_by_rank_pattern(masks, parsed_board->mask, parsed_board->cards, counts))
        return counts;
    count_board_by_board(masks, parsed_board->mask, dead, counts);
    return counts;
}

} // namespace holdem::eval
