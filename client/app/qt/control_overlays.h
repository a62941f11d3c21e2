#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <string>
#include <vector>

class QQmlEngine;

namespace holdem::core {
class Component;
}

namespace holdem::app {

class SceneView;

// Real Quick Controls over the drawn scene for what needs them: text fields (with the masked
// mode and input methods), sliders and drop-downs. Each frame they follow their nodes' places
// and the model's values, and hand the player's edits back to the model.
class ControlOverlays : public QObject {
public:
    ControlOverlays(QQmlEngine& engine, QQuickItem& layer, const SceneView& view);
    ~ControlOverlays() override;

    void sync();
    // The text field overlay that has the keyboard, if any (tests and screenshots type into it).
    QQuickItem* overlay_of(const core::Component& control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Overlay;
    QQuickItem* create(const char* qml);
    void sync_text_field(Overlay& overlay);
    void sync_slider(Overlay& overlay);
    void sync_dropdown(Overlay& overlay);

    QQmlEngine& m_engine;
    QQuickItem& m_layer;
    const SceneView& m_view;
    std::vector<std::unique_ptr<Overlay>> m_overlays;
};

} // namespace holdem::app
