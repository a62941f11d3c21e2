#pragma once

#include "client/core/scene/components/graphic.h"

#include <string>

namespace holdem::core {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture. The colour is its tint; the sprite is an asset name ("" shows no picture).
class Image : public Graphic {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

    const std::string& sprite() const { return m_sprite; }
    void set_sprite(std::string sprite) { m_sprite = std::move(sprite); }
    ImageType type() const { return m_type; }
    void set_type(ImageType type) { m_type = type; }
    FillMethod fill_method() const { return m_fill_method; }
    void set_fill_method(FillMethod method) { m_fill_method = method; }
    // 0..1 of the picture shown when filled.
    double fill_amount() const { return m_fill_amount; }
    void set_fill_amount(double amount);
    // Start of a radial fill (0 bottom, 1 right, 2 top, 3 left) and its direction.
    int fill_origin() const { return m_fill_origin; }
    void set_fill_origin(int origin) { m_fill_origin = origin; }
    bool fill_clockwise() const { return m_fill_clockwise; }
    void set_fill_clockwise(bool clockwise) { m_fill_clockwise = clockwise; }
    bool preserve_aspect() const { return m_preserve_aspect; }
    void set_preserve_aspect(bool preserve) { m_preserve_aspect = preserve; }

private:
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fill_method = FillMethod::Radial360;
    double m_fill_amount = 1;
    int m_fill_origin = 0;
    bool m_fill_clockwise = true;
    bool m_preserve_aspect = false;
};

} // namespace holdem::core
