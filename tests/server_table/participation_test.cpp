// Players who come to a seat while a hand runs: the big blind's choice, a watcher taking part with
// chips or booked until its rebuy, and what a player standing up takes along.

#include "tests/server_table/table_fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace std::chrono_literals;
using engine::Chips;
using testing::betting;
using testing::packet;
using testing::SentEvent;
using testing::TableFixture;

// Seats 0, 2 and 4 are taken in every test, so seats 1, 3 and 5 are free and a newcomer can sit
// down between two players. start_hand() sends the handshakes only for the seats listed in
// `seats`, so a test has to add the newcomer there before it can expect to see it in a hand.
class Newcomer : public TableFixture {
protected:
    Newcomer() : TableFixture(testing::cash_room(), testing::all_ready_table()) {}
    void SetUp() override {
        seats = {0, 2, 4};
        for (int s : seats)
            seat(s);
    }
    // The seat to act folds until one player is left and the table drops the hand, which the next
    // start_hand() needs. The loop ends only because a fold from the seat to act is accepted.
    void fold_to_the_end() {
        while (table.hand())
            send(to_act(), "Betting", betting("FOLD", 0));
    }
    // The "BigBlindRequest" events `seat` was sent since `from`.
    std::vector<Json> big_blind_answers(int seat, std::size_t from) const {
        // `from` is an index into host.events, taken before the step under test. Filtering by
        // reaches() leaves out answers that went to other seats only.
        std::vector<Json> answers;
        for (std::size_t i = from; i < host.events.size(); ++i)
            if (host.events[i].name == "BigBlindRequest" && host.events[i].reaches(seat))
                answers.push_back(host.events[i].payload);
        return answers;
    }

    static constexpr int newcomer = 3;
};

TEST_F(Newcomer, PostsTheBigBlindNextHandWithTOrWaitsForTheBigBlindToReachItsSeat) {
    enum class Answer { T, F, None };
    struct Case {
        Answer answer;
        int seat;
    };
    int waited = 0; // hands dealt without a newcomer that did not post
    // All cases run on one table, one after another, so the blinds stand where the previous case
    // left them.
    for (const Case c : {Case{Answer::T, 3}, Case{Answer::F, 1}, Case{Answer::None, 5}, Case{Answer::F, 3},
                         Case{Answer::None, 1}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.answer)) + " at seat " + std::to_string(c.seat));
        host.clock += 1h;
        seats = {0, 2, 4};
        start_hand();
        // Seated only after start_hand(), so it arrives while the hand runs and has to stay out of
        // it.
        seat(c.seat);
        EXPECT_FALSE(table.hand()->dealt_in(c.seat));
        seats = {0, 2, 4, c.seat};
        // Taken after the seating, so only the answer to the packet below is counted.
        const std::size_t from = host.events.size();
        if (c.answer != Answer::None) {
            // The client sends the text "T" or "F"; the table answers with a boolean.
            send(c.seat, "BigBlindRequest", packet({{"Request", c.answer == Answer::T ? "T" : "F"}}));
            EXPECT_EQ(big_blind_answers(c.seat, from),
                      (std::vector<Json>{Json{{"Request", c.answer == Answer::T}}}))
                << "answered at once";
        }
        fold_to_the_end();

        int hands_without = 0;
        for (;;) {
            host.clock += 1h;
            // Marked before the deal, because the events checked below are sent while start_hand()
            // runs.
            const std::size_t dealt_from = host.events.size();
            start_hand();
            if (table.hand()->dealt_in(c.seat)) {
                const engine::HandSetup& setup = table.hand()->setup();
                // With T the newcomer is the only seat in `posted`. Otherwise it comes in as the
                // big blind itself and nobody posts extra.
                if (c.answer == Answer::T) {
                    EXPECT_EQ(hands_without, 0) << "the very next hand";
                    EXPECT_EQ(setup.posted, std::vector<int>{c.seat});
                } else {
                    EXPECT_EQ(setup.big_blind, c.seat) << "dealt in as the big blind";
                    EXPECT_TRUE(setup.posted.empty());
                }
                // Once dealt in, the client's choice closes, right after "All Ready".
                EXPECT_EQ(big_blind_answers(c.seat, dealt_from),
                          (std::vector<Json>{Json{{"Request", false}}}));
                // The position of this deal's "All Ready"; the very next event must be the closing
                // "BigBlindRequest".
                std::size_t all_ready = dealt_from;
                while (host.events[all_ready].name != "All Ready")
                    ++all_ready;
                EXPECT_EQ(host.events[all_ready + 1].name, "BigBlindRequest");
                break;
            }
            EXPECT_TRUE(big_blind_answers(c.seat, dealt_from).empty());
            ++hands_without;
            // Four players sit at the table, so at most three deals can pass without the newcomer.
            // The limit also ends the loop if it were never dealt in.
            ASSERT_LT(hands_without, 4) << "the big blind reaches every seat within one orbit";
            fold_to_the_end();
        }
        // T is left out because it does not wait. If the sum stayed 0, the big blind would have
        // come to each of the others in the very next hand, and the waiting would go untested.
        if (c.answer != Answer::T)
            waited += hands_without;
        fold_to_the_end();
        host.clock += 1h;
        start_hand();
        EXPECT_TRUE(table.hand()->dealt_in(c.seat)) << "dealt in from then on";
        const std::size_t later = host.events.size();
        fold_to_the_end();
        EXPECT_TRUE(big_blind_answers(c.seat, later).empty()) << "told once";
        // Freed between hands, so the next case starts with the three players again.
        table.unseat_player(c.seat);
    }
    EXPECT_GT(waited, 0) << "the cases above cover a newcomer that waited for its big blind";
}

// The arrival decides how many events follow: a join gives "PlayerList" alone, taking part between
// hands adds "Change_ParticipationType", and taking part or being booked during a hand adds
// "RoomSetting" as the third.
TEST_F(Newcomer, AWatcherTakingPartIsAnnouncedAndMidHandToldItIsIdle) {
    struct Case {
        const char* what;
        SeatArrival arrival;
        bool mid_hand;
        Chips stack;
        const char* participation;
    };
    const Case cases[] = {
        {"takes part between hands", SeatArrival::TookPart, false, 150000, "Participation"},
        {"takes part during a hand", SeatArrival::TookPart, true, 150000, "Participation"},
        {"booked during a hand", SeatArrival::Booked, true, 0, "Booking"},
        {"a join", SeatArrival::Joined, true, 150000, "Participation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clock += 1h;
        if (c.mid_hand)
            start_hand();
        // Counted after a possible start_hand(), so the deal's own events are not compared.
        const std::size_t from = host.events.size();
        table.seat_player(SeatedPlayer{newcomer, "acc3", "Newcomer", 2, c.stack, c.arrival});
        std::vector<std::string> names;
        for (std::size_t i = from; i < host.events.size(); ++i)
            names.push_back(host.events[i].name);
        std::vector<std::string> expected{"PlayerList"};
        if (c.arrival != SeatArrival::Joined) {
            expected.push_back("Change_ParticipationType");
            if (c.mid_hand)
                expected.push_back("RoomSetting");
        }
        // Fatal on a mismatch, because the checks below index host.events relying on this count.
        ASSERT_EQ(names, expected);
        const SentEvent& entry = host.events[from];
        EXPECT_EQ(entry.to, SentEvent::To::TableExcept);
        EXPECT_EQ(entry.payload["Participation"], c.participation);
        if (c.arrival != SeatArrival::Joined) {
            // PrevIndex is 6, the index the table's events use for somebody without a seat.
            const SentEvent& change = host.events[from + 1];
            EXPECT_EQ(change.to, SentEvent::To::Table) << "the new seat hears it too";
            EXPECT_EQ(change.payload, (Json{{"Index", newcomer},
                                            {"ParticipationType", c.participation},
                                            {"Name", "Newcomer"},
                                            {"Money", c.stack},
                                            {"PrevIndex", 6}}));
        }
        // The snapshot goes to the newcomer alone. It missed the deal, so it is shown as "Idle",
        // with its stack and without cards.
        if (c.arrival != SeatArrival::Joined && c.mid_hand) {
            const SentEvent& snapshot = host.events[from + 2];
            EXPECT_EQ(snapshot.to, SentEvent::To::Seat);
            EXPECT_EQ(snapshot.seat, newcomer);
            EXPECT_EQ(snapshot.payload["UserState"][std::to_string(newcomer)], "Idle");
            EXPECT_EQ(snapshot.payload["User_Chips"], c.stack);
            EXPECT_FALSE(snapshot.payload.contains("LCard"));
        }
        if (table.hand())
            fold_to_the_end();
        table.unseat_player(newcomer);
    }
}

TEST_F(Newcomer, ABookedSeatPlaysOnlyOnceItsRebuyBroughtChipsAndItTookPart) {
    host.accounts[newcomer] = 250000;
    table.seat_player(SeatedPlayer{newcomer, "acc3", "Newcomer", 2, 0, SeatArrival::Booked});
    EXPECT_EQ(host.journal.at(newcomer), 0);
    // The booked seat readies like the others, so a missing "Ready" is not what keeps it out of
    // the hand.
    seats = {0, 2, 3, 4};
    start_hand();
    EXPECT_FALSE(table.hand()->dealt_in(newcomer)) << "a booked seat is kept out of hands";

    // Its rebuy was offered with the booking: the stack comes, bounded by 4 buy-ins and the account.
    send(newcomer, "RebuyComplete", packet({{"Money", "400000"}}));
    // The room allows 4 x 100,000 = 400,000, which the request just meets, so the account's
    // 250,000 is the bound that counts. The stack was 0, so all of it comes from the account,
    // which ends at 0.
    EXPECT_EQ(table.stack_of(newcomer), 250000);
    EXPECT_EQ(host.accounts[newcomer], 0);
    EXPECT_EQ(host.journal.at(newcomer), 250000);
    EXPECT_EQ(host.last("RebuyComplete")->payload, (Json{{"Index", newcomer}, {"Money", 250000}}));
    // With new money in the account, an unchanged stack shows that the used offer stops the second
    // rebuy, not an empty account.
    host.accounts[newcomer] = 100000;
    send(newcomer, "RebuyComplete", packet({{"Money", "400000"}}));
    EXPECT_EQ(table.stack_of(newcomer), 250000) << "one rebuy per offer";

    send(newcomer, "Change_ParticipationType", packet({{"Participation", "Participation"}}));
    EXPECT_EQ(host.last("Change_ParticipationType")->payload["Money"], 250000);
    fold_to_the_end();
    host.clock += 1h;
    start_hand();
    EXPECT_TRUE(table.hand()->dealt_in(newcomer)) << "booked between hands, it needs no big blind";
}

TEST_F(Newcomer, StandingUpToWatchAfterAFoldTellsAndPaysTheStackBehind) {
    seat(newcomer);
    seats = {0, 2, 3, 4};
    start_hand();
    const engine::HandSetup& setup = table.hand()->setup();
    const int small_blind = setup.small_blind;
    // Everyone before the small blind calls; the small blind folds, the hand goes on.
    while (to_act() != small_blind)
        send(to_act(), "Betting", betting("CALL", 2000));
    // The big blind has yet to act and the callers are still in, so this fold does not end the
    // hand and the player stands up while it runs.
    send(small_blind, "Betting", betting("FOLD", 0));
    ASSERT_TRUE(table.hand());
    // The blind of 1,000 stays in the pot, so 100,000 - 1,000 = 99,000 is told to the table and
    // paid into the account.
    const Chips before = host.accounts[small_blind];
    send(small_blind, "Change_ParticipationType", packet({{"Participation", "Watching"}}));
    const SentEvent* change = host.last("Change_ParticipationType");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->payload["Money"], 99000) << "the stack behind, not the one the hand began with";
    EXPECT_EQ(host.accounts[small_blind] - before, 99000);
}

} // namespace
} // namespace holdem::server::table
