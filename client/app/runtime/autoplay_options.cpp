/*
 * Reads the autoplay's settings from the command line. The mode flag decides whether there is
 * anything to read; each option is then parsed strictly and checked against its range, and the
 * first bad one ends the reading with a reason. Options not given keep their defaults.
 */
#include "client/app/runtime/autoplay_options.h"

#include "client/app/runtime/client_options.h"

#include <charconv>
#include <cmath>

namespace holdem::app {
namespace {

// Animations faster than this skip frames the table's sequences count on.
constexpr double time_scale_limit = 20.0;

// The whole text must be the number: "12x", an empty text, a leading space or plus sign, and a
// value too large for the type are all refused.
template <class Number>
std::optional<Number> whole_number(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> decimal(const std::string& text) {
    std::size_t used = 0;
    // std::stod throws when there is no number or it is out of range, and it stops quietly at
    // trailing text, so "2x" is caught by the length test. It also reads "inf" and "nan", which
    // the finite test refuses.
    try {
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// "--autoplay" alone, or "--autoplay=MODE".
std::optional<std::string> autoplay_flag(const std::vector<std::string>& arguments) {
    // The first matching argument wins. "--autoplay=" with nothing after it gives an empty mode,
    // which the caller refuses as unknown.
    for (const auto& argument : arguments) {
        if (argument == "--autoplay")
            return std::string("cash");
        if (argument.starts_with("--autoplay="))
            return argument.substr(std::string_view("--autoplay=").size());
    }
    return std::nullopt;
}

AutoplayOptionsResult refused_option(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace

AutoplayOptionsResult autoplay_options_from(const std::vector<std::string>& arguments,
                                            std::uint64_t fresh_seed) {
    const auto mode = autoplay_flag(arguments);
    // Without the flag both the options and the reason stay empty, which tells "not asked for"
    // apart from a refusal.
    if (!mode)
        return {};
    AutoplayOptions options;
    if (*mode != "cash")
        return refused_option("--autoplay: unknown mode \"" + *mode + "\" (cash)");
    if (const auto text = option_value(arguments, "--hands")) {
        const auto hands = whole_number<int>(*text);
        if (!hands || *hands < 0)
            return refused_option("--hands: a whole number of hands, 0 for no limit");
        options.hands = *hands;
    }
    if (const auto text = option_value(arguments, "--seats")) {
        const auto seats = whole_number<int>(*text);
        if (!seats || (*seats != 6 && *seats != 9))
            return refused_option("--seats: 6 or 9");
        options.seats = *seats;
    }
    // The caller's seed holds unless one is given; passing an earlier run's seed repeats its
    // draws.
    options.seed = fresh_seed;
    if (const auto text = option_value(arguments, "--autoplay-seed")) {
        const auto seed = whole_number<std::uint64_t>(*text);
        if (!seed)
            return refused_option("--autoplay-seed: a whole number");
        options.seed = *seed;
    }
    if (const auto text = option_value(arguments, "--time-scale")) {
        const auto scale = decimal(*text);
        // The limits themselves are allowed, so 1 and 20 both pass.
        if (!scale || *scale < 1.0 || *scale > time_scale_limit)
            return refused_option("--time-scale: from 1 to 20");
        options.time_scale = *scale;
    }
    if (const auto file = option_value(arguments, "--report")) {
        if (file->empty())
            return refused_option("--report: a file name");
        options.report_file = *file;
    }
    return {options, {}};
}

} // namespace holdem::app
