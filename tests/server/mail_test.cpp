// The mail box for the caller's own account only: sending under the token's nickname, reading and
// deleting only one's own mail, the strict delete list, lengths, the send rate and expiry.

#include "server/lobby/mail_desk.h"
#include "tests/server/lobby_test_kit.h"

#include <functional>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;
namespace path = protocol::path;

// Puts two signed-in players on the in-process web API. Each helper sends the uuid of the account
// whose token it uses, so a test about a foreign uuid has to build its own form.
class Mail : public LobbyWeb {
protected:
    Json send(const DemoAccount& from, const std::string& to, const std::string& subject = "Hello",
              const std::string& body = "See you at the table") {
        return call(from, path::SendMessage,
                    {{"uuid", uuid_of(from)}, {"otherID", to}, {"subject", subject}, {"message", body}});
    }
    // A refused view has no Message member, so this gives null, which also counts as empty.
    Json box(const DemoAccount& owner) {
        return call(owner, path::ViewMessage, {{"uuid", uuid_of(owner)}})["Message"];
    }
    std::string number_of(const Json& message) { return message["Message_Num"].dump(); }

    // Built after the base class, whose logic signs them in; both are new for each test.
    DemoAccount ann = logic.signed_in("Ann");
    DemoAccount bob = logic.signed_in("Bob");
};

TEST_F(Mail, ASentMailIsInTheAddresseesBoxFromTheTokensNickname) {
    // A form that claims another sender changes nothing: the sender is the token's account.
    const Json sent = call(ann, path::SendMessage,
                           {{"uuid", uuid_of(ann)},
                            {"otherID", "Bob"},
                            {"subject", "Hi"},
                            {"message", "line\\nnext"},
                            {"PlayerName", "Operator"},
                            {"sender", "Bob"}});
    EXPECT_EQ(sent, (Json{{"retCode", 1}}));
    const Json mail = box(bob);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0]["PlayerName"], "Ann");
    EXPECT_EQ(mail[0]["Message_Subject"], "Hi");
    // The C++ literal holds a backslash and an n, not a line break, and the two characters must
    // come back unchanged.
    EXPECT_EQ(mail[0]["Message_Detail"], "line\\nnext");
    EXPECT_EQ(mail[0]["Message_Date"], "01-15 08:00");
    // January 15 plus 30 days is February 14, at the same time of day.
    EXPECT_EQ(mail[0]["Message_Expire"], "02-14 08:00") << "the default lifetime of 30 days";
    EXPECT_EQ(mail[0]["isRead"], 0);
    EXPECT_TRUE(box(ann).empty());
}

TEST_F(Mail, SendsAreRefusedAsTheClientExpects) {
    const auto nameless = logic.signed_in("");
    // Each of these characters takes three bytes in UTF-8, so the body is 690 bytes long. Its
    // acceptance shows that the limit counts code points and not bytes.
    std::string body_230;
    for (int i = 0; i < 230; ++i)
        body_230 += "가";
    // The calls are stored as functions and run in table order by the loop. Ann's two unknown
    // nicknames and her one delivered mail already use three of the five sends she has in a
    // minute, so more such rows could bring up -21 instead of the expected code.
    const struct {
        const char* why;
        std::function<Json()> call;
        int code;
    } cases[] = {
        {"unknown nickname", [&] { return send(ann, "Nobody"); }, -14},
        {"a nickname differing in case", [&] { return send(ann, "bob"); }, -14},
        {"230 code points", [&] { return send(ann, "Bob", "Long", body_230); }, 1},
        {"231 code points", [&] { return send(ann, "Bob", "Long", body_230 + "a"); }, -20},
        {"empty body", [&] { return send(ann, "Bob", "Subject", ""); }, -20},
        {"empty subject", [&] { return send(ann, "Bob", "", "Body"); }, -20},
        {"subject of 51", [&] { return send(ann, "Bob", std::string(51, 's')); }, -20},
        {"not UTF-8", [&] { return send(ann, "Bob", "Subject", "\xff\xfe"); }, -20},
        {"no nickname yet", [&] { return send(nameless, "Bob"); }, -22},
        {"another's uuid",
         [&] {
             return call(ann, path::SendMessage,
                         {{"uuid", uuid_of(bob)}, {"otherID", "Bob"}, {"subject", "s"}, {"message", "m"}});
         },
         -403},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call()["retCode"], c.code) << c.why;
    EXPECT_EQ(box(bob).size(), 1u) << "only the mail of 230 code points arrived";
}

TEST_F(Mail, SendsAMinuteAreLimitedPerAccount) {
    // Four sends, with the guess below as the fifth, use up the minute; the sixth is refused with
    // -21.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(send(ann, "Bob")["retCode"], 1) << i;
    EXPECT_EQ(send(ann, "Nobody")["retCode"], -14) << "a guess at a nickname counts as a send";
    EXPECT_EQ(send(ann, "Bob")["retCode"], -21);
    EXPECT_EQ(send(bob, "Ann")["retCode"], 1) << "the limit is the account's own";
    // The clock is the test's own, so a full minute passes without waiting.
    logic.clock.advance(60s);
    EXPECT_EQ(send(ann, "Bob")["retCode"], 1);
    // Four mails from before the pause and one after it; neither the guess nor the refused send
    // left anything.
    EXPECT_EQ(box(bob).size(), 5u);
}

TEST_F(Mail, ReadingTouchesOnlyTheCallersMail) {
    send(ann, "Bob");
    const auto bobs = number_of(box(bob)[0]);
    const auto read = [&](const DemoAccount& caller, const std::string& number) {
        return call(caller, path::ReadMessage,
                    {{"uuid", uuid_of(caller)}, {"message_num", number}})["retCode"];
    };
    // A well-formed number outside the caller's box gives -1, while text that is no number gives
    // -2 below.
    EXPECT_EQ(read(ann, bobs), -1) << "not in Ann's box";
    EXPECT_EQ(box(bob)[0]["isRead"], 0);
    // The last one has only digits but is too large for 64 bits, so it must be refused and not
    // wrapped to some other number.
    for (const char* bad : {"", "x", "-1", "1 OR 1=1", "99999999999999999999"})
        EXPECT_EQ(read(bob, bad), -2) << bad;
    EXPECT_EQ(read(bob, bobs), 1);
    EXPECT_EQ(box(bob)[0]["isRead"], 1);
}

TEST(MessageNumbers, OnlyNumbersCommasAndSpaces) {
    using Numbers = std::vector<std::int64_t>;
    // One bad entry refuses the whole list and not just itself. Spaces may stand around a number
    // but do not separate two, so " 3 ,  4 " passes and "1 2" does not; leading zeros are dropped.
    const struct {
        std::string list;
        std::optional<Numbers> numbers;
    } cases[] = {
        {" 12, 15", Numbers{12, 15}}, // as the client builds it
        {"12,15", Numbers{12, 15}},
        {"7", Numbers{7}},
        {" 3 ,  4 ", Numbers{3, 4}},
        {"0012", Numbers{12}},
        {"", std::nullopt},
        {" ", std::nullopt},
        {",", std::nullopt},
        {"12,", std::nullopt},
        {"12,,15", std::nullopt},
        {"12;15", std::nullopt},
        {"1 2", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"12\t", std::nullopt},
        {"12) OR (1=1", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_message_numbers(c.list), c.numbers) << '"' << c.list << '"';

    std::string many = "1";
    // Starts at 1 because the list already holds one number, so it ends with exactly
    // max_deleted_at_once of them. All are the same number, so repeats count toward the limit.
    for (std::size_t i = 1; i < max_deleted_at_once; ++i)
        many += ", 1";
    EXPECT_TRUE(parse_message_numbers(many));
    EXPECT_FALSE(parse_message_numbers(many + ", 1")) << "more than a delete takes at once";
}

TEST_F(Mail, DeletingTouchesOnlyTheCallersMail) {
    send(ann, "Bob", "first");
    send(ann, "Bob", "second");
    send(bob, "Ann", "to Ann");
    const Json bobs = box(bob);
    const auto anns = number_of(box(ann)[0]);
    const auto remove = [&](const DemoAccount& caller, const std::string& list) {
        return call(caller, path::DeleteMessage,
                    {{"uuid", uuid_of(caller)}, {"message_num", list}})["retCode"];
    };
    // The answer is 1 although both mails are Bob's, so the box size on the next line is the real
    // check.
    EXPECT_EQ(remove(ann, " " + number_of(bobs[0]) + ", " + number_of(bobs[1])), 1);
    EXPECT_EQ(box(bob).size(), 2u) << "Bob's mail is not Ann's to delete";
    // The leading number is valid and Bob's own, yet nothing may be deleted once the rest of the
    // list is malformed.
    EXPECT_EQ(remove(bob, number_of(bobs[0]) + "; DELETE FROM mail"), -2);
    EXPECT_EQ(box(bob).size(), 2u);
    // Mixes a mail of Bob's with one of Ann's: his goes, hers stays. What remains is "second", as
    // the newer mail is listed first and index 1 was "first".
    EXPECT_EQ(remove(bob, " " + number_of(bobs[1]) + ", " + anns), 1);
    ASSERT_EQ(box(bob).size(), 1u);
    EXPECT_EQ(box(bob)[0]["Message_Subject"], "second");
    EXPECT_EQ(box(ann).size(), 1u);
}

TEST_F(Mail, ExpiredMailIsNotListed) {
    send(ann, "Bob");
    // One second short of 30 days the mail is still listed; at exactly 30 days it is gone.
    logic.clock.advance(std::chrono::hours(24 * 30) - 1s);
    EXPECT_EQ(box(bob).size(), 1u);
    logic.clock.advance(1s);
    EXPECT_TRUE(box(bob).empty());
}

// Dates in the server's zone, the lifetime a setting.
TEST_F(Mail, DatesAndLifetimeFollowTheSettings) {
    // A separate desk on the same store and clock, so only the settings differ: 9 * 60 minutes
    // moves 08:00 to 17:00, and 300 days from January 15 end on November 11.
    MailDesk desk(*logic.store, logic.clock, logic.dispatcher, {{9 * 60}, 300, 5, "Desk"});
    const Account sender = *logic.store->find_account(ann.id);
    // The desk is given the account itself, so the form carries no uuid; checking that is left to
    // the layer above.
    ASSERT_EQ(desk.send(sender, {{"otherID", "Bob"}, {"subject", "s"}, {"message", "m"}})["retCode"], 1);
    const Json mail = desk.view(*logic.store->find_account(bob.id))["Message"][0];
    EXPECT_EQ(mail["Message_Date"], "01-15 17:00");
    EXPECT_EQ(mail["Message_Expire"], "11-11 17:00");
    EXPECT_EQ(desk.operator_mail(bob.id, "s", "b").sender_name, "Desk");
}

// Through the web API and the socket together: B's badge comes once, for A's mail only.
TEST_F(Mail, TheSendersSocketBadgesTheAddresseeOncePerMail) {
    const auto from = logic.bind(ann);
    const auto to = logic.bind(bob);
    logic.send(from, "SendMessage", {{"Name", "Bob"}});
    EXPECT_TRUE(logic.outbox.take(to).empty()) << "no mail, no badge";
    ASSERT_EQ(send(ann, "Bob")["retCode"], 1);
    EXPECT_TRUE(logic.outbox.take(to).empty()) << "the badge comes by the sender's relay";
    // The first relay delivers the badge and the second finds nothing new, so one event is
    // expected from both.
    logic.send(from, "SendMessage", {{"Name", "Bob"}});
    logic.send(from, "SendMessage", {{"Name", "Bob"}});
    const auto told = only_event(logic.outbox.take(to));
    EXPECT_EQ(told.event, "SendMessage");
    // The relay names the addressee, but the badge he receives names the sender.
    EXPECT_EQ(told.payload, (Json{{"Name", "Ann"}}));
    // A refused send must not leave a badge waiting, so the relay after it reaches no one.
    ASSERT_EQ(send(ann, "Nobody")["retCode"], -14);
    logic.send(from, "SendMessage", {{"Name", "Nobody"}});
    EXPECT_TRUE(logic.outbox.sent.empty());
}

} // namespace
} // namespace holdem::server::testing
