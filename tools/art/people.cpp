/*
 * Paints people in code on 200 by 200 canvases and saves them under names taken from the character
 * enum or built from a dealer number. A Look row holds the colours and options of one person, and
 * the part painters read it while working in fixed canvas coordinates. Parts go on from back to
 * front, so the order of the calls decides what covers what. The lobby and table pictures of a
 * character share the same row and the same figure, and differ in what surrounds it; dealers have
 * their own rows and an extra layer of clothing.
 */
#include "client/core/session/enums.h"
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QLinearGradient>
#include <QRadialGradient>

// Character portraits (lobby card and table seat) and the three table dealers. Everyone is drawn
// from the same parts so the cast looks like one set; characters above number 6 are women,
// matching the voice they speak with.
namespace holdem::art {
namespace {

// A new style needs a case in hair_front(), which has no default and would otherwise draw an empty
// path. hair_back() needs one too if the style shows behind the head.
enum class Hair { Short, Spiky, SidePart, Curly, Long, Ponytail, Bob, Bun };

// Rows are filled by position, so the field order matters. The flags come last and default to
// false, which lets a row stop at the last one it sets: a bearded man has to spell out false,
// false, true.
struct Look {
    QColor skin;
    QColor hair;
    Hair style;
    QColor shirt;
    QColor backdrop;
    bool female = false;
    bool glasses = false;
    bool beard = false;
};

// Kept above the tables that copy them, because objects in one file are initialised from top to
// bottom.
const QColor skin_light(0xF6, 0xD3, 0xB8), skin_warm(0xE8, 0xB8, 0x92), skin_tan(0xC6, 0x8C, 0x5E),
    skin_deep(0x8D, 0x5A, 0x3B);

// Looks by character number (Character_Name order).
const Look looks[12] = {
    {skin_light, QColor(0x4E, 0x34, 0x2E), Hair::Short, QColor(0x1E, 0x88, 0xE5), QColor(0x90, 0xCA, 0xF9)},
    {skin_warm, QColor(0x21, 0x21, 0x21), Hair::Spiky, QColor(0xE5, 0x39, 0x35), QColor(0xEF, 0x9A, 0x9A)},
    {skin_light, QColor(0xC7, 0x9A, 0x4A), Hair::SidePart, QColor(0x37, 0x47, 0x4F), QColor(0xB0, 0xBE, 0xC5),
     false, true},
    {skin_tan, QColor(0x3E, 0x27, 0x23), Hair::Curly, QColor(0x43, 0xA0, 0x47), QColor(0xA5, 0xD6, 0xA7)},
    {skin_deep, QColor(0x1B, 0x1B, 0x1B), Hair::Short, QColor(0xFB, 0x8C, 0x00), QColor(0xFF, 0xCC, 0x80)},
    {skin_warm, QColor(0x5D, 0x40, 0x37), Hair::SidePart, QColor(0x5E, 0x35, 0xB1), QColor(0xB3, 0x9D, 0xDB),
     false, false, true},
    {skin_tan, QColor(0x26, 0x1A, 0x14), Hair::Spiky, QColor(0x00, 0x89, 0x7B), QColor(0x80, 0xCB, 0xC4)},
    {skin_light, QColor(0xA1, 0x4B, 0x2A), Hair::Long, QColor(0x8E, 0x24, 0xAA), QColor(0xCE, 0x93, 0xD8),
     true},
    {skin_warm, QColor(0xE0, 0xB8, 0x5A), Hair::Ponytail, QColor(0xEC, 0x40, 0x7A), QColor(0xF8, 0xBB, 0xD0),
     true},
    {skin_light, QColor(0x2B, 0x1D, 0x16), Hair::Bob, QColor(0x39, 0x49, 0xAB), QColor(0x9F, 0xA8, 0xDA),
     true},
    {skin_deep, QColor(0x18, 0x10, 0x0C), Hair::Curly, QColor(0xF9, 0xA8, 0x25), QColor(0xFF, 0xE0, 0x82),
     true},
    {skin_tan, QColor(0x6D, 0x2B, 0x1E), Hair::Bun, QColor(0xD3, 0x2F, 0x2F), QColor(0xFF, 0xAB, 0x91), true,
     true},
};

// Paints the hair that hangs behind the neck and shoulders, so it has to run before body() and
// face(). Short, Spiky and SidePart have nothing there and fall to the default.
void hair_back(QPainter& painter, const Look& look) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.hair);
    switch (look.style) {
    case Hair::Long:
        painter.drawRoundedRect(QRectF(48, 44, 104, 136), 40, 40);
        break;
    case Hair::Bob:
        painter.drawRoundedRect(QRectF(50, 42, 100, 96), 36, 36);
        break;
    case Hair::Curly:
        // Curly men get no back hair. For women, seven overlapping ellipses run from x 56 to x
        // 143, with the odd ones 6 units higher so that the lower edge looks uneven.
        if (look.female)
            for (int i = 0; i < 7; ++i)
                painter.drawEllipse(QPointF(56 + i * 14.5, 128 - (i % 2) * 6), 16, 22);
        break;
    case Hair::Ponytail:
        painter.drawEllipse(QRectF(132, 60, 34, 70));
        break;
    case Hair::Bun:
        painter.drawEllipse(QPointF(100, 34), 22, 20);
        break;
    default:
        break;
    }
}

// Builds the hair over the forehead as one path and fills it once at the end. It runs after face()
// because it has to cover the top of the head.
void hair_front(QPainter& painter, const Look& look) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.hair);
    QPainterPath cap;
    switch (look.style) {
    case Hair::Short:
        cap.moveTo(56, 92);
        cap.cubicTo(52, 16, 148, 16, 144, 92);
        cap.cubicTo(136, 62, 110, 58, 100, 62);
        cap.cubicTo(86, 58, 64, 62, 56, 92);
        break;
    case Hair::Spiky:
        cap.moveTo(56, 92);
        cap.lineTo(54, 60);
        // Six spikes, 16 units apart: tips at x 62 to 142, alternating between y 30 and y 38, each
        // followed by a valley at y 50, 8 units to the right.
        for (int i = 0; i < 6; ++i) {
            cap.lineTo(62 + i * 16, 30 + (i % 2) * 8);
            cap.lineTo(70 + i * 16, 50);
        }
        cap.lineTo(146, 60);
        cap.lineTo(144, 92);
        cap.cubicTo(134, 64, 66, 64, 56, 92);
        break;
    case Hair::SidePart:
        cap.moveTo(56, 96);
        cap.cubicTo(50, 14, 150, 12, 144, 96);
        cap.cubicTo(138, 70, 118, 60, 84, 66);
        cap.cubicTo(70, 70, 60, 80, 56, 96);
        break;
    case Hair::Curly:
        // The middle curls, i from 2 to 4, are raised by 8 to follow the crown. For example, i = 3
        // lands at y 56 + 6 - 8 = 54, while i = 1 stays at y 62.
        for (int i = 0; i < 7; ++i)
            cap.addEllipse(QPointF(58 + i * 14, 56 + (i % 2) * 6 - (i > 1 && i < 5 ? 8 : 0)), 15, 15);
        break;
    // These four styles share one fringe; what tells them apart is the shape drawn by hair_back().
    case Hair::Long:
    case Hair::Bob:
    case Hair::Ponytail:
    case Hair::Bun:
        cap.moveTo(54, 100);
        cap.cubicTo(48, 14, 152, 14, 146, 100);
        cap.cubicTo(140, 74, 126, 66, 112, 64);
        cap.cubicTo(100, 76, 76, 80, 60, 84);
        cap.lineTo(54, 100);
        break;
    }
    // The curls are 14 units apart with a radius of 15, so they overlap. The default odd-even rule
    // would leave holes in the overlaps, while the winding rule fills them.
    cap.setFillRule(Qt::WindingFill);
    painter.drawPath(cap);
}

// Layers the features from the skin outwards. The ears are centred on the head's left and right
// edges, x 58 and x 142, and the head is drawn after them to hide their inner halves.
void face(QPainter& painter, const Look& look) {
    // Ears and head.
    painter.setPen(QPen(look.skin.darker(130), 1.5));
    painter.setBrush(look.skin);
    painter.drawEllipse(QPointF(58, 98), 8, 12);
    painter.drawEllipse(QPointF(142, 98), 8, 12);
    painter.drawEllipse(QPointF(100, 94), 42, 50);
    // The beard goes on before the mouth, which would otherwise disappear under it.
    if (look.beard) {
        QPainterPath beard;
        beard.moveTo(60, 100);
        beard.cubicTo(62, 150, 138, 150, 140, 100);
        beard.cubicTo(130, 124, 70, 124, 60, 100);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.hair);
        painter.drawPath(beard);
    }
    // Eyes and brows.
    const QColor ink(0x2B, 0x1F, 0x1A);
    // Both eyes use the same offsets from their centre x, so the highlight sits to the right in
    // both and the gaze matches.
    for (qreal x : {84.0, 116.0}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, 96), 8, 7);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(x, 97), 4.5, 5);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x + 1.5, 95), 1.5, 1.5);
        painter.setPen(QPen(look.hair.darker(110), look.female ? 2.5 : 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x - 9, 84), QPointF(x + 8, 82));
        if (look.female) {
            painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            // The lash has to point away from the nose, so its sign depends on the side: from x 76
            // to 73 on the left eye, from x 124 to 127 on the right.
            painter.drawLine(QPointF(x + (x < 100 ? -8 : 8), 93), QPointF(x + (x < 100 ? -11 : 11), 90));
        }
    }
    if (look.glasses) {
        painter.setPen(QPen(QColor(0x21, 0x21, 0x21), 2.5));
        painter.setBrush(Qt::NoBrush);
        // The lenses are centred on the eye positions 84 and 116, so moving the eyes means moving
        // these as well. The bridge fills the gap from x 97 to x 103.
        painter.drawRoundedRect(QRectF(71, 86, 26, 20), 6, 6);
        painter.drawRoundedRect(QRectF(103, 86, 26, 20), 6, 6);
        painter.drawLine(QPointF(97, 94), QPointF(103, 94));
    }
    // Nose, cheeks, mouth.
    painter.setPen(QPen(look.skin.darker(140), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(100, 102), QPointF(97, 114));
    if (look.female) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF4, 0x8F, 0xB1, 90));
        painter.drawEllipse(QPointF(76, 114), 8, 5);
        painter.drawEllipse(QPointF(124, 114), 8, 5);
    }
    painter.setPen(QPen(look.female ? QColor(0xC2, 0x18, 0x5B) : QColor(0x8D, 0x3B, 0x2F), 3, Qt::SolidLine,
                        Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 200 and sweeping 140 degrees follows the lower edge to 340, which gives a smile.
    painter.drawArc(QRectF(86, 112, 28, 16), 200 * 16, 140 * 16);
}

// Takes the two colours instead of a Look. The neck goes down first, the torso covers its lower
// end, and a triangle of skin then opens the collar.
void body(QPainter& painter, const QColor& shirt, const QColor& skin) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(skin);
    painter.drawRect(QRectF(88, 130, 24, 26));
    QPainterPath torso;
    torso.moveTo(24, 200);
    torso.cubicTo(28, 160, 60, 150, 88, 148);
    torso.lineTo(112, 148);
    torso.cubicTo(140, 150, 172, 160, 176, 200);
    torso.closeSubpath();
    // The gradient spans y 148 to y 200, the same height as the torso, so the cloth shades from
    // shoulder to canvas edge.
    QLinearGradient cloth(0, 148, 0, 200);
    cloth.setColorAt(0, shirt.lighter(115));
    cloth.setColorAt(1, shirt.darker(115));
    painter.setBrush(cloth);
    painter.drawPath(torso);
    // Collar.
    painter.setBrush(skin);
    QPainterPath neck;
    neck.moveTo(88, 148);
    neck.lineTo(100, 166);
    neck.lineTo(112, 148);
    neck.closeSubpath();
    painter.drawPath(neck);
}

// Back hair lies under everything, the chin overlaps the neck, and the front hair covers the
// forehead. Changing this order would hide or expose the wrong parts.
void person(QPainter& painter, const Look& look) {
    hair_back(painter, look);
    body(painter, look.shirt, look.skin);
    face(painter, look);
    hair_front(painter, look);
}

// Lobby portrait: the person on a rounded coloured tile.
QImage lobby_portrait(const Look& look) {
    QImage image = blank(200, 200);
    QPainter painter(&image);
    antialias(painter);
    // Centred above the middle of the tile so that the brightest part lies behind the head.
    QRadialGradient glow(QPointF(100, 70), 150);
    glow.setColorAt(0, look.backdrop.lighter(120));
    glow.setColorAt(1, look.backdrop.darker(115));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(QRectF(0, 0, 200, 200), 24, 24);
    painter.setClipRect(QRectF(0, 0, 200, 200));
    person(painter, look);
    return image;
}

// Table portrait: the person alone, in a ring that reads over the felt.
QImage table_portrait(const Look& look) {
    QImage image = blank(200, 200);
    QPainter painter(&image);
    antialias(painter);
    QPainterPath ring;
    ring.addEllipse(QPointF(100, 100), 98, 98);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.backdrop);
    painter.drawPath(ring);
    // Keeps the shoulders inside the disc, since the torso reaches the bottom corners of the
    // canvas.
    painter.setClipPath(ring);
    person(painter, look);
    // The rim is stroked without the clip. With radius 96 and a pen 4 wide it covers 94 to 98, so
    // its outer edge meets the edge of the disc.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0xFF, 0xD5, 0x4F), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(100, 100), 96, 96);
    return image;
}

// Dealers wear a white shirt, a dark waistcoat and a red bow tie.
QImage dealer(int number) {
    // The backdrop is left transparent because nothing in this function reads it.
    const Look looks_of_dealers[] = {
        {skin_warm, QColor(0x21, 0x21, 0x21), Hair::SidePart, Qt::white, QColor(0, 0, 0, 0)},
        {skin_light, QColor(0x5D, 0x40, 0x37), Hair::Bun, Qt::white, QColor(0, 0, 0, 0), true},
        {skin_tan, QColor(0xBD, 0xBD, 0xBD), Hair::Short, Qt::white, QColor(0, 0, 0, 0), false, true},
    };
    // Numbers start at 1, so dealer 1 uses row 0. There are three rows, and a number outside 1 to
    // 3 would read past the table.
    const Look& look = looks_of_dealers[number - 1];
    QImage image = blank(200, 200);
    QPainter painter(&image);
    antialias(painter);
    // The steps of person() are spelled out here because the waistcoat and bow tie have to go on
    // between the body and the face.
    hair_back(painter, look);
    body(painter, look.shirt, look.skin);
    // Waistcoat over the shirt.
    QPainterPath vest;
    vest.moveTo(36, 200);
    vest.cubicTo(40, 168, 62, 156, 84, 152);
    // Dipping to (100, 200) between the two lapels leaves a wedge of white shirt showing.
    vest.lineTo(100, 200);
    vest.lineTo(116, 152);
    vest.cubicTo(138, 156, 160, 168, 164, 200);
    vest.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x26, 0x32, 0x38));
    painter.drawPath(vest);
    painter.setBrush(QColor(0xC6, 0x28, 0x28));
    QPainterPath bow;
    // Two triangles meet at (100, 160), and the small circle drawn there afterwards forms the
    // knot.
    bow.moveTo(100, 160);
    bow.lineTo(84, 150);
    bow.lineTo(84, 170);
    bow.closeSubpath();
    bow.moveTo(100, 160);
    bow.lineTo(116, 150);
    bow.lineTo(116, 170);
    bow.closeSubpath();
    painter.drawPath(bow);
    painter.drawEllipse(QPointF(100, 160), 4, 4);
    face(painter, look);
    hair_front(painter, look);
    return image;
}

} // namespace

void draw_people(Output& output) {
    for (const auto& [character, name] : core::enum_entries(core::Character_Name{})) {
        // The enum value is used directly as the row number, so values must stay within 0 to 11
        // and new characters need a row of their own.
        const Look& look = looks[static_cast<int>(character)];
        output.save(lobby_portrait(look), QStringLiteral("spritebundle/Character_2D/") + qs(name));
        output.save(table_portrait(look), QStringLiteral("spritebundle/GamePlaying/") + qs(name));
    }
    // The catalogue sets how many dealers are drawn; raising its count also calls for another row
    // in dealer().
    for (int number = 1; number <= present::catalogue::dealer_figure_count; ++number)
        output.save(dealer(number),
                    QStringLiteral("spritebundle/GamePlaying/InGameDealer") + QString::number(number));
}

} // namespace holdem::art
