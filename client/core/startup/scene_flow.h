#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/session/enums.h"

namespace holdem::core {

struct GameData;
class Scene;
class SceneManager;

// Who moves between scenes, and how: switches through the scene manager's steps unless a scene
// is loaded at once. The layout is the saved setting isHorizontalMode.
class SceneFlow {
public:
    SceneFlow(GameData& data, SceneManager& scenes);

    Layout layout() const;
    // The table scene for the room in GameData: 9 seats for a tournament or a 9-seat room.
    Scene_Index table_scene_for_room() const;

    SequenceHandle open_login();
    SequenceHandle open_lobby();
    SequenceHandle open_table();
    // Back to login after a lost network, "GoLogin" or a duplicate login; does nothing (empty
    // handle) while the start-up or a login scene is active.
    SequenceHandle return_to_login();

    // Saves the new layout, then loads that layout's lobby at once.
    Scene* switch_layout(Layout layout);
    // The same table scene again, at once (the player was moved to another room).
    Scene* reload_table();

private:
    SequenceHandle open(Scene_Index scene);
    GameData& m_data;
    SceneManager& m_scenes;
};

} // namespace holdem::core
