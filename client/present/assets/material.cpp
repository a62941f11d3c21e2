/*
 * Writes a material into a numbered slot, with blank materials filling any gap before it.
 */
#include "client/present/assets/material.h"

namespace holdem::present {

void MaterialSlots::set(std::size_t index, Material material) {
    if (m_slots.size() <= index)
        m_slots.resize(index + 1);
    m_slots[index] = std::move(material);
}

} // namespace holdem::present
