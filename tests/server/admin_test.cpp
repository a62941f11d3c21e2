/*
 * Runs the operator's text commands and checks each in three places: the reply, the stored or live
 * state, and the events sent to a player's socket. A test builds its own GameLogic, signs a player
 * in, binds a socket, executes a command line and then takes that socket's events from the outbox.
 * Taking events removes them, so those of an earlier step must be taken before the next one is
 * checked. Commands that concern an account accept its number or its email.
 */
#include "server/admin/admin_commands.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

TEST(Admin, OperatorCommands) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    auto id = std::to_string(player.id);

    EXPECT_TRUE(logic.admin.execute("close-game").ok);
    EXPECT_FALSE(logic.control.open);
    EXPECT_TRUE(logic.admin.execute("open-game").ok);
    EXPECT_TRUE(logic.control.open);

    // A block refuses the join with a Room_ID of "Fail". The same command with 0 lifts it, this
    // time naming the account by its number.
    EXPECT_TRUE(logic.admin.execute("block-play " + player.email + " 3").ok);
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Fail");
    EXPECT_TRUE(logic.admin.execute("block-play " + id + " 0").ok);
    logic.clock.advance(std::chrono::seconds(2));
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    // The id is kept because close-room needs it.
    auto room = only_event(logic.outbox.take(connection)).payload["Room_ID"].get<std::string>();

    EXPECT_TRUE(logic.admin.execute("close-room " + room).ok);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).event, "GoLobby");
    // The 100,000 brought to the table is back, so closing a room costs the player nothing. A
    // second close fails, as the room is gone.
    EXPECT_EQ(logic.money_of(player), 10'000'000);
    EXPECT_FALSE(logic.admin.execute("close-room " + room).ok);

    EXPECT_TRUE(logic.admin.execute("notice Server restarts soon").ok);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Msg"], "Server restarts soon");

    EXPECT_TRUE(logic.admin.execute("require-verification " + id).ok);
    EXPECT_TRUE(logic.store->find_account(player.id)->verification_required);

    // Unlike close-socket, drop tells the client, unbinds the socket and also ends the session
    // token.
    EXPECT_TRUE(logic.admin.execute("drop " + id).ok);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).event, "GoLogin");
    EXPECT_FALSE(logic.dispatcher.bound_account(connection));
    EXPECT_FALSE(logic.accounts.account_for_token(player.token));

    EXPECT_TRUE(logic.admin.execute("lock " + id).ok);
    EXPECT_EQ(sign_in_now(logic.accounts, player.email, player.password).code, SignInCode::Locked);

    // Each line fails for its own reason: an unknown account, an unknown command and an amount
    // that is not a number.
    EXPECT_FALSE(logic.admin.execute("lock nobody@nowhere").ok);
    EXPECT_FALSE(logic.admin.execute("frobnicate").ok);
    EXPECT_FALSE(logic.admin.execute("block-play " + id + " many").ok);
}

TEST(Admin, CloseSocketClosesOnlyTheSocketKeepingSessionTokenAndSeat) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    // Throws away the answer to the join, so that the empty outbox checked below speaks for
    // close-socket alone.
    logic.outbox.take(connection);
    const auto id = std::to_string(player.id);

    const auto reply = logic.admin.execute("close-socket " + id);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.text, "socket closed");
    EXPECT_TRUE(logic.outbox.take(connection).empty()) << "without a word";
    EXPECT_EQ(logic.outbox.closed, std::vector<ConnectionId>{connection});
    EXPECT_FALSE(logic.dispatcher.bound_account(connection));
    EXPECT_TRUE(logic.accounts.account_for_token(player.token));
    // The seat and the token outlive the socket. The 100,000 stack remains in play, so the account
    // shows 9,900,000.
    EXPECT_TRUE(logic.rooms.seat_of(player.id));
    EXPECT_EQ(logic.money_of(player), 10'000'000 - 100'000) << "the stack stays on the table";

    // The account is found but its socket is already closed, which is a failure with a text of its
    // own, different from that for an unknown account.
    EXPECT_EQ(logic.admin.execute("close-socket " + player.email).text, "no socket");
    EXPECT_FALSE(logic.admin.execute("close-socket " + player.email).ok);
    EXPECT_EQ(logic.admin.execute("close-socket nobody@nowhere").text, "no such account");
}

// Operator lines arrive from a terminal or a pipe: blanks around the words and the line end go.
TEST(Admin, BlanksAndTheLineEndAroundACommandAreIgnored) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);

    auto rooms = logic.admin.execute("\t rooms \r\n");
    EXPECT_TRUE(rooms.ok);
    EXPECT_EQ(rooms.text, "no rooms");
    // Blanks before the message and after it are dropped, while those between its words stay.
    EXPECT_TRUE(logic.admin.execute(" notice \t Server restarts soon\t\r\n").ok);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Msg"], "Server restarts soon");
}

TEST(Admin, MailGoesIntoTheAccountsBoxAndItsLobbyIsTold) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    auto away = logic.add_account("Away");

    // The first bar parts subject from body, and the blanks around both are trimmed before the
    // mail is stored.
    EXPECT_EQ(logic.admin.execute("mail " + player.email + "  Prize  |  You won a prize ").text, "mail sent");
    const auto told = only_event(logic.outbox.take(connection));
    EXPECT_EQ(told.event, "SendMessage");
    // The event names only the sender; subject and body are read from the mail box.
    EXPECT_EQ(told.payload, (Json{{"Name", "Operator"}}));
    const auto box = logic.store->mail_box(player.id, logic.clock.unix_seconds());
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].subject, "Prize");
    EXPECT_EQ(box[0].body, "You won a prize");

    EXPECT_TRUE(logic.admin.execute("mail " + away.email + " Hello").ok) << "no socket, the mail still goes";
    EXPECT_EQ(logic.store->mail_box(away.id, logic.clock.unix_seconds()).size(), 1u);
    // The earlier event has been taken, so an empty outbox means that nothing was sent for the
    // account without a socket.
    EXPECT_TRUE(logic.outbox.sent.empty());

    // Missing subject, blank subject before a body, and unknown account. None of them may add to
    // the box, which still holds one mail.
    for (const std::string& line : {"mail " + player.email, "mail " + player.email + "  | body only",
                                    std::string("mail nobody@nowhere Hello")})
        EXPECT_FALSE(logic.admin.execute(line).ok) << line;
    EXPECT_EQ(logic.store->mail_box(player.id, logic.clock.unix_seconds()).size(), 1u);
}

} // namespace
} // namespace holdem::server::testing

namespace holdem::server::testing {
namespace {

// Only a server in test mode moves its calendar, and only forward.
TEST(Admin, TheCalendarClockMovesForwardOnlyOnATestServer) {
    GameLogic logic;
    const auto before = logic.clock.unix_seconds();
    EXPECT_EQ(logic.admin.execute("advance-clock 86400").text, "clock moved");
    EXPECT_EQ(logic.clock.unix_seconds(), before + 86400);
    // A missing, zero, negative or non-numeric step is refused, and the clock is compared again
    // below to show that it did not move.
    for (const char* refused :
         {"advance-clock", "advance-clock 0", "advance-clock -60", "advance-clock soon"})
        EXPECT_FALSE(logic.admin.execute(refused).ok) << refused;
    EXPECT_EQ(logic.clock.unix_seconds(), before + 86400);

    // Works on the same accounts, rooms and clock but not in test mode. 60 is a valid step, so the
    // refusal comes from the mode and not from the number.
    AdminCommands real(logic.accounts, logic.rooms, logic.dispatcher, logic.control, logic.clock,
                       logic.lobby);
    EXPECT_FALSE(real.execute("advance-clock 60").ok);
    EXPECT_EQ(logic.clock.unix_seconds(), before + 86400);
}

TEST(Admin, OperatorMailComesFromTheSettingsSenderForItsLifetime) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    const auto connection = logic.bind(player);
    LobbySettings settings;
    settings.mail = {{}, 7, 5, "Casino"};
    // A second lobby with its own mail settings on the same store and dispatcher, so its mail
    // still reaches the player's box and socket in logic.
    LobbyServices lobby(*logic.store, logic.clock, logic.dispatcher, settings);
    AdminCommands admin(logic.accounts, logic.rooms, logic.dispatcher, logic.control, logic.clock, lobby);
    ASSERT_TRUE(admin.execute("mail " + player.email + " Hello").ok);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload, (Json{{"Name", "Casino"}}));
    const auto box = logic.store->mail_box(player.id, logic.clock.unix_seconds());
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].sender_name, "Casino");
    // The 7 in the settings is a lifetime in days: 7 x 24 x 3600 = 604800 seconds after sending.
    EXPECT_EQ(box[0].expires_at - box[0].sent_at, 7 * 24 * 3600);
}

} // namespace
} // namespace holdem::server::testing
