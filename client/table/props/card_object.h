#pragma once

#include "client/core/scene/component.h"

namespace holdem::table {

// The card prop: deals itself a decorative face when first shown and takes the face number as
// its name. A prop under "Hand Object" is a hand card: its materials are left to the hand.
class CardObject : public core::Component {
public:
    bool HandCard = false;
    int face() const { return m_face; }

    void awake() override;

private:
    int m_face = -1;
    bool m_dealt = false;
};

inline constexpr std::string_view hand_object_name = "Hand Object";

} // namespace holdem::table
