/*
 * Draws the core's scenes as one Qt Quick item and turns mouse events into core input, clicks and
 * scrolling. A refresh flattens the node trees into m_items, a list in drawing order with each
 * shown node's transform, clip and look, and asks Qt to repaint only where it differs from the
 * previous list. Painting reads the list forwards and hit testing backwards, so both see the scene
 * as of the last refresh. Hit testing follows the node pointers in the list, so a refresh has to
 * come between destroying nodes and the next pointer event.
 */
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
    // Layout pivots count from the bottom and this space from the top, hence 1 - pivot.y. A 200 by
    // 100 node with pivot (0.5, 0) spans x from -100 to 100 and y from -100 to 0, all of it above
    // the pivot.
    return {-pivot.x * size.x, -(1 - pivot.y) * size.y, size.x, size.y};
}

// From the node's y-down drawing space to its y-up layout space.
const QTransform flip_y(1, 0, 0, -1, 0, 0);

// Siblings in drawing order: a sprite layer's sorting order first, then depth (farther from the
// camera, larger z, drawn first), then child order.
std::vector<core::Node*> drawing_order(const std::vector<core::Node*>& nodes) {
    std::vector<core::Node*> ordered = nodes;
    // The sort must be stable: siblings equal in both keys keep their child order. A node without
    // a SortingOrder counts as 0, so a negative order goes behind its plain siblings.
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
    // The dot is part of the search, so only a suffix right before the extension matches:
    // "toggle_Off.png" is cut at 6 and continues at 11, giving "toggle_On.png". A name without the
    // suffix is shown unchanged.
    const auto off = sprite.rfind("_Off.");
    if (off == std::string::npos)
        return sprite;
    return sprite.substr(0, off) + "_On." + sprite.substr(off + 5);
}

// What a disabled control is multiplied by: greyed and half transparent.
constexpr core::Color disabled_tint{0.784, 0.784, 0.784, 0.5};
// Antialiased edges reach a pixel past the rectangle they fill.
constexpr double edge_margin = 2;

bool is_disabled_control(const core::Node& node) {
    const auto* button = node.get<core::Button>();
    const auto* toggle = node.get<core::Toggle>();
    return (button && !button->interactable()) || (toggle && !toggle->interactable());
}

// What a node without an Image still shows: a card mesh its face (or its back once turned over
// about the vertical axis), a skeleton the picture named after it.
std::string stand_in_picture(const core::Node& node) {
    // Slots 1 and 2 are read below, so a node with fewer than three is not treated as a card.
    if (const auto* slots = node.get<present::MaterialSlots>(); slots && slots->slots().size() >= 3) {
        // The sign of the turn does not matter and full turns drop out: 350 shows slot 2, 180 and
        // -180 show slot 1. At exactly 90 or 270 the card is edge-on, and collect has narrowed it
        // to nothing.
        const double turn = std::fmod(std::abs(node.rotation().y), 360.0);
        const bool face_up = turn < 90 || turn > 270;
        return slots->slots()[face_up ? 2 : 1].texture;
    }
    if (const auto* skeleton = node.get<core::SkeletalAnimation>();
        skeleton && skeleton->enabled() && !skeleton->skeleton().empty())
        return "spritebundle/" + skeleton->skeleton() + ".png";
    return {};
}

// Gathers by value all that decides a node's appearance apart from its place, so that paints_like
// can compare two frames without asking the node again. Parts that would be fully transparent are
// left unset and cost no repaint.
Look look_of(const core::Node& node, Dimming dimming) {
    const core::Color node_color =
        dimming == Dimming::Disabled ? multiply(node.color(), disabled_tint) : node.color();
    Look look;
    const auto* image = node.get<core::Image>();
    const auto* label = node.get<core::Label>();
    if (!image && !label) {
        if (std::string stand_in = stand_in_picture(node); !stand_in.empty() && node_color.a > 0)
            look.image = ImageLook{.sprite = std::move(stand_in), .color = node_color};
        return look;
    }
    if (image && image->enabled()) {
        core::Color color = multiply(image->color(), node_color);
        // The displayed alpha goes into the colour here, which costs no new picture while an image
        // fades, because the picture cache ignores alpha.
        color.a *= image->displayed_alpha();
        if (color.a > 0)
            look.image = ImageLook{.sprite = image->sprite().empty() ? std::string()
                                                                     : toggle_sprite(node, image->sprite()),
                                   .color = color,
                                   .type = image->type(),
                                   .fill_method = image->fill_method(),
                                   .fill_amount = image->fill_amount(),
                                   .fill_origin = image->fill_origin(),
                                   .fill_clockwise = image->fill_clockwise(),
                                   .preserve_aspect = image->preserve_aspect()};
    }
    if (label && label->enabled() && !label->text().empty()) {
        // The label's displayed alpha is kept apart from its colour. The colour is part of the
        // HTML that keys the text cache, so a fade through displayed alpha reuses one laid-out
        // document instead of making a new one for every step.
        const core::Color color = multiply(label->color(), node_color);
        if (color.a > 0 && label->displayed_alpha() > 0)
            look.text = TextLook{.text = label->text(),
                                 .color = color,
                                 .alpha = label->displayed_alpha(),
                                 .font_size = label->font_size(),
                                 .alignment = label->alignment()};
    }
    return look;
}

// Where a laid-out text sits in its rectangle: the nine alignments.
QRectF text_box(QRectF rect, core::TextAlignment alignment, double text_height) {
    // The enum's value is row times 3 plus column: 5 is row 1, column 2, the middle right. Only
    // the row matters here, the column is handled in text_document. Text taller than its rectangle
    // may stick out: 60 in a height of 40, centred, starts 10 above the top.
    const int row = static_cast<int>(alignment) / 3;
    const double top = row == 0   ? rect.top()
                       : row == 1 ? rect.top() + (rect.height() - text_height) / 2
                                  : rect.bottom() - text_height;
    return {rect.left(), top, rect.width(), text_height};
}

bool blocks_pointer(const core::Node& node) {
    const auto* image = node.get<core::Image>();
    const auto* label = node.get<core::Label>();
    return (image && image->enabled()) || (label && label->enabled());
}

} // namespace

QRectF DrawItem::window_rect() const {
    // mapRect gives the upright bounding box, so for a turned node this is larger than the node
    // itself; contains does the exact test.
    return (flip_y * to_window).mapRect(local_rect(size, pivot));
}

// Takes the point back into the node's own space, which keeps the test exact for turned and scaled
// nodes. A node squeezed to zero width or height has no inverse and cannot be hit.
bool DrawItem::contains(QPointF window_point) const {
    bool invertible = false;
    const QTransform back = (flip_y * to_window).inverted(&invertible);
    if (!invertible)
        return false;
    if (clip && !clip->contains(window_point))
        return false;
    return local_rect(size, pivot).contains(back.map(window_point));
}

// The painted area is not compared, since it follows from the fields that are.
bool DrawItem::paints_like(const DrawItem& other) const {
    return node == other.node && look == other.look && to_window == other.to_window && size == other.size &&
           pivot == other.pivot && clip == other.clip;
}

SceneView::SceneView(core::SceneManager& scenes, core::Input& input, std::filesystem::path assets_root,
                     QQuickItem* parent)
    : QQuickPaintedItem(parent), m_scenes(scenes), m_input(input), m_assets(std::move(assets_root)) {
    // A Quick item accepts no mouse buttons by default, and without this the press, move and
    // release handlers would not run.
    setAcceptedMouseButtons(Qt::LeftButton);
    setFillColor(Qt::black);
    setOpaquePainting(true);
}

core::Vec2 SceneView::design_size() const {
    return m_layout == present::LayoutMode::Horizontal ? core::Vec2{1920, 1080} : core::Vec2{1080, 1920};
}

// Run this after the scenes have changed and before painting or hit testing, which work from the
// list it builds.
void SceneView::refresh() {
    const core::ScreenSize screen{static_cast<int>(width()), static_cast<int>(height())};
    // Until the window has turned to the layout the previous area stays.
    if (auto fixed = present::fixed_aspect_viewport(m_layout, screen))
        m_viewport = *fixed;

    const core::Vec2 design = design_size();
    // The smaller ratio makes the whole canvas fit. In the horizontal layout a viewport of 1600 by
    // 1000 pixels gives 0.833 and 0.926, so the canvas is drawn at 0.833 and covers 1600 by 900.
    const double scale =
        std::min(m_viewport.width * width() / design.x, m_viewport.height * height() / design.y);
    const double center_x = (m_viewport.x + m_viewport.width / 2) * width();
    // The viewport's y counts from the bottom and the window's from the top. The negative scale
    // below makes the same flip for everything laid out from the canvas centre.
    const double center_y = (1 - m_viewport.y - m_viewport.height / 2) * height();
    const QTransform design_to_window(scale, 0, 0, -scale, center_x, center_y);
    // Only the canvas shows: a window that cannot turn (full screen on a desktop) keeps bars too.
    const QPainterPath area = [&] {
        QPainterPath path;
        const double area_w = design.x * scale;
        const double area_h = design.y * scale;
        path.addRect(QRectF(center_x - area_w / 2, center_y - area_h / 2, area_w, area_h));
        return path;
    }();

    std::vector<DrawItem> before = std::exchange(m_items, {});
    m_items.reserve(before.size());
    std::vector<const core::Scene*> scenes;
    for (const core::Scene* scene : m_scenes.loaded_scenes())
        scenes.push_back(scene);
    if (m_extra)
        scenes.push_back(m_extra);
    // Later scenes are drawn over earlier ones and hit before them, so the persistent scene ends
    // up on top of everything.
    scenes.push_back(&m_scenes.persistent_scene());
    // Roots are laid out as children of a parent the size of the canvas with its pivot in the
    // middle, which is where design_to_window has its origin.
    for (const core::Scene* scene : scenes)
        for (core::Node* root : drawing_order(scene->roots()))
            collect(*root, design_to_window, design, {0.5, 0.5}, area, Dimming::None);

    const QSizeF size(width(), height());
    // After a resize every transform and the bars may differ, so the whole item is repainted
    // without comparing.
    m_last_repaint = size != m_laid_out_size ? QRect(QPoint(0, 0), size.toSize()) : changed_area(before);
    m_laid_out_size = size;
    // update takes a null rectangle to mean the whole item, so an unchanged frame must not call it
    // at all.
    if (!m_last_repaint.isEmpty())
        update(m_last_repaint);
}

// Nodes of the old list may no longer exist. Their pointers serve only as keys here and must not
// be dereferenced; everything else comes from the values stored in the items.
QRect SceneView::changed_area(const std::vector<DrawItem>& before) const {
    QHash<const core::Node*, std::size_t> was_at;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].look.paints())
            was_at.insert(before[i].node, i);
    QRectF changed;
    // Walking the new order, an item found earlier in the old order than one already passed has
    // changed places with it: its area is repainted, which covers where the two overlap.
    std::size_t latest = 0;
    std::vector<bool> matched(before.size(), false);
    for (const DrawItem& item : m_items) {
        if (!item.look.paints())
            continue;
        const auto found = was_at.constFind(item.node);
        // A node that has just begun to paint adds its new area; one that has stopped adds its old
        // area in the last loop.
        if (found == was_at.cend()) {
            changed |= item.painted;
            continue;
        }
        const DrawItem& old = before[*found];
        matched[*found] = true;
        if (!item.paints_like(old) || *found < latest)
            changed |= item.painted | old.painted;
        // With A, B, C at 0, 1, 2 before and C, A, B now, C raises latest to 2, then A at 0 and B
        // at 1 are repainted. C needs no repaint of its own, as any overlap lies within A or B.
        latest = std::max(latest, *found);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].look.paints() && !matched[i])
            changed |= before[i].painted;
    const QRect window(0, 0, static_cast<int>(width()), static_cast<int>(height()));
    // Rounding goes outwards, so pixels that are only partly covered are repainted too.
    return changed.toAlignedRect().intersected(window);
}

// Adds the node before its children, so parents lie beneath them in the list. Transform, clip and
// dimming are handed down the tree, and none of them leaks to siblings.
void SceneView::collect(core::Node& node, const QTransform& parent_to_window, core::Vec2 parent_size,
                        core::Vec2 parent_pivot, const std::optional<QPainterPath>& clip, Dimming dimming) {
    // Returning here leaves out the whole subtree, not just this node.
    if (!node.active_self() || node.destroy_pending())
        return;
    // Dimming is only ever switched on, so everything beneath a disabled control is greyed, even a
    // control that is itself enabled.
    if (is_disabled_control(node))
        dimming = Dimming::Disabled;
    const core::Vec2 amin = node.anchor_min();
    const core::Vec2 amax = node.anchor_max();
    const core::Vec2 pivot = node.pivot();
    // The anchor point is measured from the parent's pivot. In a parent 400 wide with pivot 0.5,
    // anchors of 1 and 1 give -200 + 400 = 200, the right edge, while 0 and 1 with a node pivot of
    // 0.5 give 0, the centre. Anchors only place the node; its size is taken as it stands.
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
        // A missing clip or a zero duration falls back to 1, which avoids a division by zero. The
        // pulse runs between 0.97 and 1.03 and, being part of the scale, moves the children along
        // with the picture.
        const double period = clip_info && clip_info->duration > 0 ? clip_info->duration : 1;
        const double pulse = 1 + 0.03 * std::sin(2 * std::numbers::pi * skeleton->track_time() / period);
        scale.x *= pulse;
        scale.y *= pulse;
    }
    // A turn about the vertical axis (a flipping chip or card) narrows the picture as a camera
    // straight ahead would see it; it is never mirrored.
    scale.x *= std::abs(std::cos(node.rotation().y * std::numbers::pi / 180));
    // Each QTransform call applies before the ones already made, so a point is scaled first, then
    // turned, then moved. In this y-up space a positive z turns counter-clockwise on screen.
    QTransform local;
    local.translate(anchor_x + position.x, anchor_y + position.y);
    local.rotate(node.rotation().z);
    local.scale(scale.x, scale.y);
    const QTransform to_window = local * parent_to_window;

    // Nodes that paint nothing are listed as well: hit testing needs transparent pictures, and
    // scroll_by looks up the scroll view itself.
    DrawItem item{&node, to_window, node.size(), pivot, clip, look_of(node, dimming), {}};
    item.painted = painted_area(item);
    m_items.push_back(std::move(item));

    std::optional<QPainterPath> child_clip = clip;
    core::Node* scrolled = nullptr;
    QTransform scrolled_shift;
    if (const auto* scroll = node.get<core::ScrollView>()) {
        QPainterPath own;
        // The mapped polygon keeps the turn of a rotated scroll view, which a bounding rectangle
        // would lose. Nested views intersect, so an inner one cannot show anything outside the
        // outer one.
        own.addPolygon((flip_y * to_window).map(QPolygonF(local_rect(node.size(), pivot))));
        child_clip = clip ? clip->intersected(own) : own;
        if ((scrolled = scroll->content())) {
            const core::Vec2 view = node.size();
            const core::Vec2 content = scrolled->size();
            // Content no larger than the view has nothing spare and does not move. Content 1000
            // tall in a view of 400 has 600 spare: position y 1 shows its top with no shift, and 0
            // raises it by 600 to show its bottom.
            const double spare_w = std::max(0.0, content.x - view.x);
            const double spare_h = std::max(0.0, content.y - view.y);
            const core::Vec2 at = scroll->normalized_position();
            scrolled_shift.translate(-spare_w * at.x, spare_h * (1 - at.y));
        }
    }
    for (core::Node* child : drawing_order(node.children())) {
        // The shift comes first in the product, so it is in the scroll view's own units. Other
        // children, such as a scroll bar, stay where they are.
        const QTransform base = child == scrolled ? scrolled_shift * to_window : to_window;
        collect(*child, base, node.size(), pivot, child_clip, dimming);
    }
}

// Text can be taller than its rectangle, so the laid-out box is joined in; without it the overflow
// would leave stale pixels behind when the label changes.
QRectF SceneView::painted_area(const DrawItem& item) {
    if (!item.look.paints())
        return {};
    QRectF local = local_rect(item.size, item.pivot);
    if (item.look.text) {
        const double height = text_document(*item.look.text, local.width()).size().height();
        local |= text_box(local, item.look.text->alignment, height);
    }
    QRectF area = (flip_y * item.to_window).mapRect(local);
    if (item.clip)
        area &= item.clip->boundingRect();
    return area.isEmpty() ? QRectF() : area.adjusted(-edge_margin, -edge_margin, edge_margin, edge_margin);
}

void SceneView::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The painter may arrive with a transform of its own. Item transforms are set outright rather
    // than added, so each has to be multiplied by this one.
    m_paint_base = painter->transform();
    // Only the area asked for is painted; items wholly outside it are skipped.
    const QRectF area =
        painter->hasClipping() ? painter->clipBoundingRect() : QRectF(0, 0, width(), height());
    for (const DrawItem& item : m_items)
        if (item.painted.intersects(area))
            draw_node(*painter, item);
}

void SceneView::draw_node(QPainter& painter, const DrawItem& item) {
    painter.save();
    // The clip is in window coordinates, and a painter reads a clip path in the transform current
    // at that moment, so the base goes in before the node's own transform.
    if (item.clip) {
        painter.setTransform(m_paint_base);
        painter.setClipPath(*item.clip, Qt::IntersectClip);
    }
    painter.setTransform(flip_y * item.to_window * m_paint_base);
    const QRectF rect = local_rect(item.size, item.pivot);
    if (item.look.image)
        draw_image(painter, *item.look.image, rect);
    if (item.look.text)
        draw_label(painter, *item.look.text, rect);
    painter.restore();
}

// Returns a pointer into the cache, or null when there is no picture; it is meant for immediate
// use, not for keeping.
const QImage* SceneView::picture(const std::string& asset_path, core::Color tint) {
    // Alpha is left out of the key because draw_image applies it as opacity. Each distinct tint
    // otherwise gets its own tinted copy.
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
            // Multiplying with an opaque colour also fills the transparent pixels, so the second
            // step cuts the result back to the original's alpha. The painter ends with this block,
            // before the image is copied into the cache.
            tinting.setCompositionMode(QPainter::CompositionMode_Multiply);
            tinting.fillRect(image.rect(), to_qcolor({tint.r, tint.g, tint.b, 1}));
            tinting.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tinting.drawImage(0, 0, original);
        }
    }
    // A failed load is stored too, as a null image, so a missing file is not looked for in every
    // frame.
    auto inserted = m_pictures.insert(key, image);
    return inserted->isNull() ? nullptr : &*inserted;
}

void SceneView::draw_image(QPainter& painter, const ImageLook& image, QRectF rect) {
    const core::Color color = image.color;
    painter.setOpacity(std::clamp(color.a, 0.0, 1.0));

    if (image.type == core::ImageType::Filled && image.fill_amount < 1) {
        const double amount = std::clamp(image.fill_amount, 0.0, 1.0);
        QPainterPath shown;
        const int origin = image.fill_origin;
        switch (image.fill_method) {
        // Origin 1 fills from the right, any other from the left: 0.25 of a width of 200 shows 50
        // on that side.
        case core::FillMethod::Horizontal:
            shown.addRect(origin == 1
                              ? QRectF(rect.right() - rect.width() * amount, rect.top(),
                                       rect.width() * amount, rect.height())
                              : QRectF(rect.left(), rect.top(), rect.width() * amount, rect.height()));
            break;
        case core::FillMethod::Vertical:
            // Here origin 1 fills from the top and any other from the bottom, since y grows
            // downwards in this space.
            shown.addRect(origin == 1 ? QRectF(rect.left(), rect.top(), rect.width(), rect.height() * amount)
                                      : QRectF(rect.left(), rect.bottom() - rect.height() * amount,
                                               rect.width(), rect.height() * amount));
            break;
        case core::FillMethod::Radial90:
        case core::FillMethod::Radial180:
        case core::FillMethod::Radial360: {
            // Angles as Qt counts them on screen: 0 at three o'clock, counter-clockwise.
            static constexpr double start_for_origin[] = {270, 0, 90, 180};
            const double sweep = image.fill_method == core::FillMethod::Radial360   ? 360
                                 : image.fill_method == core::FillMethod::Radial180 ? 180
                                                                                    : 90;
            const double start = start_for_origin[std::clamp(origin, 0, 3)];
            // Qt counts counter-clockwise, so a clockwise fill has a negative span. Radial360 from
            // origin 2 at 0.25 starts at 90 and spans -90, covering twelve to three o'clock.
            const double span = (image.fill_clockwise ? -1 : 1) * sweep * amount;
            const QPointF center = rect.center();
            // The full diagonal is twice the distance from centre to corner, so the arc stays
            // outside the rectangle and only the straight edges of the wedge show.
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

    if (image.sprite.empty()) {
        // Opacity already carries the alpha, so the fill is opaque; using it twice would turn 0.5
        // into 0.25.
        painter.fillRect(rect, to_qcolor({color.r, color.g, color.b, 1}));
        return;
    }
    const QImage* source = picture(image.sprite, color);
    if (!source)
        return;
    QRectF target = rect;
    if (image.preserve_aspect && source->height() > 0) {
        const double aspect = static_cast<double>(source->width()) / source->height();
        // Tries the full width first and falls back to the full height. In a 100 by 100 rectangle
        // a 200 by 100 picture becomes 100 by 50, and a 100 by 200 one becomes 50 by 100; both are
        // centred.
        QSizeF fitted(rect.width(), rect.width() / aspect);
        if (fitted.height() > rect.height())
            fitted = QSizeF(rect.height() * aspect, rect.height());
        target = QRectF(
            QPointF(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2), fitted);
    }
    painter.drawImage(target, *source);
}

// Gives the laid-out document for a text at a width, keyed by everything that affects the layout.
// Measuring and drawing share it. The reference holds only until the cache is next cleared, so
// don't keep it across calls.
QTextDocument& SceneView::text_document(const TextLook& look, double width) {
    const QString html = rich_text_html(look.text, look.color, look.font_size);
    const int align = static_cast<int>(look.alignment);
    const QString key = html + QStringLiteral("|%1|%2").arg(width).arg(align);
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        // The whole cache goes at once, before the new text is added, so it holds at most 601
        // entries. Texts still on screen are laid out again when next asked for.
        if (m_texts.size() > max_cached_texts)
            m_texts.clear();
        auto document = std::make_shared<QTextDocument>();
        // Qt's default margin would shift the text and add to the height that text_box aligns by.
        document->setDocumentMargin(0);
        QFont font = document->defaultFont();
        font.setPixelSize(std::max(1, look.font_size));
        document->setDefaultFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        const int column = align % 3;
        option.setAlignment(column == 0 ? Qt::AlignLeft : column == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        document->setDefaultTextOption(option);
        document->setTextWidth(width);
        document->setHtml(html);
        found = m_texts.insert(key, document);
    }
    return **found;
}

void SceneView::draw_label(QPainter& painter, const TextLook& look, QRectF rect) {
    painter.setOpacity(std::clamp(look.alpha, 0.0, 1.0));
    QTextDocument& document = text_document(look, rect.width());
    painter.translate(text_box(rect, look.alignment, document.size().height()).topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, to_qcolor(look.color));
    document.documentLayout()->draw(&painter, context);
}

// Unlike hit, this gives the blocking node itself, whether or not a control handles it.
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
        // A picture without a control still covers what lies below it, so the search ends here
        // instead of reaching a button underneath.
        return nullptr;
    }
    return nullptr;
}

core::Vec2 SceneView::to_core_pointer(QPointF window_point) const {
    // The core's pointer y counts up from the bottom of the window.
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
    // Distance is measured from the press, not from the last move, so slow movement adds up too.
    // Once the threshold is reached the drag lasts until release, even if the pointer comes back.
    const double travelled = std::hypot(at.x() - m_press_at.x(), at.y() - m_press_at.y());
    if (travelled >= present::Screen::instance().drag_threshold())
        m_dragging = true;
    if (!m_dragging)
        return;
    // The view under the press keeps scrolling after the pointer has left it. m_last_drag still
    // holds the press point at the first step, so the travel before the threshold is not lost.
    scroll_by(hit(m_press_at), at - m_last_drag);
    m_last_drag = at;
}

void SceneView::pointer_released(QPointF at) {
    m_input.release(to_core_pointer(at));
    // The flag is cleared on every release, and a drag that ends over a button does not click it.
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
    wheel_turned(event->position(), event->angleDelta().y());
    event->accept();
}

// One usual wheel notch is 120 eighths of a degree, which scrolls by 30 pixels or reaches the core
// as 1.
void SceneView::wheel_turned(QPointF at, int eighths_of_degree) {
    // What no scroll view takes is the core's: the table's bet slider follows it.
    if (!scroll_by(hit(at), QPointF(0, eighths_of_degree / 4.0)))
        m_input.turn_wheel(to_core_pointer(at), eighths_of_degree / 120.0);
}

// Climbs to the nearest scroll view that has content and moves it. The result says whether one was
// found, not whether it moved, so a view already at its end still keeps the wheel from the core.
bool SceneView::scroll_by(core::Node* under, QPointF delta_pixels) {
    for (core::Node* node = under; node; node = node->parent()) {
        auto* scroll = node->get<core::ScrollView>();
        core::Node* content = scroll ? scroll->content() : nullptr;
        if (!content)
            continue;
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [node](const DrawItem& item) { return item.node == node; });
        if (found == m_items.end())
            return false;
        const QRectF view = found->window_rect();
        // The drag is in window pixels and sizes are in layout units. A view 400 units tall that
        // covers 200 pixels gives 0.5, so 600 spare units are 300 pixels and a drag of 30 changes
        // the position by 0.1.
        const double pixels_per_unit = node->size().y > 0 ? view.height() / node->size().y : 1;
        // The lower bound of 1 avoids dividing by zero or a negative number when the content fits.
        const double spare_w = std::max(1.0, (content->size().x - node->size().x) * pixels_per_unit);
        const double spare_h = std::max(1.0, (content->size().y - node->size().y) * pixels_per_unit);
        core::Vec2 at = scroll->normalized_position();
        if (scroll->horizontal())
            at.x -= delta_pixels.x() / spare_w;
        // Window y grows downwards and position 1 is the top, so dragging down raises the position
        // and the content follows the pointer. The minus for x does the same sideways.
        if (scroll->vertical())
            at.y += delta_pixels.y() / spare_h;
        scroll->set_normalized_position(at);
        return true;
    }
    return false;
}

} // namespace holdem::app
