#pragma once

#include "server/engine/hand.h"
#include "server/engine/random_source.h"
#include "server/rooms/room_play.h"
#include "server/table/table_settings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace holdem::server::table {

// Optional services a table uses beyond its room host.
struct TableServices {
    // The money in an account (for "RebuyCheck"); nullopt when unknown.
    std::function<std::optional<engine::Chips>(const std::string& account_id)> account_money;
    // Every finished hand, for the hand log and the playing limits: the players dealt in, by seat,
    // as they sat at the deal (a leaver stays; a newcomer in its seat is not one of them).
    std::function<void(const engine::Hand& hand, const std::map<int, SeatedPlayer>& players)> hand_finished;
};

enum class Participation { Participation, SitOut, Booking };

std::string_view participation_name(Participation participation);

// The play of one cash table: turns the hand engine's records into the events the clients read
// and the clients' table packets into engine actions. Bots may take free seats so one person
// can play; a person joining a bot's seat sends the bot away.
class TablePlay final : public RoomPlay {
public:
    TablePlay(RoomHost& host, TableSettings settings, engine::RandomSource& shuffle,
              engine::RandomSource& bot_random, TableServices services = {});

    void seat_player(const SeatedPlayer& player) override;
    LeftSeat unseat_player(int seat) override;
    void socket_changed(int seat, SocketState state) override;
    void handle_table_event(int seat, std::string_view event, const Json& payload) override;
    std::vector<RoomEvent> answer_watcher(std::string_view event) override;
    void advance(SteadyTime now) override;
    std::vector<std::pair<int, std::int64_t>> close_room() override;
    std::optional<std::int64_t> stack_of(int seat) const override;

    // The table packets this play reads, for the dispatcher's `register_table_event`.
    static std::vector<std::string_view> packets_read();

    // For tests and the benchmark.
    const engine::Hand* hand() const { return m_hand ? &*m_hand : nullptr; }
    bool is_bot(int seat) const;
    int hands_played() const { return m_hands_played; }

private:
    enum class Stage { Waiting, AllReady, Dealing, Betting, StreetEnd };

    struct Seat {
        SeatedPlayer player;
        bool bot = false;
        bool connected = true;
        engine::Chips stack = 0; // between hands; while dealt in, the hand holds the chips
        Participation participation = Participation::Participation;
        bool ready = false;
        bool in_hand = false;               // dealt into the running hand
        bool in_last_hand = false;          // dealt into the hand that ended last
        bool waiting_for_big_blind = false; // seated during a hand
        bool wants_big_blind = false;       // posts one big blind to be dealt in at once
        bool rebuy_offered = false;
        std::string last_action = "Idle";
        int run_out_rank_views = 0;
    };

    // What the play does with each table packet it reads.
    using PacketHandler = void (*)(TablePlay&, int seat, std::string_view packet, const Json& payload);
    static const std::map<std::string_view, PacketHandler>& packet_handlers();

    // Packet handlers.
    void on_ready(int seat);
    void on_handshake(int seat, std::string_view event);
    void on_card_setting(int seat);
    void on_betting(int seat, const Json& payload);
    void on_rank_view(int seat);
    void on_player_list(int seat);
    // The answer to "PlayerList": every seat's entry, the end entry and the snapshot for `receiver`.
    std::vector<RoomEvent> player_list_answer(int receiver) const;
    // What the room tells anyone at it who asks: the table-clear, room-change and tournament-end
    // answers of a cash table. Nullopt for any other packet.
    std::optional<RoomEvent> room_answer(std::string_view packet) const;
    void on_participation(int seat, const Json& payload);
    void on_big_blind_request(int seat, const Json& payload);
    void on_rebuy_check(int seat);
    void on_rebuy_complete(int seat, const Json& payload);
    void on_action_relay(int seat, const Json& payload);
    void on_emoticon(int seat, std::string_view event, const Json& payload);

    // Hand flow.
    void try_start_hand();
    void deal_hand_to(const std::vector<int>& candidates, engine::Chips ante);
    void send_set_blind();
    void send_game_start();
    void start_turn();
    void act(int seat, engine::Action action, bool timed_out);
    void after_change(int actor, std::string_view word);
    void close_street(int actor, std::string_view word);
    void begin_street_betting();
    enum class EndAnnounced { No, Yes };
    void finish_hand(int actor, std::string_view word, std::optional<int> leaver,
                     EndAnnounced announced = EndAnnounced::No);
    void send_rank_views();
    // A debug line naming the dealt-in clients a handshake's deadline went on without.
    void log_late_handshake(std::string_view packet) const;
    void fill_bots();
    void bot_turn();

    // What the table tells about its seats (table_play_snapshot.cpp); the events built from the
    // hand alone are in table_events.h.
    Json players_all_money() const;
    Json room_setting(int receiver) const;
    Json player_entry(int seat, const Seat& s) const;
    std::set<int> waiting_clients(bool live_only) const;
    bool dealt_in(int seat) const;

    RoomHost& m_host;
    TableSettings m_settings;
    engine::RandomSource& m_shuffle;
    engine::RandomSource& m_bot_random;
    TableServices m_services;
    std::map<int, Seat> m_seats;
    std::optional<engine::Hand> m_hand;
    std::optional<engine::Hand> m_last_hand;     // answers the run-out's "RankView" asks after the hand ended
    std::map<int, SeatedPlayer> m_dealt_players; // of m_hand, by seat
    std::optional<int> m_previous_dealer;
    Stage m_stage = Stage::Waiting;
    std::set<int> m_asked; // clients that sent the awaited handshake
    SteadyTime m_now{};
    SteadyTime m_deadline{};
    std::optional<SteadyTime> m_first_ready;
    SteadyTime m_turn_started{};
    SteadyTime m_next_hand_at{};
    std::size_t m_board_before_run_out = 0;
    int m_hands_played = 0;
    int m_bot_names = 0;
};

} // namespace holdem::server::table
