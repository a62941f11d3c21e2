#include "client/app/qt/scene_view.h"

#include "client/app/qt/rich_text_html.h"
#include "client/core/input/input.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/present/assets/material.h"
#include "client/present/layout/screen.h"
#include "client/present/layout/sorting_order.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace holdem::app {
namespace {

constexpr int max_cached_texts = 600;

QColor to_qcolor(core::Color color) {
    return QColor::fromRgbF(
        static_cast<float>(std::clamp(color.r, 0.0, 1.0)), static_cast<float>(std::clamp(color.g, 0.0, 1.0)),
        static_cast<float>(std::clamp(color.b, 0.0, 1.0)), static_cast<float>(std::clamp(color.a, 0.0, 1.0)));
}

core::Color multiply(core::Color a, core::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The node's rectangle in its own y-down drawing space (origin at the pivot).
QRectF local_rect(core::Vec2 size, core::Vec2 pivot) {
    return {-pivot.x * size.x, -(1 - pivot.y) * size.y, size.x, size.y};
}

// From the node's y-down drawing space to its y-up layout space.
const QTransform flip_y(1, 0, 0, -1, 0, 0);

// Siblings in drawing order: a sprite layer's sorting order first, then depth (farther from the
// camera, larger z, drawn first), then child order.
std::vector<core::Node*> drawing_order(const std::vector<core::Node*>& nodes) {
    std::vector<core::Node*> ordered = nodes;
    std::stable_sort(ordered.begin(), ordered.end(), [](const core::Node* a, const core::Node* b) {
        const auto* order_a = a->get<present::SortingOrder>();
        const auto* order_b = b->get<present::SortingOrder>();
        const int sort_a = order_a ? order_a->value : 0;
        const int sort_b = order_b ? order_b->value : 0;
        if (sort_a != sort_b)
            return sort_a < sort_b;
        return a->position().z > b->position().z;
    });
    return ordered;
}

// A toggle shows the "_On" variant of its "_Off" picture while it is on.
std::string toggle_sprite(const core::Node& node, const std::string& sprite) {
    const auto* toggle = node.get<core::Toggle>();
    if (!toggle || !toggle->is_on())
        return sprite;
    const auto off = sprite.rfind("_Off.");
    if (off == std::string::npos)
        return sprite;
    return sprite.substr(0, off) + "_On." + sprite.substr(off + 5);
}

bool blocks_pointer(const core::Node& node) {
    const auto* image = node.get<core::Image>();
    const auto* label = node.get<core::Label>();
    return (image && image->enabled()) || (label && label->enabled());
}

} // namespace

QRectF DrawItem::window_rect() const {
    return (flip_y * to_window).mapRect(local_rect(size, pivot));
}

bool DrawItem::contains(QPointF window_point) const {
    bool invertible = false;
    const QTransform back = (flip_y * to_window).inverted(&invertible);
    if (!invertible)
        return false;
    if (clip && !clip->contains(window_point))
        return false;
    return local_rect(size, pivot).contains(back.map(window_point));
}

SceneView::SceneView(core::SceneManager& scenes, core::Input& input, std::filesystem::path assets_root,
                     QQuickItem* parent)
    : QQuickPaintedItem(parent), m_scenes(scenes), m_input(input), m_assets(std::move(assets_root)) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setFillColor(Qt::black);
    setOpaquePainting(true);
}

core::Vec2 SceneView::design_size() const {
    return m_layout == present::LayoutMode::Horizontal ? core::Vec2{1920, 1080} : core::Vec2{1080, 1920};
}

void SceneView::refresh() {
    const core::ScreenSize screen{static_cast<int>(width()), static_cast<int>(height())};
    // Until the window has turned to the layout the previous area stays.
    if (auto fixed = present::fixed_aspect_viewport(m_layout, screen))
        m_viewport = *fixed;

    const core::Vec2 design = design_size();
    const double area_w = m_viewport.width * width();
    const double area_h = m_viewport.height * height();
    const double scale = std::min(area_w / design.x, area_h / design.y);
    const double center_x = (m_viewport.x + m_viewport.width / 2) * width();
    const double center_y = (1 - m_viewport.y - m_viewport.height / 2) * height();
    const QTransform design_to_window(scale, 0, 0, -scale, center_x, center_y);
    const QPainterPath area = [&] {
        QPainterPath path;
        path.addRect(QRectF(center_x - area_w / 2, center_y - area_h / 2, area_w, area_h));
        return path;
    }();

    m_items.clear();
    std::vector<const core::Scene*> scenes;
    for (const core::Scene* scene : m_scenes.loaded_scenes())
        scenes.push_back(scene);
    if (m_extra)
        scenes.push_back(m_extra);
    scenes.push_back(&m_scenes.persistent_scene());
    for (const core::Scene* scene : scenes)
        for (core::Node* root : drawing_order(scene->roots()))
            collect(*root, design_to_window, design, {0.5, 0.5}, area);
    update();
}

void SceneView::collect(core::Node& node, const QTransform& parent_to_window, core::Vec2 parent_size,
                        core::Vec2 parent_pivot, const std::optional<QPainterPath>& clip) {
    if (!node.active_self() || node.destroy_pending())
        return;
    const core::Vec2 amin = node.anchor_min();
    const core::Vec2 amax = node.anchor_max();
    const core::Vec2 pivot = node.pivot();
    const double anchor_x =
        -parent_pivot.x * parent_size.x + (amin.x + (amax.x - amin.x) * pivot.x) * parent_size.x;
    const double anchor_y =
        -parent_pivot.y * parent_size.y + (amin.y + (amax.y - amin.y) * pivot.y) * parent_size.y;
    const core::Vec3 position = node.position();
    core::Vec3 scale = node.scale();
    // A skeleton's clip is drawn as a gentle breathing tween of its picture.
    if (const auto* skeleton = node.get<core::SkeletalAnimation>();
        skeleton && !skeleton->current_clip().empty()) {
        const auto* clip_info = skeleton->find_clip(skeleton->current_clip());
        const double period = clip_info && clip_info->duration > 0 ? clip_info->duration : 1;
        const double pulse = 1 + 0.03 * std::sin(2 * std::numbers::pi * skeleton->track_time() / period);
        scale.x *= pulse;
        scale.y *= pulse;
    }
    // A turn about the vertical axis (a flipping chip or card) narrows the picture as a camera
    // straight ahead would see it; it is never mirrored.
    scale.x *= std::abs(std::cos(node.rotation().y * std::numbers::pi / 180));
    QTransform local;
    local.translate(anchor_x + position.x, anchor_y + position.y);
    local.rotate(node.rotation().z);
    local.scale(scale.x, scale.y);
    const QTransform to_window = local * parent_to_window;

    DrawItem item{&node, to_window, node.size(), pivot, clip};
    m_items.push_back(item);

    std::optional<QPainterPath> child_clip = clip;
    core::Node* scrolled = nullptr;
    QTransform scrolled_shift;
    if (const auto* scroll = node.get<core::ScrollView>()) {
        QPainterPath own;
        own.addPolygon((flip_y * to_window).map(QPolygonF(local_rect(node.size(), pivot))));
        child_clip = clip ? clip->intersected(own) : own;
        if ((scrolled = scroll->content())) {
            const core::Vec2 view = node.size();
            const core::Vec2 content = scrolled->size();
            const double spare_w = std::max(0.0, content.x - view.x);
            const double spare_h = std::max(0.0, content.y - view.y);
            const core::Vec2 at = scroll->normalized_position();
            scrolled_shift.translate(-spare_w * at.x, spare_h * (1 - at.y));
        }
    }
    for (core::Node* child : drawing_order(node.children())) {
        const QTransform base = child == scrolled ? scrolled_shift * to_window : to_window;
        collect(*child, base, node.size(), pivot, child_clip);
    }
}

void SceneView::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::TextAntialiasing);
    for (const DrawItem& item : m_items)
        draw_node(*painter, item);
}

namespace {

// What a node without an Image still shows: a card mesh its face (or its back once turned over
// about the vertical axis), a skeleton the picture named after it.
std::string stand_in_picture(const core::Node& node) {
    if (const auto* slots = node.get<present::MaterialSlots>(); slots && slots->slots().size() >= 3) {
        const double turn = std::fmod(std::abs(node.rotation().y), 360.0);
        const bool face_up = turn < 90 || turn > 270;
        return slots->slots()[face_up ? 2 : 1].texture;
    }
    if (const auto* skeleton = node.get<core::SkeletalAnimation>(); skeleton && !skeleton->skeleton().empty())
        return "spritebundle/" + skeleton->skeleton() + ".png";
    return {};
}

} // namespace

void SceneView::draw_node(QPainter& painter, const DrawItem& item) {
    const core::Node& node = *item.node;
    if (!node.get<core::Image>() && !node.get<core::Label>()) {
        const std::string stand_in = stand_in_picture(node);
        const QImage* source = stand_in.empty() ? nullptr : picture(stand_in, node.color());
        if (!source)
            return;
        painter.save();
        if (item.clip) {
            painter.setTransform(QTransform());
            painter.setClipPath(*item.clip);
        }
        painter.setTransform(flip_y * item.to_window);
        painter.setOpacity(std::clamp(node.color().a, 0.0, 1.0));
        painter.drawImage(local_rect(item.size, item.pivot), *source);
        painter.restore();
        return;
    }
    painter.save();
    if (item.clip) {
        painter.setTransform(QTransform());
        painter.setClipPath(*item.clip);
    }
    painter.setTransform(flip_y * item.to_window);
    const QRectF rect = local_rect(item.size, item.pivot);
    if (node.get<core::Image>())
        draw_image(painter, item, rect);
    if (node.get<core::Label>())
        draw_label(painter, item, rect);
    painter.restore();
}

const QImage* SceneView::picture(const std::string& asset_path, core::Color tint) {
    const QString key = QString::fromStdString(asset_path) + '|' + to_qcolor(tint).name(QColor::HexRgb);
    if (auto found = m_pictures.find(key); found != m_pictures.end())
        return found->isNull() ? nullptr : &*found;
    QImage image;
    if (const auto file = m_assets.resolve(asset_path))
        image.load(QString::fromStdString(file->string()));
    if (!image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (tint.r < 1 || tint.g < 1 || tint.b < 1) {
            const QImage original = image;
            QPainter tinting(&image);
            tinting.setCompositionMode(QPainter::CompositionMode_Multiply);
            tinting.fillRect(image.rect(), to_qcolor({tint.r, tint.g, tint.b, 1}));
            tinting.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tinting.drawImage(0, 0, original);
        }
    }
    auto inserted = m_pictures.insert(key, image);
    return inserted->isNull() ? nullptr : &*inserted;
}

void SceneView::draw_image(QPainter& painter, const DrawItem& item, QRectF rect) {
    const core::Node& node = *item.node;
    const auto& image = *node.get<core::Image>();
    if (!image.enabled())
        return;
    const core::Color color = multiply(image.color(), node.color());
    const double alpha = color.a * image.displayed_alpha();
    if (alpha <= 0)
        return;
    painter.setOpacity(alpha);

    if (image.type() == core::ImageType::Filled && image.fill_amount() < 1) {
        const double amount = std::clamp(image.fill_amount(), 0.0, 1.0);
        QPainterPath shown;
        const int origin = image.fill_origin();
        switch (image.fill_method()) {
        case core::FillMethod::Horizontal:
            shown.addRect(origin == 1
                              ? QRectF(rect.right() - rect.width() * amount, rect.top(),
                                       rect.width() * amount, rect.height())
                              : QRectF(rect.left(), rect.top(), rect.width() * amount, rect.height()));
            break;
        case core::FillMethod::Vertical:
            shown.addRect(origin == 1 ? QRectF(rect.left(), rect.top(), rect.width(), rect.height() * amount)
                                      : QRectF(rect.left(), rect.bottom() - rect.height() * amount,
                                               rect.width(), rect.height() * amount));
            break;
        case core::FillMethod::Radial90:
        case core::FillMethod::Radial180:
        case core::FillMethod::Radial360: {
            // Angles as Qt counts them on screen: 0 at three o'clock, counter-clockwise.
            static constexpr double start_for_origin[] = {270, 0, 90, 180};
            const double sweep = image.fill_method() == core::FillMethod::Radial360   ? 360
                                 : image.fill_method() == core::FillMethod::Radial180 ? 180
                                                                                      : 90;
            const double start = start_for_origin[std::clamp(origin, 0, 3)];
            const double span = (image.fill_clockwise() ? -1 : 1) * sweep * amount;
            const QPointF center = rect.center();
            const double radius = std::hypot(rect.width(), rect.height());
            shown.moveTo(center);
            shown.arcTo(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius), start,
                        span);
            shown.closeSubpath();
            break;
        }
        }
        painter.setClipPath(shown, Qt::IntersectClip);
    }

    if (image.sprite().empty()) {
        painter.fillRect(rect, to_qcolor({color.r, color.g, color.b, 1}));
        return;
    }
    const QImage* source = picture(toggle_sprite(node, image.sprite()), color);
    if (!source)
        return;
    QRectF target = rect;
    if (image.preserve_aspect() && source->height() > 0) {
        const double aspect = static_cast<double>(source->width()) / source->height();
        QSizeF fitted(rect.width(), rect.width() / aspect);
        if (fitted.height() > rect.height())
            fitted = QSizeF(rect.height() * aspect, rect.height());
        target = QRectF(
            QPointF(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2), fitted);
    }
    painter.drawImage(target, *source);
}

void SceneView::draw_label(QPainter& painter, const DrawItem& item, QRectF rect) {
    const core::Node& node = *item.node;
    const auto& label = *node.get<core::Label>();
    if (!label.enabled() || label.text().empty())
        return;
    const core::Color color = multiply(label.color(), node.color());
    const double alpha = label.displayed_alpha();
    if (alpha <= 0 || color.a <= 0)
        return;
    painter.setOpacity(alpha);

    const QString html = rich_text_html(label.text(), color, label.font_size());
    const int align = static_cast<int>(label.alignment());
    const QString key = html + QStringLiteral("|%1|%2").arg(rect.width()).arg(align);
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        if (m_texts.size() > max_cached_texts)
            m_texts.clear();
        auto document = std::make_shared<QTextDocument>();
        document->setDocumentMargin(0);
        QFont font = document->defaultFont();
        font.setPixelSize(std::max(1, label.font_size()));
        document->setDefaultFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        const int column = align % 3;
        option.setAlignment(column == 0 ? Qt::AlignLeft : column == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        document->setDefaultTextOption(option);
        document->setTextWidth(rect.width());
        document->setHtml(html);
        found = m_texts.insert(key, document);
    }
    QTextDocument& document = **found;
    const double text_height = document.size().height();
    const int row = align / 3;
    const double top = row == 0   ? rect.top()
                       : row == 1 ? rect.top() + (rect.height() - text_height) / 2
                                  : rect.bottom() - text_height;
    painter.translate(rect.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, to_qcolor(color));
    document.documentLayout()->draw(&painter, context);
}

core::Node* SceneView::topmost_at(QPointF window_point) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (blocks_pointer(*it->node) && it->contains(window_point))
            return it->node;
    return nullptr;
}

core::Node* SceneView::hit(QPointF window_point) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!blocks_pointer(*it->node) || !it->contains(window_point))
            continue;
        // The topmost picture or text takes the press; its nearest control handles it.
        for (core::Node* node = it->node; node; node = node->parent())
            if (node->get<core::Button>() || node->get<core::Toggle>() || node->get<core::Dropdown>() ||
                node->get<core::ScrollView>())
                return node;
        return nullptr;
    }
    return nullptr;
}

core::Vec2 SceneView::to_core_pointer(QPointF window_point) const {
    return {window_point.x(), height() - window_point.y()};
}

void SceneView::pointer_pressed(QPointF at) {
    m_press_at = at;
    m_last_drag = at;
    m_dragging = false;
    m_input.press(to_core_pointer(at));
}

void SceneView::pointer_moved(QPointF at) {
    m_input.move(to_core_pointer(at));
    const double travelled = std::hypot(at.x() - m_press_at.x(), at.y() - m_press_at.y());
    if (travelled >= present::Screen::instance().drag_threshold())
        m_dragging = true;
    if (!m_dragging)
        return;
    scroll_by(hit(m_press_at), at - m_last_drag);
    m_last_drag = at;
}

void SceneView::pointer_released(QPointF at) {
    m_input.release(to_core_pointer(at));
    const bool was_drag = std::exchange(m_dragging, false);
    if (was_drag)
        return;
    if (core::Node* target = hit(at))
        core::click(*target);
}

void SceneView::mousePressEvent(QMouseEvent* event) {
    // A press beside a text field ends its editing, as leaving it does.
    forceActiveFocus(Qt::MouseFocusReason);
    pointer_pressed(event->position());
    event->accept();
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    pointer_moved(event->position());
    event->accept();
}

void SceneView::mouseReleaseEvent(QMouseEvent* event) {
    pointer_released(event->position());
    event->accept();
}

void SceneView::wheelEvent(QWheelEvent* event) {
    scroll_by(hit(event->position()), QPointF(0, event->angleDelta().y() / 4.0));
    event->accept();
}

void SceneView::scroll_by(core::Node* under, QPointF delta_pixels) {
    for (core::Node* node = under; node; node = node->parent()) {
        auto* scroll = node->get<core::ScrollView>();
        core::Node* content = scroll ? scroll->content() : nullptr;
        if (!content)
            continue;
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [node](const DrawItem& item) { return item.node == node; });
        if (found == m_items.end())
            return;
        const QRectF view = found->window_rect();
        const double pixels_per_unit = node->size().y > 0 ? view.height() / node->size().y : 1;
        const double spare_w = std::max(1.0, (content->size().x - node->size().x) * pixels_per_unit);
        const double spare_h = std::max(1.0, (content->size().y - node->size().y) * pixels_per_unit);
        core::Vec2 at = scroll->normalized_position();
        if (scroll->horizontal())
            at.x -= delta_pixels.x() / spare_w;
        if (scroll->vertical())
            at.y += delta_pixels.y() / spare_h;
        scroll->set_normalized_position(at);
        return;
    }
}

} // namespace holdem::app
