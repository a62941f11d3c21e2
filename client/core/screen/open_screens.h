#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace holdem::core {

class SceneManager;
class Screen;

// The screens open now. A handler that lives for the whole process (a session event that must
// reach the open lobby or table) asks here for the open screen of a kind; when none is open it
// learns so, and must then do nothing to any screen. One per client, given to every screen.
class OpenScreens {
public:
    explicit OpenScreens(const SceneManager& scenes) : m_scenes(scenes) {}
    OpenScreens(const OpenScreens&) = delete;
    OpenScreens& operator=(const OpenScreens&) = delete;

    // The open screen of kind T (a Screen subclass); null when none is open, which includes a
    // screen whose scene is being switched away from. Use it at once, never keep it.
    template <class T>
    T* find() const {
        for (Screen* screen : *m_open)
            if (auto* found = dynamic_cast<T*>(screen); found && is_open(*screen))
                return found;
        return nullptr;
    }
    // Runs act(T&) on the open screen of kind T; false, running nothing, when none is open.
    template <class T, class Act>
    bool with(Act&& act) const {
        T* screen = find<T>();
        if (!screen)
            return false;
        std::forward<Act>(act)(*screen);
        return true;
    }

private:
    friend class Screen;
    using List = std::vector<Screen*>;
    // A screen that outlives this object (a teardown order) leaves a list that is gone.
    std::weak_ptr<List> add(Screen& screen) {
        m_open->push_back(&screen);
        return m_open;
    }
    // False from the moment its scene's unload is requested, or its node's destruction.
    bool is_open(const Screen& screen) const;

    const SceneManager& m_scenes;
    std::shared_ptr<List> m_open = std::make_shared<List>();
};

} // namespace holdem::core
