/*
 * Routes the lobby's realtime events from the socket to whichever lobby is open. Registration
 * builds one shared context, and each handler gets it along with the payload. Most handlers just
 * forward to a Lobby method, while the money handler first updates the game data or settles a
 * pending room move.
 */
#include "client/lobby/lobby_events.h"

#include "client/core/realtime.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/net/session/radis_connect.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>
#include <memory>

namespace holdem::lobby {
namespace {

namespace event = protocol::event;

struct Context {
    // Both references are kept for as long as the handlers stay registered, so the session and the
    // open screens must outlive them.
    net::Radis_Connect& session;
    const core::OpenScreens& open_screens;
    LobbyEventHooks hooks;

    core::GameData& data() { return session.game_data(); }
    template <class Act>
    void with_lobby(Act&& act) {
        open_screens.with<Lobby>(std::forward<Act>(act));
    }
};

void on_money_check(Context& c, const Json& payload) {
    // A refusal carries no figures: nothing to store.
    if (payload.contains("Result")) {
        log_warning("Money Check refused: " + json_text(payload, "Result"));
        return;
    }
    auto& data = c.data();
    const std::int64_t money = json_long(payload, "Money");
    // A pending room move uses up this answer. With a buy-in of 400, money of 1000 and a chosen
    // stake of 1500, the stake is cut to 1000 and Move_Room is sent. Money equal to the buy-in
    // does not pass and takes the branch below.
    if (data.Room_Change && data.Room_BuyIn < money) {
        data.Room_Change = false;
        data.User_BuyInValue = std::min(money, data.User_BuyInValue);
        c.session.SocketEmit(event::Move_Room);
        return;
    }
    if (data.Room_Change) {
        data.Room_Change = false;
        if (c.hooks.send_table_to_lobby)
            c.hooks.send_table_to_lobby();
    }
    // The figures are stored before the lobby is told, since its join and buy-in checks read them
    // from the game data.
    data.User_Total_Money = money;
    data.User_Cash = json_int(payload, "Cash");
    data.User_Point = json_double(payload, "Exp");
    data.User_GoodsPoint = json_int(payload, "Point");
    data.User_Win = json_int(payload, "Win");
    data.User_Lose = json_int(payload, "Lose");
    c.with_lobby([](Lobby& lobby) { lobby.on_money_check_join(); });
}

} // namespace

void register_lobby_events(net::Radis_Connect& session, const core::OpenScreens& open_screens,
                           LobbyEventHooks hooks) {
    auto context = std::make_shared<Context>(Context{session, open_screens, std::move(hooks)});
    core::Realtime& socket = session.SocketComponent();
    // Handlers are plain function pointers and cannot capture, so their state comes through the
    // Context. Each registered lambda holds a share of it, which keeps it alive after this
    // function returns.
    auto on = [&socket, context](std::string name, void (*handler)(Context&, const Json&)) {
        socket.on(std::move(name), [context, handler](const Json& payload) { handler(*context, payload); });
    };
    on(event::Money_Check, on_money_check);
    on(event::SendMessage,
       [](Context& c, const Json&) { c.with_lobby([](Lobby& lobby) { lobby.on_send_message(); }); });
    // Once for the process, however often the mail box opens.
    on(event::TournamentRewardReceive,
       [](Context& c, const Json&) { c.with_lobby([](Lobby& lobby) { lobby.on_tournament_reward(); }); });
    on(event::RoomsInfo, [](Context& c, const Json& payload) {
        c.with_lobby([&payload](Lobby& lobby) { lobby.on_rooms_info(payload); });
    });
    on(event::RoomList, [](Context& c, const Json& payload) {
        c.with_lobby([&payload](Lobby& lobby) { lobby.on_room_list(payload); });
    });
    on(event::Join_OR_Creat, [](Context& c, const Json& payload) {
        c.with_lobby([&payload](Lobby& lobby) { lobby.on_join_or_creat(payload); });
    });
    on(event::RequestUserList, [](Context& c, const Json& payload) {
        c.with_lobby([&payload](Lobby& lobby) { lobby.on_request_user_list(payload); });
    });
    on(event::Tournament_Result, [](Context& c, const Json& payload) {
        // The Lobby argument is unused, but going through with_lobby means a result is kept only
        // while a lobby is open.
        c.with_lobby([&c, &payload](Lobby&) {
            c.data().GetJSONtoString = payload;
            log_info("lobby: tournament result kept; the result panel is not built yet");
        });
    });
}

} // namespace holdem::lobby
