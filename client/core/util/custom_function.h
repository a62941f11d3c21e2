#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"
#include "client/core/session/enums.h"
#include "client/core/singleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {

struct GameData;
class Label;
class Node;

enum class Combine { Add, Subtract };
// Scale_Bounce: stop once grown (Half) or shrink again after the stay (Full).
enum class Bounce { Full, Half };
// TextAlpha_Bounce: which fade runs first.
enum class FadeOrder { InThenOut, OutThenIn };

struct AlphaFade {
    double alpha = 0;
    double seconds = 0;
};

struct BounceDelays {
    double before = 0;      // before each cycle
    double after_first = 0; // after the first fade
    double after_second = 0;
};

struct BetCaptions {
    std::string check_or_call;
    std::string bet_or_raise;
};

// Utilities every screen uses: seat mapping, money rounding and texts, chip artwork, scene
// switches and two small animations. Reads the session state it was made with.
class CustomFunction : public Singleton<CustomFunction> {
public:
    explicit CustomFunction(GameData& data);
    CustomFunction(); // the process-wide session state

    // The seat view index of a server seat: -1 for the player's own seat, opponents counted from
    // the seat after it; unchanged while watching.
    std::int32_t Client_Index(std::int32_t server_seat) const;
    // The same for a seat number as decimal text; nothing (and a log line) when it is not one.
    std::optional<std::int32_t> Client_Index(std::string_view server_seat) const;

    static double Decimal_Point(double value);
    static double Decimal_Point(double value, double value2, Combine combine);
    // Rounded up and grouped by thousands ("#,###0"): 999.1 -> "1,000", -1234.5 -> "-1,234".
    static std::string Decimal_PString(double value);

    static BetCaptions Text_Transform(std::int64_t my_top_bet, std::int64_t table_top_bet);

    // Chip artwork for a bet by its share of the room's buy-in: "1", "10", "25", "50", "75",
    // "110", "150" or "150+" (shown as "chip_" + name).
    std::string ChipArtworkName(double bet) const;
    // Chip animation artwork by the same share: "0", "9", "24", "49", or "109" from 1.5 up.
    std::string ChipAnimationArtworkName(double bet) const;

    // The scene switch every screen uses (the scene manager's steps), by the scene's name.
    static Sequence LoadSceneAsync(Scene_Index scene);

    // Grows the target from scale 0 to 1 over `transition` seconds; unless Half, stays `stay`
    // seconds and shrinks back to 0 at the same rate.
    static Sequence Scale_Bounce(NodeRef target, Bounce bounce, double transition, double stay);

    // Pulses a label's opacity: fade to fade_in then to fade_out (or the other way round),
    // `loops` times (-1 for ever), with the given delays.
    static Sequence TextAlpha_Bounce(Ref<Label> text, AlphaFade fade_in, AlphaFade fade_out, int loops,
                                     BounceDelays delays, FadeOrder order);

private:
    double buy_in_share(double bet) const;
    GameData& m_data;
};

} // namespace holdem::core
