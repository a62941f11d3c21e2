#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/node.h"
#include "client/core/scene/ref.h"
#include "client/core/scene/scene_manager.h"

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace holdem::core {

// A process-wide object created on first use. Use as a base (`class CustomFunction : public
// Singleton<CustomFunction>`) or as a holder (`Singleton<Localization>::instance()`).
template <class T>
class Singleton {
public:
    static T& instance() {
        auto& slot = storage();
        if (!slot)
            slot.reset(new T());
        return *slot;
    }
    // The instance when it exists; never creates one.
    static T* existing() { return storage().get(); }
    // Ends the instance (shutdown, tests); the next instance() creates a fresh one.
    static void destroy_instance() { storage().reset(); }

private:
    static std::unique_ptr<T>& storage() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

namespace detail {

template <class T>
std::string singleton_object_name() {
    if constexpr (requires { T::singleton_name; })
        return "(instance) " + std::string(T::singleton_name);
    else
        return "(instance) " + std::string(typeid(T).name());
}

template <class T>
T* find_live_component() {
    auto* scenes = SceneManager::current();
    if (!scenes)
        return nullptr;
    T* found = nullptr;
    scenes->visit_live_nodes([&found](Node& node) {
        if (found)
            return;
        if (auto* component = node.get<T>(); component && !node.destroy_pending())
            found = component;
    });
    return found;
}

} // namespace detail

// A single instance among the live screen objects (a component). The first access looks for one
// in the loaded scenes and the process-wide scene; when there is none, it creates a root node
// "(instance) <singleton_name>" in the active scene carrying a new T. A T that must survive scene
// changes moves its node with SceneManager::keep_across_scenes in awake().
template <class T>
class MonoSingleton : public Component {
public:
    static T& instance() {
        if (auto* cached = s_cached.get())
            return *cached;
        T* found = detail::find_live_component<T>();
        if (!found) {
            auto* scenes = SceneManager::current();
            assert(scenes && "MonoSingleton needs a SceneManager");
            Scene* scene = scenes->active_scene();
            Scene& home = scene ? *scene : scenes->persistent_scene();
            Node& object = home.add_root(detail::singleton_object_name<T>());
            found = &object.add<T>();
        }
        s_cached = ref_of(*found);
        return *found;
    }

protected:
    MonoSingleton() = default;

private:
    static inline Ref<T> s_cached;
};

// The live instance without creating one: for handlers that must do nothing when their screen
// is not open. Works for MonoSingleton components and for Singleton objects.
template <class T>
T* find_instance() {
    if constexpr (std::is_base_of_v<Component, T>) {
        T* found = detail::find_live_component<T>();
        return found;
    } else {
        return Singleton<T>::existing();
    }
}

} // namespace holdem::core
