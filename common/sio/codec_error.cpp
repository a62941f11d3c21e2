/*
 * Turns a decode error into a short text for people to read; the views point at string literals,
 * so they stay valid for the whole run.
 */
#include "common/sio/codec_error.h"

namespace holdem::sio {

std::string_view to_string(CodecError error) {
    switch (error) {
    case CodecError::EmptyFrame:
        return "empty frame";
    case CodecError::UnknownPacketType:
        return "unknown packet type";
    case CodecError::InvalidOpenPacket:
        return "invalid open packet";
    case CodecError::IllegalAttachments:
        return "illegal attachments";
    case CodecError::TooManyAttachments:
        return "too many attachments";
    case CodecError::InvalidId:
        return "invalid packet id";
    case CodecError::InvalidJson:
        return "invalid JSON";
    case CodecError::InvalidPayload:
        return "invalid payload";
    case CodecError::TextWhileReconstructing:
        return "text frame while binary attachments were expected";
    case CodecError::BinaryWithoutPacket:
        return "binary frame without a binary packet";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new error lacks its text.
    return "unknown codec error";
}

} // namespace holdem::sio
