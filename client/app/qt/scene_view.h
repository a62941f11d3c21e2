#pragma once

#include "client/core/assets.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/geometry.h"
#include "client/present/layout/resolution_controller.h"
#include "client/present/layout/viewport.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QTextDocument>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace holdem::core {
class Node;
class Scene;
class SceneManager;
class Input;
} // namespace holdem::core

namespace holdem::app {

// Controls that cannot be used are drawn dimmed, with everything inside them.
enum class Dimming { None, Disabled };

// What decides the pixels of a node's picture or text besides its place: equal looks at the same
// place paint the same. Colours are final (tint, node colour, disabled dimming multiplied in).
struct ImageLook {
    std::string sprite; // "" paints a flat rectangle of the colour
    core::Color color;
    core::ImageType type = core::ImageType::Simple;
    core::FillMethod fill_method = core::FillMethod::Radial360;
    double fill_amount = 1;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = false;
    friend bool operator==(const ImageLook&, const ImageLook&) = default;
};

struct TextLook {
    std::string text;
    core::Color color;
    double alpha = 1;
    int font_size = 0;
    core::TextAlignment alignment = core::TextAlignment::MiddleCenter;
    friend bool operator==(const TextLook&, const TextLook&) = default;
};

struct Look {
    std::optional<ImageLook> image;
    std::optional<TextLook> text;
    bool paints() const { return image || text; }
    friend bool operator==(const Look&, const Look&) = default;
};

// One node ready to draw: its transform from its own rectangle (pivot at the origin, y up) to
// window pixels, and the clip of the scroll views around it.
struct DrawItem {
    core::Node* node = nullptr;
    QTransform to_window;
    core::Vec2 size;
    core::Vec2 pivot;
    std::optional<QPainterPath> clip; // in window pixels
    Look look;
    // Window pixels its painting may touch (a text may overflow its rectangle); empty when it
    // paints nothing.
    QRectF painted;
    // The node's rectangle in window pixels (its bounding box when rotated).
    QRectF window_rect() const;
    bool contains(QPointF window_point) const;
    bool paints_like(const DrawItem& other) const;
};

// Draws the scenes of the scene manager (the process-wide scene on top) into the fixed-aspect
// area of the layout, and turns presses into the core's clicks and pointer input.
class SceneView : public QQuickPaintedItem {
public:
    SceneView(core::SceneManager& scenes, core::Input& input, std::filesystem::path assets_root,
              QQuickItem* parent = nullptr);

    void set_layout(present::LayoutMode layout) { m_layout = layout; }
    present::LayoutMode layout() const { return m_layout; }
    // Scenes drawn besides the manager's (a screenshot of a scene outside the build order).
    void set_extra_scene(const core::Scene* scene) { m_extra = scene; }
    const core::Scene* extra_scene() const { return m_extra; }

    // Called after each frame: lays out the draw list from the model and schedules a repaint of
    // what changed since the last one (nothing when nothing did).
    void refresh();
    // The window area the last refresh asked to repaint; empty when nothing changed.
    QRect last_repaint() const { return m_last_repaint; }
    const std::vector<DrawItem>& draw_list() const { return m_items; }
    present::ViewportRect viewport() const { return m_viewport; }
    core::Vec2 design_size() const;

    // The topmost picture or text under a window point (what a press there lands on).
    core::Node* topmost_at(QPointF window_point) const;

    void paint(QPainter* painter) override;

    // The primary pointer, in window pixels: what mouse and touch events feed in.
    void pointer_pressed(QPointF at);
    void pointer_moved(QPointF at);
    void pointer_released(QPointF at);
    // A wheel turned by `eighths_of_degree` (Qt's angle delta; a notch is 120) over `at`: a scroll
    // view under it takes it, else the core's input does.
    void wheel_turned(QPointF at, int eighths_of_degree);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void collect(core::Node& node, const QTransform& parent_to_window, core::Vec2 parent_size,
                 core::Vec2 parent_pivot, const std::optional<QPainterPath>& clip, Dimming dimming);
    QRectF painted_area(const DrawItem& item);
    QRect changed_area(const std::vector<DrawItem>& before) const;
    void draw_node(QPainter& painter, const DrawItem& item);
    void draw_image(QPainter& painter, const ImageLook& look, QRectF rect);
    void draw_label(QPainter& painter, const TextLook& look, QRectF rect);
    QTextDocument& text_document(const TextLook& look, double width);
    const QImage* picture(const std::string& asset_path, core::Color tint);
    core::Node* hit(QPointF window_point) const;
    core::Vec2 to_core_pointer(QPointF window_point) const;
    // Whether a scroll view under the pointer (or above it) took the movement.
    bool scroll_by(core::Node* under, QPointF delta_pixels);

    core::SceneManager& m_scenes;
    core::Input& m_input;
    core::FileAssetSource m_assets;
    const core::Scene* m_extra = nullptr;
    present::LayoutMode m_layout = present::LayoutMode::Vertical;
    present::ViewportRect m_viewport;
    std::vector<DrawItem> m_items;
    QSizeF m_laid_out_size;
    QRect m_last_repaint;
    QTransform m_paint_base;
    QHash<QString, QImage> m_pictures;
    QHash<QString, std::shared_ptr<QTextDocument>> m_texts;
    QPointF m_press_at;
    QPointF m_last_drag;
    bool m_dragging = false;
};

} // namespace holdem::app
