#pragma once

#include "client/core/scene/component.h"

#include <string>
#include <vector>

namespace holdem::present {

// A material is a named texture drawn with a shader. Asset files hold only the texture (a PNG under
// "Materialbundle/"); the shader name travels with the loaded material for the renderer.
struct Material {
    std::string name;
    std::string texture; // asset path with extension, "Materialbundle/CardBack.png"
    std::string shader;

    friend bool operator==(const Material&, const Material&) = default;
};

inline constexpr std::string_view unlit_texture_shader = "Unlit/Texture";

// The material slots of a mesh on a node (a card prop has three: face, back and edge, in the
// order its mesh defines them).
class MaterialSlots : public core::CopyableComponent<MaterialSlots> {
public:
    std::vector<Material>& slots() { return m_slots; }
    const std::vector<Material>& slots() const { return m_slots; }
    // Sets slot index, growing the list when needed.
    void set(std::size_t index, Material material);

private:
    std::vector<Material> m_slots;
};

} // namespace holdem::present
