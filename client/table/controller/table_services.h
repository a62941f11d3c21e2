#pragma once

#include "client/core/screen/screen.h"
#include "client/table/controller/table_hooks.h"

#include <functional>

namespace holdem::core {
class Device;
class UniformRandom;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class DualLoginCheck;
class Radis_Connect;
class WebApiClient;
} // namespace holdem::net

namespace holdem::present {
class AssetBundleLoader;
}

namespace holdem::table {

class TableScreenEvents;

// What the table screen uses; app start-up fills it.
struct TableServices {
    core::ScreenContext screen;
    core::GameData& data;
    net::Radis_Connect& session;
    net::WebApiClient& web;
    net::DualLoginCheck& watchdog;
    present::AssetBundleLoader& assets;
    core::Device& device;
    // The table screen's group of realtime handlers (one per connection).
    TableScreenEvents& screen_events;
    // Picks the dealer figure; the asset loader's own source when null.
    core::UniformRandom* random = nullptr;
    std::function<void(bool shown)> set_busy;
    std::function<void()> stop_lobby_music;
    TableHooks hooks;
};

} // namespace holdem::table
