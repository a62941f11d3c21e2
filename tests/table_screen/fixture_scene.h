#pragma once

// A small table scene with every node the controller and the seat views bind, laid out on a
// plain canvas, and an asset source that serves it in place of a table scene file.
#include "client/core/assets.h"
#include "common/json_text.h"

#include <map>
#include <string>

namespace holdem::table::testing {

// The scene text of a table of `seats` seats named `scene_name`.
std::string fixture_scene_text(const std::string& scene_name, int seats);

// The real assets, with scene files replaced by the texts given.
class OverlayAssets final : public core::AssetSource {
public:
    explicit OverlayAssets(std::string root) : m_files(std::move(root)) {}

    std::optional<std::string> read_text(std::string_view relative_path) const override;
    bool exists(std::string_view relative_path) const override;

    // Relative path ("scenes/H_Player_Match_6.json") -> text.
    std::map<std::string, std::string, std::less<>> overlay;

private:
    core::FileAssetSource m_files;
};

// Where the fixture puts things: the local seat at the bottom, the opponents round the table.
inline constexpr double seat_radius = 400;

} // namespace holdem::table::testing
