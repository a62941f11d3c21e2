#pragma once

#include "client/core/singleton.h"
#include "client/present/assets/material.h"

#include <string>
#include <vector>

namespace holdem::core {
class UniformRandom;
}

namespace holdem::present {

// `CardInfo`: card face names and the process-wide draw of decorative faces (props that deal
// themselves a random card). Not the table's deal, which the server makes.
class CardInfo : public core::Singleton<CardInfo> {
public:
    static constexpr int CardMax = 52;
    static constexpr int no_card = -1;

    // Draws a face not drawn before in this run; -1 (with an error log line) once all 52 are out.
    int SetCardNumber();
    // Suit letter and rank number 2..14 of a face; "" and 0 for a number outside 0..51.
    static std::string Shape(int CNumber);
    static int Number(int CNumber);
    // The face's material name ("S14"); "" outside 0..51.
    static std::string face_name(int CNumber);

    // Slot 0 "CardWhite", slot 1 "CardBack", slot 2 the face (the back again for a face that is
    // not a card, so -1 from an exhausted draw shows the back). Updates FS and FN.
    std::vector<Material>& SetCard(int CNumber, std::vector<Material>& Materials);

    const std::vector<int>& CDeck() const { return m_CDeck; }
    const std::string& FS() const { return m_FS; }
    const std::string& FN() const { return m_FN; }
    // The random source; the card art's WELL512 unless a test sets one.
    void set_random(core::UniformRandom* random) { m_random = random; }

private:
    std::vector<int> m_CDeck;
    std::string m_FS;
    std::string m_FN;
    core::UniformRandom* m_random = nullptr;
};

inline constexpr std::string_view card_white_material = "CardWhite";
inline constexpr std::string_view card_back_material = "CardBack";

} // namespace holdem::present
