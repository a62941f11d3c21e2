/*
 * Paints the pictures that carry words, numbers or flags and saves them as PNG files under the
 * paths the client's catalogue names. Each painter function starts from a transparent image, draws
 * back to front and returns it; draw_emblems_and_flags calls them and hands the results to Output.
 * File names come from the hand-name and catalogue lists, and in places the position or the text
 * of an entry also decides what is drawn, so those lists and this code have to change together.
 */
#include "client/present/assets/asset_catalogue.h"
#include "eval/showdown.h"
#include "tools/art/parts.h"

#include <QLinearGradient>
#include <QtMath>

// Text-bearing pictures: the winning-hand titles, level emblems, language flags, tournament state
// badges and the news panel's tab headers.
namespace holdem::art {
namespace {

QImage hand_title(const QString& name, int strength) {
    QImage image = blank(480, 120);
    QPainter painter(&image);
    antialias(painter);
    // Names of more than 16 characters get the smaller font so that they fit the 480-pixel width.
    QFont font = ui_font(name.size() > 16 ? 44 : 54);
    QLinearGradient gold(0, 30, 0, 90);
    // Strengths 8 and up get the deeper yellow-to-orange gradient, the rest a white-to-amber one.
    const bool top = strength >= 8;
    gold.setColorAt(0, top ? QColor(0xFF, 0xF5, 0x9D) : QColor(0xFF, 0xFF, 0xFF));
    gold.setColorAt(0.5, top ? QColor(0xFF, 0xC1, 0x07) : QColor(0xFF, 0xE0, 0x82));
    gold.setColorAt(1, top ? QColor(0xE6, 0x51, 0x00) : QColor(0xFF, 0xA0, 0x00));
    QPainterPath text;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(name);
    // addText places the baseline, not the middle. With an ascent of 50 and a descent of 14 the
    // baseline lands at 60 + 18 = 78, so the line spans 28 to 92 and is centred on 60.
    text.addText(QPointF(240 - width / 2, 60 + (metrics.ascent() - metrics.descent()) / 2), font, name);
    // The 8-pixel stroke straddles the letter edges. Filling afterwards covers its inner half and
    // leaves a 4-pixel rim; the other order would eat into the letters.
    painter.setPen(QPen(QColor(0x3E, 0x1A, 0x00), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    painter.drawPath(text);
    // Stars under the title, one per step of hand strength (at most five).
    const int stars = qMin(5, strength / 2 + 1);
    // Two neighbouring strengths share a count: 0 and 1 give one star, 2 and 3 give two, and 8 and
    // up give five.
    for (int i = 0; i < stars; ++i) {
        // Centres the row on x = 240 for odd and even counts alike: two stars sit at 227 and 253,
        // three at 214, 240 and 266.
        const QPointF centre(240 + (i - (stars - 1) / 2.0) * 26, 106);
        painter.setPen(QPen(QColor(0x3E, 0x1A, 0x00), 2));
        painter.setBrush(QColor(0xFF, 0xD5, 0x4F));
        painter.drawPath(star_path(centre, 10, 4.5));
    }
    return image;
}

QImage emblem(int level) {
    static const QColor tiers[] = {QColor(0xA1, 0x88, 0x7F), QColor(0xCD, 0x7F, 0x32),
                                   QColor(0xB0, 0xBE, 0xC5), QColor(0xFF, 0xC1, 0x07),
                                   QColor(0x26, 0xC6, 0xDA)};
    // Two levels share a tier: 1 and 2 take the first colour, 9 and 10 the fifth, and higher
    // levels stay on the fifth. Levels count from 1.
    const QColor tier = tiers[qMin(4, (level - 1) / 2)];
    QImage image = blank(96, 96);
    QPainter painter(&image);
    antialias(painter);
    QPainterPath shield;
    shield.moveTo(48, 6);
    shield.lineTo(84, 18);
    // The two curves mirror each other about x = 48, so a change to one side needs the same change
    // on the other (84 and 12, 70 and 26).
    shield.cubicTo(84, 56, 70, 78, 48, 90);
    shield.cubicTo(26, 78, 12, 56, 12, 18);
    shield.closeSubpath();
    QLinearGradient metal(0, 6, 0, 90);
    metal.setColorAt(0, tier.lighter(140));
    metal.setColorAt(1, tier.darker(130));
    painter.setPen(QPen(tier.darker(200), 3));
    painter.setBrush(metal);
    painter.drawPath(shield);
    outlined_text(painter, QRectF(12, 20, 72, 44), QString::number(level), ui_font(34), Qt::white,
                  tier.darker(220), 2.5);
    // Tells the two levels of a tier apart: odd levels show one star, even levels two.
    const int stars = (level - 1) % 2 + 1;
    for (int i = 0; i < stars; ++i) {
        painter.setPen(QPen(tier.darker(200), 1.5));
        painter.setBrush(Qt::white);
        painter.drawPath(star_path(QPointF(48 + (i - (stars - 1) / 2.0) * 18, 72), 7, 3));
    }
    return image;
}

QImage flag_english() {
    QImage image = blank(96, 64);
    QPainter painter(&image);
    antialias(painter);
    const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
    painter.fillRect(image.rect(), blue);
    // Order makes the layers: the wide white diagonals, thin red ones inside them, then the
    // upright cross over both. The cross is 20 wide in white and 12 in red, which leaves a 4-pixel
    // white edge on either side.
    painter.setPen(QPen(Qt::white, 13));
    painter.drawLine(0, 0, 96, 64);
    painter.drawLine(96, 0, 0, 64);
    painter.setPen(QPen(red, 4));
    painter.drawLine(0, 0, 96, 64);
    painter.drawLine(96, 0, 0, 64);
    painter.fillRect(QRectF(38, 0, 20, 64), Qt::white);
    painter.fillRect(QRectF(0, 22, 96, 20), Qt::white);
    painter.fillRect(QRectF(42, 0, 12, 64), red);
    painter.fillRect(QRectF(0, 26, 96, 12), red);
    return image;
}

QImage flag_chinese() {
    QImage image = blank(96, 64);
    QPainter painter(&image);
    antialias(painter);
    painter.fillRect(image.rect(), QColor(0xEE, 0x1C, 0x25));
    const QColor yellow(0xFF, 0xFF, 0x00);
    painter.setPen(Qt::NoPen);
    painter.setBrush(yellow);
    painter.drawPath(star_path(QPointF(16, 16), 9.6, 3.7));
    const QPointF small[] = {{32, 6.4}, {38.4, 12.8}, {38.4, 22.4}, {32, 28.8}};
    for (const QPointF& centre : small) {
        // Each small star moves and turns the painter, so the state is restored before the next
        // centre is used in image coordinates.
        painter.save();
        painter.translate(centre);
        painter.rotate(qRadiansToDegrees(qAtan2(16 - centre.y(), 16 - centre.x())) + 90 + 180);
        painter.drawPath(star_path(QPointF(0, 0), 3.2, 1.25));
        painter.restore();
    }
    return image;
}

QImage flag_korean() {
    QImage image = blank(96, 64);
    QPainter painter(&image);
    antialias(painter);
    painter.fillRect(image.rect(), Qt::white);
    const QColor red(0xCD, 0x2E, 0x3A), blue(0x00, 0x47, 0xA0), black(0x10, 0x10, 0x10);
    const QPointF centre(48, 32);
    const qreal radius = 16;
    // The circle: red above, blue below, split by an S-shaped line along the diagonal.
    painter.save();
    painter.translate(centre);
    // atan2(2, 3) is about 33.7 degrees, the slope of the diagonal of a 96 by 64 flag. Everything
    // up to the restore is drawn as if the dividing line were level.
    painter.rotate(qRadiansToDegrees(qAtan2(2.0, 3.0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // The S comes from overpainting: a full blue disc, a red upper half, then two half-size discs
    // on the dividing line, red on the left and blue on the right. Changing the order breaks the
    // curve.
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    painter.setBrush(red);
    // Qt measures pie angles in sixteenths of a degree, counter-clockwise from three o'clock, so 0
    // to 180 * 16 is the upper half.
    painter.drawPie(QRectF(-radius, -radius, 2 * radius, 2 * radius), 0, 180 * 16);
    painter.drawEllipse(QPointF(-radius / 2, 0), radius / 2, radius / 2);
    painter.setBrush(blue);
    painter.drawEllipse(QPointF(radius / 2, 0), radius / 2, radius / 2);
    painter.restore();
    // The four trigrams in the corners, each three bars (broken where the pattern says so).
    struct Trigram {
        QPointF at;
        qreal angle;
        bool broken[3];
    };
    const qreal tilt = qRadiansToDegrees(qAtan2(2.0, 3.0));
    const Trigram trigrams[] = {{{18, 12}, -tilt, {false, false, false}},
                                {{78, 52}, -tilt, {true, true, true}},
                                {{78, 12}, tilt, {true, false, true}},
                                {{18, 52}, tilt, {false, true, false}}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(black);
    for (const Trigram& trigram : trigrams) {
        painter.save();
        painter.translate(trigram.at);
        painter.rotate(trigram.angle);
        for (int bar = 0; bar < 3; ++bar) {
            // Bars start at -6, -1 and 4 and are 3 high, leaving gaps of 2. A broken bar is two
            // pieces of 7 with a gap of 2, as wide in all as the solid 16.
            const qreal y = -6 + bar * 5;
            if (trigram.broken[bar]) {
                painter.drawRect(QRectF(-8, y, 7, 3));
                painter.drawRect(QRectF(1, y, 7, 3));
            } else {
                painter.drawRect(QRectF(-8, y, 16, 3));
            }
        }
        painter.restore();
    }
    painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen centred on half coordinates covers exactly the outermost pixels. The grey line
    // gives the white flag a visible edge on a light background.
    painter.drawRect(QRectF(0.5, 0.5, 95, 63));
    return image;
}

QImage state_badge(std::string_view state) {
    struct Style {
        std::string_view state;
        const char* caption;
        QColor color;
    };
    static const Style styles[] = {{"Subscription", "OPEN", QColor(0x43, 0xA0, 0x47)},
                                   {"Close", "CLOSED", QColor(0x75, 0x75, 0x75)},
                                   {"End", "END", QColor(0xB7, 0x1C, 0x1C)},
                                   {"Joined", "JOINED", QColor(0x1E, 0x88, 0xE5)}};
    // A state that matches no entry keeps the first style and so reads OPEN.
    const Style* style = &styles[0];
    for (const Style& candidate : styles)
        if (candidate.state == state)
            style = &candidate;
    QImage image = blank(128, 44);
    QPainter painter(&image);
    antialias(painter);
    gradient_box(painter, QRectF(0, 0, 128, 44), 22, style->color.lighter(125), style->color.darker(115),
                 style->color.darker(160), 2);
    painter.setPen(Qt::white);
    painter.setFont(ui_font(20));
    painter.drawText(QRectF(0, 0, 128, 44), Qt::AlignCenter, QString::fromLatin1(style->caption));
    return image;
}

QImage news_tabs(bool news_selected) {
    QImage image = blank(320, 64);
    QPainter painter(&image);
    antialias(painter);
    const QRectF left(0, 0, 160, 64), right(160, 0, 160, 64);
    const QColor on(0xFF, 0xB3, 0x00), off(0x37, 0x47, 0x4F);
    // The rectangle is pulled in at the top and sides but not at the bottom, so the tab stands on
    // the image's lower edge.
    gradient_box(painter, left.adjusted(2, 4, -2, 0), 14, (news_selected ? on : off).lighter(120),
                 news_selected ? on : off);
    gradient_box(painter, right.adjusted(2, 4, -2, 0), 14, (news_selected ? off : on).lighter(120),
                 news_selected ? off : on);
    // No words: the panel's translated captions lie over the tabs.
    return image;
}

} // namespace

void draw_emblems_and_flags(Output& output) {
    // The index doubles as the strength, so the order of hand_names sets colours and star counts.
    for (std::size_t i = 0; i < eval::hand_names.size(); ++i)
        output.save(hand_title(qs(eval::hand_names[i]), static_cast<int>(i)),
                    QStringLiteral("spritebundle/GameResult/") + qs(eval::hand_names[i]));
    for (int level = 1; level <= present::catalogue::level_emblem_count; ++level)
        output.save(emblem(level), QStringLiteral("spritebundle/Level/Emblem_") + QString::number(level));
    // Paired with language_flags by position: that list has to run English, Chinese, Korean and
    // hold no more than three entries.
    const QImage flags[] = {flag_english(), flag_chinese(), flag_korean()};
    for (std::size_t i = 0; i < present::catalogue::language_flags.size(); ++i)
        output.save(flags[i], QStringLiteral("spritebundle/") + qs(present::catalogue::language_flags[i]));
    for (std::string_view state : present::catalogue::tournament_states)
        output.save(state_badge(state), QStringLiteral("spritebundle/Tournament/") + qs(state));
    // The tab's own name decides which half is lit: one starting with "News" lights the left,
    // another the right.
    for (std::string_view tab : present::catalogue::news_tabs)
        output.save(news_tabs(tab.starts_with("News")), QStringLiteral("spritebundle/") + qs(tab));
}

} // namespace holdem::art
