/*
 * Lays live Quick Controls items over drawn text fields, sliders and dropdowns, and keeps item and
 * model in step at each sync(). One pass over the view's draw list finds or creates an Overlay per
 * control, places it and exchanges values; a second hides overlays not reached and deletes those
 * whose control has died. The last value pushed to an item is remembered, so a later difference
 * counts as the player's edit and goes to the model before the model's value is written back.
 */
#include "client/app/qt/control_overlays.h"

#include "client/app/qt/scene_view.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/node.h"
#include "common/log.h"

#include <QColor>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <algorithm>

namespace holdem::app {
namespace {

constexpr const char* text_field_qml = R"(
import QtQuick
import QtQuick.Controls.Basic
TextField {
    background: null
    color: "white"
    leftPadding: height * 0.25
    verticalAlignment: TextInput.AlignVCenter
})";

constexpr const char* slider_qml = R"(
import QtQuick
import QtQuick.Controls.Basic
Slider {})";

constexpr const char* dropdown_qml = R"(
import QtQuick
import QtQuick.Controls.Basic
ComboBox {})";

QString qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

enum class Kind { TextField, Slider, Dropdown };

// Climbs from inner through its parents; a node counts as within itself.
bool is_within(const core::Node& inner, const core::Node& outer) {
    for (const core::Node* node = &inner; node; node = node->parent())
        if (node == &outer)
            return true;
    return false;
}

} // namespace

// One control and its item. The control's address can outlive the control, so life tells whether
// it still exists; item turns null by itself if Qt deletes the item first.
struct ControlOverlays::Overlay {
    Kind kind;
    core::Component* control = nullptr;
    std::weak_ptr<const void> life;
    QPointer<QQuickItem> item;
    // What the item was last given: text fields use pushed_text, sliders and dropdowns
    // pushed_value, which holds a dropdown's index as a double.
    std::string pushed_text;
    double pushed_value = 0;
    bool primed = false; // values were pushed to the item at least once
    bool had_focus = false;
    bool seen = false;
    bool submit_requested = false;
};

ControlOverlays::ControlOverlays(QQmlEngine& engine, QQuickItem& layer, const SceneView& view)
    : m_engine(engine), m_layer(layer), m_view(view) {}

// setParentItem() in create() sets only the visual parent, so the items are deleted here.
ControlOverlays::~ControlOverlays() {
    for (auto& overlay : m_overlays)
        delete overlay->item.data();
}

QQuickItem* ControlOverlays::create(const char* qml) {
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) {
        log_error("control overlay failed: " + component.errorString().toStdString());
        return nullptr;
    }
    item->setParentItem(&m_layer);
    item->installEventFilter(this);
    return item;
}

QQuickItem* ControlOverlays::overlay_of(const core::Component& control) const {
    for (const auto& overlay : m_overlays)
        if (overlay->control == &control && !overlay->life.expired())
            return overlay->item;
    return nullptr;
}

// Only marks the field and returns false, so the item still handles the key. The submit waits for
// sync_text_field(), after the typed text has reached the model.
bool ControlOverlays::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (auto& overlay : m_overlays)
        if (overlay->item == watched)
            overlay->submit_requested = true;
    return false;
}

void ControlOverlays::sync() {
    for (auto& overlay : m_overlays)
        overlay->seen = false;

    for (const DrawItem& drawn : m_view.draw_list()) {
        core::Node& node = *drawn.node;
        if (!node.active_in_hierarchy())
            continue;
        core::Component* control = nullptr;
        Kind kind = Kind::TextField;
        // A disabled component is passed over for the next kind, so a node with a disabled text
        // field and an enabled slider gets the slider. With several enabled, the text field comes
        // first, then the slider.
        if (auto* field = node.get<core::TextField>(); field && field->enabled())
            control = field;
        else if (auto* slider = node.get<core::Slider>(); slider && slider->enabled())
            control = slider, kind = Kind::Slider;
        else if (auto* dropdown = node.get<core::Dropdown>(); dropdown && dropdown->enabled())
            control = dropdown, kind = Kind::Dropdown;
        if (!control)
            continue;

        // The expiry test matters because a new control may sit at a dead one's address while the
        // old overlay still waits for the cleanup below.
        auto found = std::find_if(m_overlays.begin(), m_overlays.end(), [control](const auto& overlay) {
            return overlay->control == control && !overlay->life.expired();
        });
        Overlay* overlay = found != m_overlays.end() ? found->get() : nullptr;
        if (!overlay) {
            auto made = std::make_unique<Overlay>();
            made->kind = kind;
            made->control = control;
            made->life = control->life();
            made->item = create(kind == Kind::TextField ? text_field_qml
                                : kind == Kind::Slider  ? slider_qml
                                                        : dropdown_qml);
            // Nothing is stored on failure, so creation is tried again at the next sync.
            if (!made->item)
                continue;
            overlay = made.get();
            m_overlays.push_back(std::move(made));
        }
        // Only the centre point is tested: a panel over a mere corner leaves the control visible,
        // and the node's own descendants do not count as cover. Skipping leaves seen false, which
        // hides the item below.
        const QRectF rect = drawn.window_rect();
        // A panel drawn over the control hides it: the real control must not show through.
        if (const core::Node* top = m_view.topmost_at(rect.center());
            top && top != &node && !is_within(*top, node))
            continue;
        overlay->seen = true;
        overlay->item->setPosition(rect.topLeft());
        overlay->item->setSize(rect.size());
        overlay->item->setVisible(true);
        switch (overlay->kind) {
        case Kind::TextField:
            sync_text_field(*overlay);
            break;
        case Kind::Slider:
            sync_slider(*overlay);
            break;
        case Kind::Dropdown:
            sync_dropdown(*overlay);
            break;
        }
    }

    // Controls whose nodes are hidden or gone.
    for (auto it = m_overlays.begin(); it != m_overlays.end();) {
        Overlay& overlay = **it;
        if (overlay.life.expired()) {
            delete overlay.item.data();
            it = m_overlays.erase(it);
            continue;
        }
        if (!overlay.seen && overlay.item)
            overlay.item->setVisible(false);
        ++it;
    }
}

void ControlOverlays::sync_text_field(Overlay& overlay) {
    auto& field = static_cast<core::TextField&>(*overlay.control);
    QQuickItem& item = *overlay.item;
    // A new item's text and pushed_text both start empty, so a fresh field takes the model's text
    // without a mistaken edit.
    const std::string shown = item.property("text").toString().toStdString();
    if (shown != overlay.pushed_text) {
        // The player typed: the model takes it (and may cut it to its limit).
        field.set_text(shown);
        // Recording the uncut text makes the next test notice a cut: if 1234 becomes 12345 and the
        // model keeps 1234, pushed_text is 12345, so the item is set back to 1234.
        overlay.pushed_text = shown;
    }
    if (field.text() != overlay.pushed_text) {
        item.setProperty("text", qstring(field.text()));
        overlay.pushed_text = field.text();
    }
    item.setProperty("echoMode", field.masked() ? 2 : 0); // TextInput.Password : TextInput.Normal
    item.setProperty("placeholderText", qstring(field.placeholder()));
    const core::Color placeholder = field.placeholder_color();
    item.setProperty("placeholderTextColor",
                     QColor::fromRgbF(static_cast<float>(placeholder.r), static_cast<float>(placeholder.g),
                                      static_cast<float>(placeholder.b), static_cast<float>(placeholder.a)));
    // A limit of 0 or less means none; 32767 is the TextInput default.
    item.setProperty("maximumLength", field.character_limit() > 0 ? field.character_limit() : 32767);
    item.setProperty("enabled", field.interactable());
    QFont font = item.property("font").value<QFont>();
    // Text takes 42% of the field's height: 60 gives 25 pixels, while 10 gives 4 and is raised to
    // 8.
    font.setPixelSize(std::max(8, static_cast<int>(item.height() * 0.42)));
    item.setProperty("font", font);

    const bool focus = item.hasActiveFocus();
    field.set_focused(focus);
    // Leaving the field submits as Enter does; both in one sync give a single submit().
    if ((overlay.had_focus && !focus) || overlay.submit_requested)
        field.submit();
    overlay.had_focus = focus;
    overlay.submit_requested = false;
}

void ControlOverlays::sync_slider(Overlay& overlay) {
    auto& slider = static_cast<core::Slider&>(*overlay.control);
    QQuickItem& item = *overlay.item;
    const double shown = item.property("value").toDouble();
    // On the first pass the item holds its own default, which must not pass for an edit.
    if (overlay.primed && shown != overlay.pushed_value)
        slider.set_value(shown);
    // The range goes in before the value because Slider clamps: a new one spans 0 to 1 and would
    // cut a value of 50 to 1.
    item.setProperty("from", slider.min_value());
    item.setProperty("to", slider.max_value());
    item.setProperty("stepSize", slider.whole_numbers() ? 1.0 : 0.0);
    item.setProperty("enabled", slider.interactable());
    item.setProperty("value", slider.value());
    overlay.pushed_value = slider.value();
    overlay.primed = true;
}

void ControlOverlays::sync_dropdown(Overlay& overlay) {
    auto& dropdown = static_cast<core::Dropdown&>(*overlay.control);
    QQuickItem& item = *overlay.item;
    QStringList options;
    for (const auto& option : dropdown.options())
        options << qstring(option);
    // An unchanged list is not assigned again, so the item keeps its model from frame to frame.
    if (item.property("model").toStringList() != options)
        item.setProperty("model", options);
    const int shown = item.property("currentIndex").toInt();
    if (overlay.primed && shown != static_cast<int>(overlay.pushed_value))
        dropdown.set_value(shown);
    item.setProperty("currentIndex", dropdown.value());
    item.setProperty("enabled", dropdown.interactable());
    overlay.pushed_value = dropdown.value();
    overlay.primed = true;
}

} // namespace holdem::app
