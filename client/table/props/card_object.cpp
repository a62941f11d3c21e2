/*
 * Gives a card prop one face number, paints it unless the prop belongs to a hand, and names the
 * node after it.
 */
#include "client/table/props/card_object.h"

#include "client/core/scene/node.h"
#include "client/present/assets/material.h"
#include "client/present/cards/card_info.h"

#include <string>

namespace holdem::table {

void CardObject::awake() {
    // A repeated awake must not draw a second face, which would change both the number and the
    // node's name.
    if (m_dealt)
        return;
    m_dealt = true;
    auto& cards = present::CardInfo::instance();
    m_face = cards.SetCardNumber();
    core::Node& prop = node();
    HandCard = prop.parent() && prop.parent()->name() == hand_object_name;
    if (!HandCard) {
        auto* slots = prop.get<present::MaterialSlots>();
        if (!slots)
            slots = &prop.add<present::MaterialSlots>();
        cards.SetCard(m_face, slots->slots());
    }
    prop.set_name(std::to_string(m_face));
}

} // namespace holdem::table
