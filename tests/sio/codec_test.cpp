/*
 * Pins the wire format of the Engine.IO and Socket.IO layers by comparing encoded text byte for
 * byte and decoding it back. An Engine.IO frame carries a type digit and data, and a Socket.IO
 * packet travels as the data of a message. SocketDecoder is the stateful part: text that announces
 * attachments leaves it waiting, and the binary frames that follow must arrive in order before it
 * yields a packet. Errors come back as CodecError values, and the tests check which one as well as
 * that decoding failed.
 */
#include "common/sio/engine_packet.h"
#include "common/sio/open_handshake.h"
#include "common/sio/socket_packet.h"

#include <gtest/gtest.h>

namespace holdem::sio {
namespace {

// Builds a binary JSON value, which the encoder moves out of the text into an attachment.
Json bytes(std::initializer_list<std::uint8_t> values) {
    return Json::binary(Json::binary_t::container_type(values));
}

TEST(EnginePacket, EncodesTypeDigitThenData) {
    EXPECT_EQ(encode_engine_packet({EnginePacketType::Ping, ""}).bytes, "2");
    EXPECT_EQ(encode_engine_packet({EnginePacketType::Pong, ""}).bytes, "3");
    EXPECT_EQ(encode_engine_packet({EnginePacketType::Close, ""}).bytes, "1");
    EXPECT_EQ(encode_engine_packet({EnginePacketType::Noop, ""}).bytes, "6");
    // The leading 4 is the Engine.IO message type and the 2 after it belongs to the Socket.IO
    // event inside.
    EXPECT_EQ(encode_engine_packet(engine_message("2[\"a\"]")).bytes, "42[\"a\"]");
    // A binary frame has no type digit, so its bytes equal the payload and only the frame kind
    // marks it as a message.
    const auto binary = encode_engine_packet(engine_binary_message(std::string("\x01\x02", 2)));
    EXPECT_EQ(binary.kind, FrameKind::Binary);
    EXPECT_EQ(binary.bytes, std::string("\x01\x02", 2));
}

TEST(EnginePacket, DecodesTextAndBinaryFrames) {
    const auto message = decode_engine_frame(FrameKind::Text, "4hello");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, EnginePacketType::Message);
    EXPECT_EQ(message->data, "hello");

    // The explicit length is needed because the first byte is zero and would end a C string at
    // once. The 4 in second place stays payload.
    const auto binary = decode_engine_frame(FrameKind::Binary, std::string_view("\x00\x04", 2));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->type, EnginePacketType::Message);
    EXPECT_EQ(binary->kind, FrameKind::Binary);
    EXPECT_EQ(binary->data.size(), 2u);

    EXPECT_EQ(decode_engine_frame(FrameKind::Text, "").error(), CodecError::EmptyFrame);
    EXPECT_EQ(decode_engine_frame(FrameKind::Text, "7").error(), CodecError::UnknownPacketType);
    // A text frame must start with a known type digit, so the letter b is refused even though a 4
    // follows it.
    EXPECT_EQ(decode_engine_frame(FrameKind::Text, "b4AAE=").error(), CodecError::UnknownPacketType);
}

TEST(OpenHandshake, RoundTripsInWireOrder) {
    const OpenHandshake handshake{"abc", {}, 25000, 20000, 1000000};
    const auto text = encode_open_handshake(handshake);
    EXPECT_EQ(text,
              R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    const auto decoded = decode_open_handshake(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, handshake);
}

TEST(OpenHandshake, RejectsMissingOrMistypedFields) {
    // The rows show that sid, pingInterval and pingTimeout are required with the right type and
    // that a negative interval is refused. The fields upgrades and maxPayload may be absent, but a
    // wrong type in either still fails the whole packet.
    for (const char* text : {
             "",
             "[]",
             R"({"upgrades":[],"pingInterval":1,"pingTimeout":1})",
             R"({"sid":1,"pingInterval":1,"pingTimeout":1})",
             R"({"sid":"a","pingInterval":"1","pingTimeout":1})",
             R"({"sid":"a","pingInterval":1})",
             R"({"sid":"a","pingInterval":-5,"pingTimeout":1})",
             R"({"sid":"a","pingInterval":1,"pingTimeout":1,"upgrades":"websocket"})",
             R"({"sid":"a","pingInterval":1,"pingTimeout":1,"maxPayload":1.5})",
         }) {
        EXPECT_EQ(decode_open_handshake(text).error(), CodecError::InvalidOpenPacket) << text;
    }
    const auto minimal = decode_open_handshake(R"({"sid":"a","pingInterval":300,"pingTimeout":200})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->ping_interval_ms, 300);
    // With no maxPayload in the text the decoder fills in 1000000.
    EXPECT_EQ(minimal->max_payload, 1000000);
}

struct EncodeCase {
    const char* label;
    SocketPacket packet;
    const char* text;
};

TEST(SocketPacket, EncodesGoldenStrings) {
    Json auth;
    auth["token"] = "t0k";
    // The default namespace is left out of the text, while another one is written with a comma
    // after it. The id follows directly, so 212["hello" is type 2 with id 12, and 3/a,0[] shows
    // that id 0 is written and not taken for a missing id.
    const std::vector<EncodeCase> cases = {
        {"connect", socket_connect("/"), "0"},
        {"connect with auth", socket_connect("/", auth), R"(0{"token":"t0k"})"},
        {"connect namespace", socket_connect("/admin", auth), R"(0/admin,{"token":"t0k"})"},
        {"disconnect", socket_disconnect("/"), "1"},
        {"disconnect namespace", socket_disconnect("/admin"), "1/admin,"},
        {"event", socket_event("/", "Betting", Json::array({Json::object({{"Bet", "100"}})})),
         R"(2["Betting",{"Bet":"100"}])"},
        {"event with id", socket_event("/", "hello", Json::array({1, "two"}), 12), R"(212["hello",1,"two"])"},
        {"event namespace and id", socket_event("/room", "x", Json::array(), 3), R"(2/room,3["x"])"},
        {"ack", socket_ack("/", 7, Json::array({"ok"})), R"(37["ok"])"},
        {"ack namespace", socket_ack("/a", 0, Json::array()), R"(3/a,0[])"},
        {"connect error", socket_connect_error("/", "Not authorized"), R"(4{"message":"Not authorized"})"},
    };
    for (const auto& c : cases) {
        const auto encoded = encode_socket_packet(c.packet);
        EXPECT_EQ(encoded.text, c.text) << c.label;
        // None of these payloads holds binary data, so the text must be the whole packet.
        EXPECT_TRUE(encoded.attachments.empty()) << c.label;
    }
}

// The names are inserted out of alphabetical order on purpose: a map that sorts its keys would
// write Alpha first and fail here.
TEST(SocketPacket, KeepsMemberOrderOfPayloads) {
    Json payload;
    payload["Zeta"] = "1";
    payload["Alpha"] = "2";
    payload["Mid"] = "3";
    const auto encoded = encode_socket_packet(socket_event("/", "e", Json::array({payload})));
    EXPECT_EQ(encoded.text, R"(2["e",{"Zeta":"1","Alpha":"2","Mid":"3"}])");
}

TEST(SocketPacket, BinaryEventUsesPlaceholdersInOrder) {
    const auto packet =
        socket_event("/", "upload", Json::array({bytes({1, 2}), Json::object({{"b", bytes({3})}})}), 5);
    const auto encoded = encode_socket_packet(packet);
    // The prefix 52-5 reads as type 5, two attachments, a dash, then id 5. Placeholders are
    // numbered in the order the values are met, so the top-level bytes get 0 and the nested ones
    // get 1.
    EXPECT_EQ(encoded.text,
              R"(52-5["upload",{"_placeholder":true,"num":0},{"b":{"_placeholder":true,"num":1}}])");
    ASSERT_EQ(encoded.attachments.size(), 2u);
    EXPECT_EQ(encoded.attachments[0], std::string("\x01\x02", 2));
    EXPECT_EQ(encoded.attachments[1], std::string("\x03", 1));

    SocketDecoder decoder;
    auto first = decoder.add_text(encoded.text);
    ASSERT_TRUE(first);
    // A successful result that holds no packet means more frames are needed. It is not an error,
    // so callers must test both levels.
    EXPECT_FALSE(first->has_value());
    EXPECT_TRUE(decoder.reconstructing());
    auto second = decoder.add_binary(encoded.attachments[0]);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->has_value());
    auto done = decoder.add_binary(encoded.attachments[1]);
    ASSERT_TRUE(done);
    ASSERT_TRUE(done->has_value());
    // Equality with the source packet shows that the bytes went back to their own places and that
    // the binary wire type decodes to a plain Event again.
    EXPECT_EQ(**done, packet);
    EXPECT_FALSE(decoder.reconstructing());
}

TEST(SocketPacket, BinaryAckWithNamespace) {
    const auto packet = socket_ack("/n", 9, Json::array({bytes({0xff})}));
    const auto encoded = encode_socket_packet(packet);
    EXPECT_EQ(encoded.text, R"(61-/n,9[{"_placeholder":true,"num":0}])");
    SocketDecoder decoder;
    ASSERT_TRUE(decoder.add_text(encoded.text));
    // One attachment was announced, so this single frame completes the packet. Here 61-/n,9 is
    // type 6, one attachment, namespace /n and id 9.
    const auto done = decoder.add_binary(encoded.attachments[0]);
    ASSERT_TRUE(done && done->has_value());
    EXPECT_EQ(**done, packet);
}

TEST(SocketDecoder, DecodesGoldenStrings) {
    struct Case {
        const char* text;
        SocketPacketType type;
        const char* nsp;
        std::optional<std::uint64_t> id;
        const char* data; // nullptr: no data
    };
    // Some rows mark what the decoder tolerates: the comma after a namespace may be missing when
    // nothing follows, an event name may be a number, and 50- announces zero attachments, so the
    // packet is complete without waiting.
    const std::vector<Case> cases = {
        {"0", SocketPacketType::Connect, "/", {}, nullptr},
        {R"(0{"sid":"x"})", SocketPacketType::Connect, "/", {}, R"({"sid":"x"})"},
        {R"(0/admin,{"sid":"x"})", SocketPacketType::Connect, "/admin", {}, R"({"sid":"x"})"},
        {"1", SocketPacketType::Disconnect, "/", {}, nullptr},
        {"1/admin,", SocketPacketType::Disconnect, "/admin", {}, nullptr},
        {"1/admin", SocketPacketType::Disconnect, "/admin", {}, nullptr},
        {R"(2["a",1])", SocketPacketType::Event, "/", {}, R"(["a",1])"},
        {R"(2/x,42["a"])", SocketPacketType::Event, "/x", 42, R"(["a"])"},
        {R"(2[1,2])", SocketPacketType::Event, "/", {}, "[1,2]"},
        {R"(31[])", SocketPacketType::Ack, "/", 1, "[]"},
        {R"(4{"message":"no"})", SocketPacketType::ConnectError, "/", {}, R"({"message":"no"})"},
        {R"(4"no")", SocketPacketType::ConnectError, "/", {}, R"("no")"},
        {R"(50-["a"])", SocketPacketType::Event, "/", {}, R"(["a"])"},
    };
    for (const auto& c : cases) {
        SocketDecoder decoder;
        const auto result = decoder.add_text(c.text);
        ASSERT_TRUE(result) << c.text << ": " << to_string(result.error());
        ASSERT_TRUE(result->has_value()) << c.text;
        const auto& packet = **result;
        EXPECT_EQ(packet.type, c.type) << c.text;
        EXPECT_EQ(packet.nsp, c.nsp) << c.text;
        EXPECT_EQ(packet.id, c.id) << c.text;
        // Payloads are compared as parsed values, so spacing in the text would not matter.
        if (c.data)
            EXPECT_EQ(packet.data, Json::parse(c.data)) << c.text;
        else
            EXPECT_FALSE(packet.data) << c.text;
    }
}

TEST(SocketDecoder, RejectsMalformedText) {
    // The order of checks decides the error. The long run of nines fails on its first digit as an
    // unknown type, while the same run after a 2 is read as an id that does not fit in 64 bits. In
    // 511- the count is 11, which is over the limit. The names connect and disconnect are reserved
    // and cannot be sent as events, and an event needs a name, so 2[] fails too.
    const std::vector<std::pair<std::string, CodecError>> cases = {
        {"", CodecError::EmptyFrame},
        {"7", CodecError::UnknownPacketType},
        {"a[]", CodecError::UnknownPacketType},
        {"5[\"a\"]", CodecError::IllegalAttachments},
        {"5-[\"a\"]", CodecError::IllegalAttachments},
        {"5x-[\"a\"]", CodecError::IllegalAttachments},
        {"511-[\"a\"]", CodecError::TooManyAttachments},
        {"99999999999999999999[\"a\"]", CodecError::UnknownPacketType},
        {"299999999999999999999[\"a\"]", CodecError::InvalidId},
        {"2[\"a\"", CodecError::InvalidPayload},
        {"2{\"a\":1}", CodecError::InvalidPayload},
        {"2[]", CodecError::InvalidPayload},
        {"2", CodecError::InvalidPayload},
        {"2[null]", CodecError::InvalidPayload},
        {"2[\"connect\"]", CodecError::InvalidPayload},
        {"2[\"disconnect\",1]", CodecError::InvalidPayload},
        {"3", CodecError::InvalidPayload},
        {"3{}", CodecError::InvalidPayload},
        {"0[]", CodecError::InvalidPayload},
        {"0\"x\"", CodecError::InvalidPayload},
        {"1{}", CodecError::InvalidPayload},
        {"4[]", CodecError::InvalidPayload},
        {"51-[\"a\",{\"_placeholder\":true,\"num\":\"0\"}]", CodecError::IllegalAttachments},
        {std::string(1, '2') + std::string(200, '[') + std::string(200, ']'), CodecError::InvalidPayload},
    };
    for (const auto& [text, error] : cases) {
        SocketDecoder decoder;
        auto result = decoder.add_text(text);
        // A packet that announces an attachment can pass as text and be judged only when the bytes
        // arrive, so a waiting decoder is given one frame before the result is checked.
        if (result && !result->has_value())
            result = decoder.add_binary("x");
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error(), error) << text;
    }
}

TEST(SocketDecoder, RejectsFramesOutOfSequence) {
    SocketDecoder decoder;
    EXPECT_EQ(decoder.add_binary("x").error(), CodecError::BinaryWithoutPacket);

    ASSERT_TRUE(decoder.add_text(R"(51-["a",{"_placeholder":true,"num":0}])"));
    // Text that arrives while attachments are due is refused, and the half-built packet is dropped
    // with it, so the decoder is no longer waiting afterwards.
    EXPECT_EQ(decoder.add_text(R"(2["b"])").error(), CodecError::TextWhileReconstructing);
    EXPECT_FALSE(decoder.reconstructing());

    // A placeholder pointing past the attachments that arrived.
    ASSERT_TRUE(decoder.add_text(R"(51-["a",{"_placeholder":true,"num":1}])"));
    // One attachment arrived, so index 0 is the only valid one and num 1 is out of range.
    EXPECT_EQ(decoder.add_binary("x").error(), CodecError::IllegalAttachments);

    // The decoder is usable again after an error.
    const auto next = decoder.add_text(R"(2["c"])");
    ASSERT_TRUE(next && next->has_value());
    EXPECT_EQ(event_name(**next), "c");
}

TEST(SocketPacket, EventAccessors) {
    const auto packet = socket_event("/", "Ping", Json::array({Json::object({{"Value", "41"}})}));
    EXPECT_EQ(event_name(packet), "Ping");
    EXPECT_EQ(event_args(packet), Json::array({Json::object({{"Value", "41"}})}));
    // An acknowledgement has no event name, so the name is empty and the arguments are the whole
    // array. For an event the first element is the name and is left out of the arguments.
    EXPECT_EQ(event_name(socket_ack("/", 1, Json::array({"x"}))), "");
    EXPECT_EQ(event_args(socket_ack("/", 1, Json::array({"x"}))), Json::array({"x"}));
}

TEST(SocketPacket, InvalidUtf8IsReplacedNotThrown) {
    const auto encoded = encode_socket_packet(socket_event("/", "e", Json::array({std::string("\xff\xfe")})));
    // Each of the two bad bytes becomes its own replacement character, EF BF BD in UTF-8, so the
    // result is six bytes long.
    EXPECT_EQ(encoded.text, "2[\"e\",\"\xEF\xBF\xBD\xEF\xBF\xBD\"]");
}

} // namespace
} // namespace holdem::sio
