/*
 * Turns a queued parameter into text by visiting whichever type the variant holds; a type added to
 * PacketParam needs its own overload here.
 */
#include "client/net/session/packet.h"

namespace holdem::net {

std::string param_text(const PacketParam& param) {
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int32_t value) const { return std::to_string(value); }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        // Same spelling as true_false in the packet catalogue.
        std::string operator()(bool value) const { return value ? "True" : "False"; }
    };
    return std::visit(Visitor{}, param);
}

} // namespace holdem::net
