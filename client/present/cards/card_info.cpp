/*
 * Turns card numbers 0..51 into face names and materials, and hands out decorative faces without
 * repeats. A number drawn by SetCardNumber can be passed to SetCard, which fills the slots through
 * face_name and material_named. Drawn numbers stay in m_CDeck, kept in ascending order.
 */
#include "client/present/cards/card_info.h"

#include "client/core/session/read_only_value.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"

#include <algorithm>

namespace holdem::present {
namespace {

Material material_named(std::string_view name, bool is_card) {
    if (auto loaded = AssetBundleLoader::instance().GetAssetBundleMaterial(name, is_card))
        return *loaded;
    // A missing picture still names its slot, so the renderer shows nothing rather than a wrong face.
    return Material{std::string(name), "", std::string(unlit_texture_shader)};
}

} // namespace

int CardInfo::SetCardNumber() {
    // This check has to come before the loop: with all 52 numbers taken, every draw would be a
    // repeat and the loop would not end.
    if (m_CDeck.size() >= static_cast<std::size_t>(CardMax)) {
        log_error("더이상 뽑을 카드가 없습니다.");
        return no_card;
    }
    core::UniformRandom& random = m_random ? *m_random : AssetBundleLoader::instance().random();
    for (;;) {
        const int drawn = random.range(0, CardMax);
        // One search serves as both duplicate test and insertion point. With {3, 9} drawn, another
        // 9 is rejected and a 5 goes in before the 9, so the order the search relies on holds.
        const auto at = std::lower_bound(m_CDeck.begin(), m_CDeck.end(), drawn);
        if (at != m_CDeck.end() && *at == drawn)
            continue;
        m_CDeck.insert(at, drawn);
        return drawn;
    }
}

std::string CardInfo::Shape(int CNumber) {
    return std::string(core::Read_Only_Value::card_suit(CNumber).value_or(""));
}

int CardInfo::Number(int CNumber) {
    return core::Read_Only_Value::card_value(CNumber).value_or(0);
}

std::string CardInfo::face_name(int CNumber) {
    if (CNumber < 0 || CNumber >= CardMax)
        return {};
    return Shape(CNumber) + std::to_string(Number(CNumber));
}

std::vector<Material>& CardInfo::SetCard(int CNumber, std::vector<Material>& Materials) {
    // Grows a short vector to three slots but never shrinks a longer one; extra slots keep their
    // picture and still get the shader below.
    Materials.resize(std::max<std::size_t>(Materials.size(), 3));
    Materials[0] = material_named(card_white_material, true);
    Materials[1] = material_named(card_back_material, true);
    const std::string face = face_name(CNumber);
    Materials[2] = face.empty() ? Materials[1] : material_named(face, true);
    m_FS = Shape(CNumber);
    m_FN = face.empty() ? std::string() : std::to_string(Number(CNumber));
    for (auto& material : Materials)
        material.shader = std::string(unlit_texture_shader);
    return Materials;
}

} // namespace holdem::present
