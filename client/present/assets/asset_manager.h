#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace holdem::present {

// What an `AssetManager` fills.
enum class Bunble_Type { Sprite = 0, Template = 1, Loading = 2, Material = 3 };
// Where its name comes from.
enum class Asset_Type { ObjectName = 0, Parameter = 1, Array = 2 };

// `AssetManager`: placed on screen objects in scene files, it fills its object from the asset
// loader the first frame the object is shown, so screens need no code for their artwork.
// Sprite: the node's Image gets the sprite; Template: a copy of the template becomes a child;
// Loading: the Image repeats the loading picture last shown; Material: the node's MaterialSlots.
class AssetManager : public core::CopyableComponent<AssetManager> {
public:
    // The value of AssetName that means "use the object's own name".
    static constexpr std::string_view name_placeholder = "(object name)";
    static constexpr std::string_view no_loading_picture_error = "전에 사용한 로딩이미지가 없습니다.";

    // The loading picture last shown by any AssetManager (process-wide); empty until one is shown.
    static std::string LoadingContinu;

    AssetManager() = default;
    AssetManager(Bunble_Type bunble_type, Asset_Type asset_type,
                 std::string asset_name = std::string(name_placeholder),
                 std::vector<std::string> asset_name_array = {});
    AssetManager(const AssetManager& other);

    Bunble_Type BunbleType = Bunble_Type::Sprite;
    Asset_Type AssetType = Asset_Type::ObjectName;
    std::string AssetName = std::string(name_placeholder);
    std::vector<std::string> AssetNameArray;

    void awake() override;
    // Fills the object now (normally run by the first frame in which the object is shown).
    void show();
    bool shown() const { return m_shown; }

private:
    void show_sprite();
    void show_template();
    void show_loading();
    void show_material();

    bool m_shown = false;
    core::Subscription m_waiting_for_show;
};

// Lets scene files carry "AssetManager" components: {"type": "AssetManager", "kind": "Sprite",
// "source": "Array", "name": "...", "names": [...]}.
void register_asset_manager_component();

} // namespace holdem::present
