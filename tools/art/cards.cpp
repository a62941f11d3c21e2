/*
 * Paints the playing cards and saves them under the names the client loads. Everything is laid out
 * in one 200 by 280 coordinate space, and render scales the painter to the wanted width, so small
 * and large cards share the same drawing code. draw_face builds a card from a blank, two corner
 * indices and a centre of pips, an ace or a court figure; draw_cards loops over designs, suits and
 * ranks. Suits are numbered as in suit_path, and ranks run from 2 to 14 with the ace at the top.
 */
#include "tools/art/parts.h"

#include <QLinearGradient>
#include <array>

// Both card designs, each at phone size and at the large size used by the card squeeze, plus the
// card back and blank face. "Original": red and black suits with classic pips. "Color": one colour
// per suit with a coloured index band, easier to tell apart at a glance.
namespace holdem::art {
namespace {

// The layout numbers further down (pip area, centre at 100, 140, court frame) assume this size, so
// changing it means moving them too.
constexpr int big_width = 200;
constexpr int big_height = 280;
// Indexed by suit number and used in file names, so the order has to match suit_path.
constexpr std::array<const char*, 4> suit_letters = {"S", "D", "H", "C"};

enum class Design { Original, Color };

QColor suit_color(Design design, int suit) {
    if (design == Design::Original)
        return suit == 1 || suit == 2 ? QColor(0xC6, 0x28, 0x28) : QColor(0x1C, 0x1C, 0x1C);
    switch (suit) {
    case 0:
        return QColor(0x21, 0x21, 0x21);
    case 1:
        return QColor(0x15, 0x65, 0xC0);
    case 2:
        return QColor(0xC6, 0x28, 0x28);
    default:
        return QColor(0x2E, 0x7D, 0x32);
    }
}

QString rank_text(int rank) {
    switch (rank) {
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    case 14:
        return QStringLiteral("A");
    default:
        return QString::number(rank);
    }
}

void card_blank(QPainter& painter) {
    painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 3));
    // The 3-wide border is centred 1.5 inside the edge, so its outer side meets the image edge
    // without being cut off.
    painter.setBrush(QColor(0xFD, 0xFD, 0xFA));
    painter.drawRoundedRect(QRectF(1.5, 1.5, big_width - 3, big_height - 3), 16, 16);
}

// Draws the top-left index alone; draw_face calls it again on a turned painter for the opposite
// corner.
void corner_index(QPainter& painter, Design design, int suit, int rank) {
    const QColor color = suit_color(design, suit);
    const QString text = rank_text(rank);
    if (design == Design::Color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(8, 8, 50, 86), 10, 10);
        painter.setPen(Qt::white);
        // Of the ranks drawn, 10 is the one with two characters and needs the smaller font to fit
        // the band.
        painter.setFont(ui_font(text.size() > 1 ? 34 : 42));
        painter.drawText(QRectF(8, 10, 50, 46), Qt::AlignCenter, text);
        draw_suit(painter, suit, QPointF(33, 74), 30, Qt::white);
        return;
    }
    painter.setPen(color);
    painter.setFont(ui_font(text.size() > 1 ? 34 : 40));
    painter.drawText(QRectF(4, 8, 54, 44), Qt::AlignCenter, text);
    draw_suit(painter, suit, QPointF(31, 72), 28, color);
}

// Pip positions on a 0..1 grid of the pip area, for ranks 2..10.
std::vector<QPointF> pip_layout(int rank) {
    // Nines and tens have four rows at 0, 1/3, 2/3 and 1. The ten's two middle pips sit at 1/6 and
    // 5/6, halfway between the outer rows.
    const qreal third = 1.0 / 3, sixth = 1.0 / 6;
    switch (rank) {
    case 2:
        return {{0.5, 0}, {0.5, 1}};
    case 3:
        return {{0.5, 0}, {0.5, 0.5}, {0.5, 1}};
    case 4:
        return {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    case 5:
        return {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}};
    case 6:
        return {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
    case 7:
        return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
    case 8:
        return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}};
    case 9:
        return {{0, 0},         {1, 0},         {0, third}, {1, third}, {0.5, 0.5},
                {0, 2 * third}, {1, 2 * third}, {0, 1},     {1, 1}};
    default:
        return {{0, 0},         {1, 0},         {0.5, sixth},     {0, third}, {1, third},
                {0, 2 * third}, {1, 2 * third}, {0.5, 5 * sixth}, {0, 1},     {1, 1}};
    }
}

void pips(QPainter& painter, Design design, int suit, int rank) {
    const QRectF area(72, 60, 56, 160);
    const QColor color = suit_color(design, suit);
    for (const QPointF& spot : pip_layout(rank)) {
        // Maps the grid onto the area: {0.5, 0.25} becomes (72 + 28, 60 + 40) = (100, 100).
        const QPointF centre(area.left() + spot.x() * area.width(), area.top() + spot.y() * area.height());
        painter.save();
        painter.translate(centre);
        // Pips below the middle stand on their heads, so the card reads from both ends; those
        // exactly at 0.5 stay upright. The move to the pip's centre comes first so that it turns
        // in place.
        if (spot.y() > 0.5)
            painter.rotate(180);
        // On a ten the middle pips are only 160 / 6, about 27 units, from the rows next to them,
        // hence the smaller size for 9 and 10.
        draw_suit(painter, suit, QPointF(0, 0), rank >= 9 ? 34 : 38, color);
        painter.restore();
    }
}

void ace(QPainter& painter, Design design, int suit) {
    const QColor color = suit_color(design, suit);
    // The ace of spades gets a ring of radius 66, and its suit shrinks from 112 to 100 to leave
    // room inside.
    if (suit == 0) {
        painter.setPen(QPen(color, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(100, 140), 66, 66);
    }
    draw_suit(painter, suit, QPointF(100, 140), suit == 0 ? 100 : 112, color);
}

QPainterPath crown(qreal left, qreal top, qreal width, qreal height, int points) {
    QPainterPath path;
    path.moveTo(left, top + height);
    path.lineTo(left, top + height * 0.35);
    // Spreads the tips over the full width, so points has to be at least 2. The king's crown, 52
    // wide with 5 points, has a tip every 13 units; the valleys between lie 55% of the way down.
    const qreal step = width / (points - 1);
    for (int i = 0; i < points; ++i) {
        const qreal x = left + i * step;
        path.lineTo(x, top);
        if (i + 1 < points)
            path.lineTo(x + step / 2, top + height * 0.55);
    }
    path.lineTo(left + width, top + height);
    path.closeSubpath();
    return path;
}

void court(QPainter& painter, Design design, int suit, int rank) {
    const QColor color = suit_color(design, suit);
    const QRectF frame(62, 36, 76, 208);
    QColor wash = color;
    // 46 of 255 is about 18% opacity, so the suit colour only tints the cream panel below it.
    wash.setAlpha(46);
    painter.setPen(QPen(color, 3));
    painter.setBrush(QColor(0xFF, 0xF8, 0xE6));
    painter.drawRoundedRect(frame, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 6, 6);

    const QColor gold(0xE8, 0xB0, 0x20);
    painter.setPen(QPen(gold.darker(150), 2));
    painter.setBrush(gold);
    if (rank == 13) {
        painter.drawPath(crown(74, 52, 52, 34, 5));
    } else if (rank == 12) {
        painter.drawPath(crown(78, 58, 44, 28, 3));
        // The crown is gold; switching the brush gives the queen's jewel the suit colour, while
        // the dark gold pen stays.
        painter.setBrush(color);
        painter.drawEllipse(QPointF(100, 78), 4, 4);
    } else {
        // The jack's cap is the upper half of an ellipse whose flat side lies at y = 76. The brim,
        // from 74 to 80, is drawn second and covers that side; a slanted line makes the feather.
        painter.drawChord(QRectF(76, 54, 48, 44), 0, 180 * 16);
        painter.drawRect(QRectF(72, 74, 56, 6));
        painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(114, 62), QPointF(128, 44));
    }
    painter.setPen(color.darker(110));
    painter.setFont(ui_font(70));
    painter.drawText(QRectF(62, 92, 76, 90), Qt::AlignCenter, rank_text(rank));
    draw_suit(painter, suit, QPointF(100, 210), 34, color);
}

void draw_face(QPainter& painter, Design design, int suit, int rank) {
    card_blank(painter);
    corner_index(painter, design, suit, rank);
    painter.save();
    // Together these map (x, y) to (200 - x, 280 - y), so the index appears upside down in the
    // lower right. The state is restored so that the centre is drawn upright.
    painter.translate(big_width, big_height);
    painter.rotate(180);
    corner_index(painter, design, suit, rank);
    painter.restore();
    // The ace has to be tested first, since 14 is also above 10 and would otherwise be drawn as a
    // court card.
    if (rank == 14)
        ace(painter, design, suit);
    else if (rank > 10)
        court(painter, design, suit, rank);
    else
        pips(painter, design, suit, rank);
}

void draw_back(QPainter& painter, Design design) {
    const QColor base = design == Design::Original ? QColor(0xA3, 0x1D, 0x24) : QColor(0x1A, 0x3C, 0x7A);
    painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 3));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 1.5, big_width - 3, big_height - 3), 16, 16);
    const QRectF inner(14, 14, big_width - 28, big_height - 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(base);
    painter.drawRoundedRect(inner, 10, 10);
    painter.save();
    // The lattice lines run across the whole card; the clip keeps them 6 units inside the coloured
    // panel.
    painter.setClipRect(inner.adjusted(6, 6, -6, -6));
    painter.setPen(QPen(base.lighter(150), 3));
    // Each pass draws two 45-degree lines in opposite directions. Starting far left of the card
    // lets the slanted lines reach its lower left corner too.
    for (int offset = -300; offset < 300; offset += 18) {
        painter.drawLine(QPointF(offset, 0), QPointF(offset + big_height, big_height));
        painter.drawLine(QPointF(offset + big_height, 0), QPointF(offset, big_height));
    }
    painter.restore();
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(base);
    painter.drawEllipse(QPointF(100, 140), 40, 40);
    draw_suit(painter, 0, QPointF(100, 140), 44, Qt::white);
}

void draw_plain(QPainter& painter) {
    card_blank(painter);
}

template <typename Draw>
QImage render(int width, Draw draw) {
    // A width of 100 gives a scale of 0.5 and a 100 by 140 image; at 200 the drawing is unscaled.
    // Draw can be a lambda or a plain function taking the painter.
    const qreal scale = static_cast<qreal>(width) / big_width;
    QImage image = blank(width, qRound(big_height * scale));
    QPainter painter(&image);
    antialias(painter);
    painter.scale(scale, scale);
    draw(painter);
    return image;
}

constexpr int small_width = 100;

} // namespace

void draw_cards(Output& output) {
    // Each design gives 52 faces, a back and a blank at two sizes, 108 files. The Original design
    // adds 54 small copies under Materialbundle, 270 in all.
    for (Design design : {Design::Original, Design::Color}) {
        const QString folder = design == Design::Original
                                   ? QStringLiteral("spritebundle/Card_Option/Original/")
                                   : QStringLiteral("spritebundle/Card_Option/Color/");
        for (int suit = 0; suit < 4; ++suit) {
            for (int rank = 2; rank <= 14; ++rank) {
                // File names carry the number, not the letter on the card: the ace of spades is
                // S14 and the jack of hearts H11.
                const QString name = QLatin1String(suit_letters[suit]) + QString::number(rank);
                // Captures the loop variables by reference, which holds because render calls it at
                // once, within the same pass.
                auto face = [&](QPainter& painter) { draw_face(painter, design, suit, rank); };
                output.save(render(small_width, face), folder + name);
                output.save(render(big_width, face), folder + QStringLiteral("BIG/") + name);
                if (design == Design::Original)
                    output.save(render(small_width, face), QStringLiteral("Materialbundle/") + name);
            }
        }
        auto back = [&](QPainter& painter) { draw_back(painter, design); };
        output.save(render(small_width, back), folder + QStringLiteral("CardBack"));
        output.save(render(big_width, back), folder + QStringLiteral("BIG/CardBack"));
        output.save(render(small_width, draw_plain), folder + QStringLiteral("CardWhite"));
        output.save(render(big_width, draw_plain), folder + QStringLiteral("BIG/CardWhite"));
        if (design == Design::Original) {
            output.save(render(small_width, back), QStringLiteral("Materialbundle/CardBack"));
            output.save(render(small_width, draw_plain), QStringLiteral("Materialbundle/CardWhite"));
        }
    }
}

} // namespace holdem::art
