#pragma once

#include "client/core/assets.h"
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
#include <vector>

namespace holdem::core {
class Node;
class Scene;
class SceneManager;
class Input;
} // namespace holdem::core

namespace holdem::app {

// One node ready to draw: its transform from its own rectangle (pivot at the origin, y up) to
// window pixels, and the clip of the scroll views around it.
struct DrawItem {
    core::Node* node = nullptr;
    QTransform to_window;
    core::Vec2 size;
    core::Vec2 pivot;
    std::optional<QPainterPath> clip; // in window pixels
    // The node's rectangle in window pixels (its bounding box when rotated).
    QRectF window_rect() const;
    bool contains(QPointF window_point) const;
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

    // Called after each frame: lays out the draw list from the model and schedules a repaint.
    void refresh();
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void collect(core::Node& node, const QTransform& parent_to_window, core::Vec2 parent_size,
                 core::Vec2 parent_pivot, const std::optional<QPainterPath>& clip);
    void draw_node(QPainter& painter, const DrawItem& item);
    void draw_image(QPainter& painter, const DrawItem& item, QRectF rect);
    void draw_label(QPainter& painter, const DrawItem& item, QRectF rect);
    const QImage* picture(const std::string& asset_path, core::Color tint);
    core::Node* hit(QPointF window_point) const;
    core::Vec2 to_core_pointer(QPointF window_point) const;
    void scroll_by(core::Node* under, QPointF delta_pixels);

    core::SceneManager& m_scenes;
    core::Input& m_input;
    core::FileAssetSource m_assets;
    const core::Scene* m_extra = nullptr;
    present::LayoutMode m_layout = present::LayoutMode::Vertical;
    present::ViewportRect m_viewport;
    std::vector<DrawItem> m_items;
    QHash<QString, QImage> m_pictures;
    QHash<QString, std::shared_ptr<QTextDocument>> m_texts;
    QPointF m_press_at;
    QPointF m_last_drag;
    bool m_dragging = false;
};

} // namespace holdem::app
