#pragma once

// One game server: storage, accounts, rooms, the realtime session and the web API, wired
// together. All game logic runs on one logic strand; connections and HTTP sessions have their own.

#include "server/accounts/accounts.h"
#include "server/admin/admin_commands.h"
#include "server/config/settings.h"
#include "server/lobby/lobby_services.h"
#include "server/realtime/endpoint.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/session/game_control.h"
#include "server/store/store.h"
#include "server/util/clock.h"
#include "server/web/http_server.h"
#include "server/web/web_api.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace holdem::server {

// How the hand engine plugs in: the rooms' play, built once the store is open, and the table
// events the dispatcher routes to it. Empty: tables that hold stacks and deal no hands.
struct PlayWiring {
    std::function<RoomPlayFactory(Store&, const Clock&)> make_factory;
    std::vector<std::string_view> table_events;
    // Web endpoints the tables answer (hand history, playing limits), added once the web API exists.
    std::function<void(WebApi&, Store&, const Clock&)> add_web_endpoints;
};

class ServerCore {
public:
    // `clock` and `io` outlive the core. Every rule of the server reads its time from the core's
    // clock, whose calendar a test server's operator may move forward.
    ServerCore(boost::asio::io_context& io, Settings settings, const Clock& clock, PlayWiring wiring);
    ~ServerCore();

    // Opens the store (recovering table stacks an unclean stop left), applies the seed file,
    // and starts listening. False when any of it fails.
    bool start();
    // Closes every room (stacks back to their accounts) and stops listening.
    void shutdown();
    // The same from any thread, on the logic strand.
    void request_shutdown();

    std::uint16_t realtime_port() const;
    std::uint16_t web_port() const;

    // Runs `work` on the logic strand and waits for it (not from the logic strand itself).
    void run_on_logic(std::function<void()> work);
    AdminReply admin(std::string_view line);
    // One pass of the time-driven rules (the periodic timer calls it too).
    void advance();

    // For the hand engine's wiring and for tests; only touch them on the logic strand.
    Dispatcher& dispatcher() { return *m_dispatcher; }
    RoomRegistry& rooms() { return *m_rooms; }
    Accounts& accounts() { return *m_accounts; }
    Store& store() { return *m_store; }
    WebApi& web() { return *m_web; }
    GameControl& control() { return m_control; }
    int recovered_stacks() const { return m_recovered_stacks; }

private:
    class Outlet;
    class GameSocketApp;

    void schedule_tick();

    boost::asio::io_context& m_io;
    Settings m_settings;
    MovableClock m_clock;
    PlayWiring m_wiring;
    boost::asio::strand<boost::asio::io_context::executor_type> m_logic;
    boost::asio::steady_timer m_tick; // runs on m_logic
    GameControl m_control;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Accounts> m_accounts;
    // The sign-in answers read the attendance: declared before the password workers, so it stays
    // while their verdicts may come.
    std::unique_ptr<LobbyServices> m_lobby;
    // Declared after the accounts its verdicts go to, so it stops first.
    std::unique_ptr<PasswordWorkers> m_password_workers;
    std::unique_ptr<Outlet> m_outlet;
    std::unique_ptr<RoomRegistry> m_rooms;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<WebApi> m_web;
    std::unique_ptr<AdminCommands> m_admin;
    std::unique_ptr<GameSocketApp> m_socket_app;
    std::unique_ptr<RealtimeEndpoint> m_endpoint;
    std::unique_ptr<HttpServer> m_http;
    int m_recovered_stacks = 0;
    bool m_stopped = false;
};

} // namespace holdem::server
