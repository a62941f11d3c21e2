// The reference game server: realtime endpoint, web API, storage, rooms.
// Prints "realtime PORT web PORT" on standard output once it listens. With --admin-stdin it reads
// operator commands from standard input (one per line, "help" lists them) and stops when
// standard input closes; it always stops on SIGINT/SIGTERM, paying every table stack back.

#include "common/log.h"
#include "server/app/server_core.h"
#include "server/config/settings.h"
#include "server/table/table_wiring.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>

#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void install_log_sink() {
    // The mutex is static because the sink goes on using it after this function has returned. It
    // keeps lines logged by different threads from mixing.
    static std::mutex mutex;
    holdem::set_log_sink([](holdem::LogLevel level, std::string_view message) {
        auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        // gmtime_r fills a local struct. Plain gmtime shares one buffer between threads, and the
        // time is worked out here before the lock is taken.
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::lock_guard lock(mutex);
        std::cerr << stamp << " " << holdem::log_level_name(level) << " " << message << "\n";
    });
}

} // namespace

// The exit code is 0 after a stop or a request for help, 1 when the server cannot start and 2 when
// the settings are refused. The locals are declared in the order they depend on each other, so the
// core is destroyed before the clock, records and io_context it uses.
int main(int argc, char** argv) {
    using namespace holdem::server;
    auto loaded = load_settings(argc, argv);
    if (!loaded.settings) {
        // A request for help carries no error text, so it prints the usage alone.
        if (!loaded.error.empty())
            std::cerr << loaded.error << "\n";
        std::cerr << settings_usage();
        return loaded.show_help ? 0 : 2;
    }
    auto settings = *loaded.settings;
    install_log_sink();

    boost::asio::io_context io;
    SystemClock clock;
    // The hand engine deals at every table; bots fill seats so one person can play.
    const holdem::server::table::TableSettings table = table_settings(settings);
    // Hours become seconds here, so 24 hours are passed as 86,400. The table factory and the hand
    // log endpoint both refer to this one object, so it must live as long as the core.
    holdem::server::table::TableRecords records{
        holdem::server::table::LimitRule{settings.loss_limit, settings.loss_limit_period_hours * 3600LL,
                                         settings.loss_limit_block_hours * 3600LL},
        holdem::server::table::HandLogBook(static_cast<std::size_t>(settings.hand_log_size),
                                           settings.time_zone)};
    if (settings.test_mode)
        holdem::log_warning("server: test mode, not for real play");
    const holdem::server::table::Shuffle shuffle{settings.test_deck_seed};
    // This tests whether a seed was given and not its value, so seed 0 also fixes the deck.
    if (shuffle.test_deck_seed)
        holdem::log_warning("server: test deck: every room shuffles from seed " +
                            std::to_string(*shuffle.test_deck_seed) +
                            ", so the same seating is dealt the same cards in every run");
    PlayWiring wiring;
    // The clock handed in is the core's own, which advance-clock can move. Using `clock` from
    // above would leave the tables behind when an operator moves the calendar.
    wiring.make_factory = [&](Store& store, const Clock& game_clock) {
        return holdem::server::table::table_play_factory(table, shuffle, store, records, game_clock);
    };
    wiring.table_events = holdem::server::table::table_packets();
    // The endpoint functions stay in use after this call ends. The two small helpers are therefore
    // copied into them, while the records, the store and the game clock are referred to and must
    // outlive them.
    wiring.add_web_endpoints = [&records](WebApi& web, Store& store, const Clock& game_clock) {
        const auto account_key = [](const Account& account) { return std::to_string(account.id); };
        const auto unix_now = [&game_clock] { return game_clock.unix_seconds(); };
        web.add_account_endpoint("PlayerGameLog/LoadHoldemLog.php", "LoadHoldemLog",
                                 [&records, &store, account_key](const Account& account, const FormFields&) {
                                     return records.hand_log.load_holdem_log(
                                         store, account_key(account))["LoadHoldemLog"];
                                 });
        web.add_account_endpoint("Limit/Player_Limit.php", "player_limit",
                                 [unix_now](const Account& account, const FormFields&) {
                                     return holdem::server::table::player_limit(account, unix_now());
                                 });
        web.add_account_endpoint("Limit/Player_LimitInfo.php", "player_limitinfo",
                                 [unix_now](const Account& account, const FormFields&) {
                                     return holdem::server::table::player_limit_info(account, unix_now());
                                 });
    };
    ServerCore core(io, settings, clock, std::move(wiring));
    // No thread runs the io_context yet, so start() has the services to itself. Work that is
    // posted meanwhile waits until a thread calls run().
    if (!core.start())
        return 1;
    // std::endl also flushes, so a program that reads this through a pipe gets the ports at once.
    std::cout << "realtime " << core.realtime_port() << " web " << core.web_port() << std::endl;

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    // A pending signal wait would keep io.run() from returning, so it is cancelled too. The cancel
    // is posted because stop() may be called from the admin thread, and a signal_set must not be
    // used from two threads at once.
    auto stop = [&] {
        boost::asio::post(io, [&] { signals.cancel(); });
        core.request_shutdown();
    };
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        // Cancelling the wait also calls this handler, with an error, and must not start a second
        // stop.
        if (!ec)
            stop();
    });

    // The main thread runs the io_context as well, so with io_threads at 4 this loop starts three
    // more.
    std::vector<std::thread> threads;
    for (int i = 1; i < settings.io_threads; ++i)
        threads.emplace_back([&] { io.run(); });

    std::thread admin;
    if (settings.admin_stdin) {
        admin = std::thread([&] {
            std::string line;
            while (std::getline(std::cin, line)) {
                // Waits for the logic strand to finish the command, so replies come out in the
                // order of the lines. Each begins with "ok" or "error" for a program to read.
                auto reply = core.admin(line);
                std::cout << (reply.ok ? "ok " : "error ") << reply.text << std::endl;
            }
            stop();
        });
    }

    // Returns when the io_context has no work left, which is how a requested shutdown ends the
    // process.
    io.run();
    for (auto& thread : threads)
        thread.join();
    // After a signal this thread may still be blocked reading standard input. Joining it would
    // hold up the exit until another line or the end of input came.
    if (admin.joinable())
        admin.detach();
    return 0;
}
