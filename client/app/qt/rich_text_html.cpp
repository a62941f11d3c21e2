/*
 * Builds a label's HTML from its parsed runs: an outer div carries the base colour and size, and a
 * run with a colour or size of its own gets a span that overrides them.
 */
#include "client/app/qt/rich_text_html.h"

#include "client/core/scene/rich_text.h"

#include <algorithm>
#include <cmath>

namespace holdem::app {
namespace {

QString css_color(core::Color color) {
    // Clamping comes before scaling, so a channel stays within 0 to 255; 0.5 becomes 127.5 and
    // rounds to 128.
    const auto channel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(channel(color.r))
        .arg(channel(color.g))
        .arg(channel(color.b))
        .arg(std::clamp(color.a, 0.0, 1.0));
}

} // namespace

QString rich_text_html(std::string_view label_text, core::Color base_color, int base_size) {
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap; color:%1; font-size:%2px\">")
                       .arg(css_color(base_color))
                       .arg(base_size);
    for (const auto& run : core::parse_rich_text(label_text)) {
        const QString text =
            QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())).toHtmlEscaped();
        if (!run.color && !run.size) {
            html += text;
            continue;
        }
        QString style;
        // The run's alpha is multiplied by the label's, so a label at 0.5 shows a half transparent
        // run at 0.25.
        if (run.color)
            style += QStringLiteral("color:%1;")
                         .arg(css_color(core::Color{run.color->r, run.color->g, run.color->b,
                                                    run.color->a * base_color.a}));
        if (run.size)
            style += QStringLiteral("font-size:%1px;").arg(*run.size);
        // One arg call fills both places at once, so a "%1" inside the text is not taken for a
        // placeholder.
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    }
    html += QStringLiteral("</div>");
    return html;
}

} // namespace holdem::app
