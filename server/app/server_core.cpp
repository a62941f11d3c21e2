/*
 * Builds one game server from its settings and runs it until shutdown. start() creates the
 * services in the order they need each other and opens the listeners last. From then on socket
 * events, web requests, password verdicts, timer passes and operator lines are posted to the
 * strand m_logic, so they take turns on the rooms, accounts and dispatcher they share. Game events
 * travel back out through the Outlet to the realtime endpoint. shutdown() takes effect once and
 * stops the parts in an order of its own.
 */
#include "server/app/server_core.h"

#include "common/log.h"
#include "common/version.h"
#include "server/accounts/seed_file.h"
#include "server/web/lobby_endpoints.h"

#include <boost/asio/post.hpp>

#include <future>

namespace holdem::server {

namespace net = boost::asio;
using Json = nlohmann::ordered_json;

// Game events out through the realtime endpoint, as one-object events on "/".
class ServerCore::Outlet final : public Outbox {
public:
    // The rooms and the dispatcher need an outbox when they are built, long before the endpoint
    // exists. Until this call, emit() and close() drop what they are given.
    void attach(RealtimeEndpoint& endpoint) { m_endpoint = &endpoint; }
    void emit(ConnectionId connection, std::string_view event, const Json& payload) override {
        // The payload becomes the single argument of the event: {"a":1} is passed on as [{"a":1}].
        if (m_endpoint)
            m_endpoint->emit(connection, "/", event, Json::array({payload}));
    }
    void close(ConnectionId connection) override {
        if (m_endpoint)
            m_endpoint->close(connection);
    }

private:
    RealtimeEndpoint* m_endpoint = nullptr;
};

// Connection-strand callbacks moved onto the logic strand.
class ServerCore::GameSocketApp final : public SocketApp {
public:
    GameSocketApp(ServerCore& core) : m_core(core) {}

    bool accepts_namespace(std::string_view nsp) const override { return nsp == "/"; }

    void on_connect(ConnectionId id, const std::string&, const Json&) override {
        // The id is captured by value because the work runs after this callback has returned. A
        // strand keeps the order of posts made one after another, so a connection's connect,
        // events and disconnect reach the dispatcher in the order they were reported.
        net::post(m_core.m_logic, [this, id] { m_core.m_dispatcher->on_connected(id); });
    }

    void on_event(ConnectionId id, const std::string&, const std::string& name, Json args,
                  std::optional<std::uint64_t>) override {
        // The name is copied and the arguments are moved into the closure, as neither parameter
        // lives until the logic strand runs it.
        net::post(m_core.m_logic, [this, id, name, args = std::move(args)] {
            m_core.m_dispatcher->on_event(id, name, args);
        });
    }

    void on_disconnect(ConnectionId id, const std::string&) override {
        net::post(m_core.m_logic, [this, id] { m_core.m_dispatcher->on_disconnected(id); });
    }

private:
    ServerCore& m_core;
};

ServerCore::ServerCore(net::io_context& io, Settings settings, const Clock& clock, PlayWiring wiring)
    : m_io(io), m_settings(std::move(settings)), m_clock(clock), m_wiring(std::move(wiring)),
      m_logic(net::make_strand(io)), m_tick(m_logic) {
    // Without a configured list, the version this build reports is the one accepted. The
    // dispatcher gets the list later, in start(), so it sees this entry.
    if (m_settings.accepted_versions.empty())
        m_settings.accepted_versions.push_back(std::string(client_version()));
    m_control.open = m_settings.game_open;
}

ServerCore::~ServerCore() {
    // Does nothing if shutdown() has already run. Posted handlers hold `this`, so the io_context
    // must not run any of them once the core is gone.
    shutdown();
}

// Runs on the caller's thread and not on the logic strand, so call it before other threads run the
// io_context. When it returns false, the members not yet built stay null, which shutdown() allows
// for.
bool ServerCore::start() {
    m_store = open_sqlite_store(m_settings.database_path);
    if (!m_store)
        return false;
    // This has to come before any room opens: at this point a stack still recorded at a table can
    // only be a leftover, not one in play.
    m_recovered_stacks = m_store->recover_table_stacks();
    if (m_recovered_stacks > 0)
        log_warning("store: paid back " + std::to_string(m_recovered_stacks) +
                    " table stacks left by an unclean stop");

    // The workers hand each verdict to this function, which posts it to the logic strand. The
    // accounts are therefore not touched from a worker's thread by a verdict.
    m_password_workers = std::make_unique<PasswordWorkers>(
        m_settings.password_workers, static_cast<std::size_t>(m_settings.max_waiting_password_checks),
        [this](std::function<void()> verdict) { net::post(m_logic, std::move(verdict)); });
    AccountsSettings accounts;
    accounts.max_wrong_passwords = m_settings.max_wrong_passwords;
    accounts.hash_cost = m_settings.hash_cost;
    accounts.first_backoff = std::chrono::milliseconds(m_settings.sign_in_backoff_ms);
    accounts.max_backoff = std::chrono::milliseconds(m_settings.max_sign_in_backoff_ms);
    accounts.sign_ins_per_minute_per_address = m_settings.sign_ins_per_minute_per_address;
    accounts.sign_ins_per_minute_per_account = m_settings.sign_ins_per_minute_per_account;
    m_accounts = std::make_unique<Accounts>(*m_store, accounts, m_clock, *m_password_workers);
    if (!m_settings.seed_file.empty()) {
        auto seeded = apply_seed_file(m_settings.seed_file, *m_accounts);
        if (!seeded.ok) {
            log_error("seed: " + seeded.error);
            return false;
        }
        log_info("seed: " + std::to_string(seeded.created) + " demo accounts created");
    }

    m_outlet = std::make_unique<Outlet>();
    RoomPlayFactory factory;
    if (m_wiring.make_factory)
        factory = m_wiring.make_factory(*m_store, m_clock);
    RoomRules room_rules;
    room_rules.seat_grace = std::chrono::milliseconds(m_settings.seat_grace_ms);
    room_rules.join_interval = std::chrono::milliseconds(m_settings.join_interval_ms);
    room_rules.pin_tries_per_minute = m_settings.pin_tries_per_minute;
    m_rooms = std::make_unique<RoomRegistry>(*m_store, *m_outlet, m_clock, std::move(factory), room_rules,
                                             m_control);
    m_rooms->open_standing_rooms(m_settings.standing_rooms);
    SessionSettings session;
    session.accepted_versions = m_settings.accepted_versions;
    session.app_ping_interval = std::chrono::milliseconds(m_settings.app_ping_interval_ms);
    session.max_packets_per_second = m_settings.max_packets_per_second;
    m_dispatcher =
        std::make_unique<Dispatcher>(session, *m_accounts, *m_rooms, *m_outlet, m_clock, m_control);
    for (auto name : m_wiring.table_events)
        m_dispatcher->register_table_event(name);
    // The accounts were built before the dispatcher, which needs them, so the way back is set
    // afterwards as a listener.
    m_accounts->set_revoked_listener([this](AccountId account) { m_dispatcher->account_revoked(account); });
    m_web = std::make_unique<WebApi>(WebApiSettings{m_settings.developer_endpoints}, *m_accounts, m_control);
    // A deleted account also leaves its room, so no seat stays behind for an account that is gone.
    m_web->set_account_deleted_listener([this](AccountId account) { m_rooms->leave(account); });
    LobbySettings lobby;
    lobby.zone = m_settings.time_zone;
    lobby.attendance_rewards = m_settings.attendance_rewards;
    lobby.mail = {m_settings.time_zone, m_settings.mail_lifetime_days, m_settings.mail_sends_per_minute,
                  m_settings.operator_sender_name};
    lobby.news_listed = static_cast<std::size_t>(m_settings.news_listed);
    m_lobby = std::make_unique<LobbyServices>(*m_store, m_clock, *m_dispatcher, lobby);
    if (!m_settings.news_seed_file.empty()) {
        std::string error;
        if (!m_lobby->news.apply_seed_file(m_settings.news_seed_file, error)) {
            log_error("news seed: " + error);
            return false;
        }
    }
    add_lobby_endpoints(*m_web, *m_lobby);
    if (m_wiring.add_web_endpoints)
        m_wiring.add_web_endpoints(*m_web, *m_store, m_clock);
    // Stays empty outside test mode, and advance-clock then refuses. In test mode it moves
    // m_clock, the same clock that was handed to the services above.
    ClockMover move_clock;
    if (m_settings.test_mode)
        move_clock = [this](std::chrono::seconds step) { m_clock.move_forward(step); };
    m_admin = std::make_unique<AdminCommands>(*m_accounts, *m_rooms, *m_dispatcher, m_control, m_clock,
                                              *m_lobby, std::move(move_clock));

    EndpointSettings endpoint;
    endpoint.bind_address = m_settings.bind_address;
    endpoint.port = m_settings.realtime_port;
    endpoint.ping_interval_ms = m_settings.ping_interval_ms;
    endpoint.ping_timeout_ms = m_settings.ping_timeout_ms;
    endpoint.connect_timeout_ms = m_settings.connect_timeout_ms;
    endpoint.max_payload = m_settings.max_payload;
    endpoint.max_outgoing_queue = m_settings.max_outgoing_queue;
    m_socket_app = std::make_unique<GameSocketApp>(*this);
    m_endpoint = std::make_unique<RealtimeEndpoint>(m_io, endpoint, *m_socket_app);
    m_outlet->attach(*m_endpoint);

    HttpSettings http;
    http.bind_address = m_settings.bind_address;
    http.port = m_settings.web_port;
    http.max_in_flight = m_settings.max_web_requests_in_flight;
    http.max_body_bytes = m_settings.max_web_body_bytes;
    http.trusted_proxies = m_settings.trusted_proxies;
    // The handler is called outside the logic strand, so request and reply are moved into a posted
    // closure. The reply is given from there, once the web API has its answer.
    m_http = std::make_unique<HttpServer>(m_io, http, [this](WebRequest request, HttpServer::Reply reply) {
        net::post(m_logic, [this, request = std::move(request), reply = std::move(reply)] {
            m_web->handle(request, reply);
        });
    });

    // Listening begins after all the services exist, because a client may connect at once and its
    // callbacks use them. If the realtime endpoint fails, the web server is not started.
    if (!m_endpoint->start() || !m_http->start())
        return false;
    log_info("server: realtime on " + m_settings.bind_address + ":" + std::to_string(realtime_port()) +
             ", web on " + m_settings.bind_address + ":" + std::to_string(web_port()));
    schedule_tick();
    return true;
}

void ServerCore::schedule_tick() {
    // The timer fires once and is armed again after each pass, so the wait counts from the end of
    // the work. A pass of 20 ms makes the next one due about 120 ms after the first began.
    m_tick.expires_after(std::chrono::milliseconds(100));
    // On the logic strand, as shutdown() is, which cancels it and sets m_stopped.
    m_tick.async_wait([this](const boost::system::error_code& ec) {
        // A cancelled wait arrives with an error code. A wait that had already expired when
        // shutdown() cancelled it arrives without one, and m_stopped catches that case.
        if (ec || m_stopped)
            return;
        advance();
        schedule_tick();
    });
}

void ServerCore::advance() {
    if (!m_rooms)
        return;
    m_rooms->advance();
    m_dispatcher->advance();
}

// Some thread must be running the io_context, or this waits forever. The closure may refer to the
// local promise and to `work` because this call does not return before both have been used.
void ServerCore::run_on_logic(std::function<void()> work) {
    std::promise<void> done;
    auto finished = done.get_future();
    net::post(m_logic, [&] {
        work();
        done.set_value();
    });
    finished.wait();
}

AdminReply ServerCore::admin(std::string_view line) {
    AdminReply reply;
    // The reply and the line are captured by reference, which holds because run_on_logic() blocks
    // until the command is done.
    run_on_logic([&] { reply = m_admin->execute(line); });
    return reply;
}

void ServerCore::request_shutdown() {
    net::post(m_logic, [this] { shutdown(); });
}

void ServerCore::shutdown() {
    if (m_stopped)
        return;
    // Set before anything is stopped, so a second call returns at once and a timer pass still in
    // the queue does nothing.
    m_stopped = true;
    m_tick.cancel();
    if (m_password_workers)
        m_password_workers->stop();
    // The rooms close while the endpoint still runs, so whatever they send on closing can still be
    // handed to it. The password workers have stopped by then.
    if (m_rooms)
        m_rooms->close_all();
    if (m_endpoint)
        m_endpoint->stop();
    if (m_http)
        m_http->stop();
    log_info("server: stopped");
}

std::uint16_t ServerCore::realtime_port() const {
    // Gives 0 until start() has created the endpoint.
    return m_endpoint ? m_endpoint->port() : 0;
}

std::uint16_t ServerCore::web_port() const {
    return m_http ? m_http->port() : 0;
}

} // namespace holdem::server
