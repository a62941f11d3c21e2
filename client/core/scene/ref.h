#pragma once

#include <memory>

namespace holdem::core {

// A handle to a node or component that turns null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object, std::weak_ptr<const void> life) : m_object(object), m_life(std::move(life)) {}
    template <class U>
    Ref(const Ref<U>& other) : m_object(other.m_object), m_life(other.m_life) {}

    T* get() const { return m_life.expired() ? nullptr : m_object; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;
    T* m_object = nullptr;
    std::weak_ptr<const void> m_life;
};

class Node;
using NodeRef = Ref<Node>;

} // namespace holdem::core
