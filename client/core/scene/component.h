#pragma once

#include "client/core/scene/ref.h"

#include <memory>

namespace holdem::core {

class FrameLoop;
class Node;
class SequenceOwner;

// Something a node carries: a view part (image, label, button...) or a behaviour such as a
// screen controller. A component lives exactly as long as its node (or until removed).
class Component {
public:
    virtual ~Component();

    Node& node() const { return *m_node; }
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled) { m_enabled = enabled; }
    // Enabled and on a node that is active in the hierarchy.
    bool active_and_enabled() const;

    // The copy made when a template is instanced; null when the component is not copied
    // (behaviours are attached by code, not copied).
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // Called once the component is attached to its node.
    virtual void awake() {}

    // Sequences owned by this component: stopped when it is removed or its node is destroyed.
    // Run by the loop given to run_sequences_on, else by FrameLoop::current().
    SequenceOwner& sequences();
    void stop_sequences();

    std::weak_ptr<const void> life() const { return m_life; }

protected:
    Component();
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    // For components that are given their loop (screens): their sequences never look it up.
    void run_sequences_on(FrameLoop& loop);

private:
    friend class Node;
    Node* m_node = nullptr;
    bool m_enabled = true;
    std::shared_ptr<int> m_life;
    std::unique_ptr<SequenceOwner> m_sequences;
};

// Implements clone() as a copy of the derived component.
template <class Derived>
class CopyableComponent : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T>
Ref<T> ref_of(T& component) {
    return Ref<T>(&component, component.life());
}

} // namespace holdem::core
