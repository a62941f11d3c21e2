/*
 * Paints the table screens' pictures from a registry that maps a catalogue name to a canvas size
 * and a drawing function. draw_table() walks the catalogue, looks up each name, runs the function
 * on a fresh image of that size and saves the result; a name without an entry is reported as
 * missing. Larger or repeated designs have their own functions, some of which return a ready
 * Sprite with its colours captured, and the rest are written inline in the registry. Soft light is
 * built up from translucent strokes or from gradients that fade out.
 */
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <functional>
#include <map>

// The table screens' pictures: the room and the felt of each layout, the seat parts, the turn
// marks, the badges, the action buttons and the effects.
namespace holdem::art {
namespace {

// width and height are the canvas size in pixels, and draw receives that canvas as a rectangle
// starting at 0, 0. Several drawing functions use fixed coordinates, so changing a size in the
// registry may also mean changing its code.
struct Sprite {
    int width;
    int height;
    std::function<void(QPainter&, const QRectF&)> draw;
};

// The inline drawing functions use these without capturing them, which works because they live at
// namespace scope.
const QColor gold(0xFF, 0xC8, 0x3D);
const QColor gold_dark(0x9A, 0x6B, 0x12);

// A dark room with a warm light over the table and a faint carpet of suits.
void room(QPainter& p, const QRectF& r) {
    // For 960 by 540 the radius is 672 and the corners lie about 551 away, so they end up between
    // the last two colours, short of the darkest one.
    QRadialGradient light(r.center(), qMax(r.width(), r.height()) * 0.7);
    light.setColorAt(0, QColor(0x3A, 0x24, 0x1C));
    light.setColorAt(0.55, QColor(0x1E, 0x12, 0x10));
    light.setColorAt(1, QColor(0x08, 0x05, 0x06));
    p.fillRect(r, light);
    // The shorter side is 540 in both layouts, so the carpet has the same 60 pixel step in each.
    // Odd rows shift by half a step, and the loops run past the far edges to leave no bare strip.
    const qreal step = qMin(r.width(), r.height()) / 9;
    for (int row = 0; row * step < r.height() + step; ++row)
        for (int col = 0; col * step < r.width() + step; ++col)
            draw_suit(p, (row + col) % 4, QPointF(col * step + (row % 2) * step / 2, row * step), step / 3,
                      QColor(255, 220, 180, 10));
}

// An oval table: padded leather rail with a gold trim, felt lit from above, a betting line.
void felt(QPainter& p, const QRectF& r) {
    // Measurements derive from the shorter side, so both orientations keep the same proportions.
    // At 1600 by 800 the rail is 60 and the radius 400.
    const qreal small = qMin(r.width(), r.height());
    const qreal rail = small * 0.075;
    const qreal radius = small / 2;
    // Shadow under the table.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(r.adjusted(2, 8, -2, 0), radius, radius);
    // Stops 8 short of the bottom while the shadow reaches it, which leaves a strip of shadow
    // showing below the table.
    const QRectF outer = r.adjusted(4, 2, -4, -8);
    QLinearGradient leather(outer.topLeft(), outer.bottomLeft());
    leather.setColorAt(0, QColor(0x5A, 0x33, 0x22));
    leather.setColorAt(0.5, QColor(0x3B, 0x1F, 0x14));
    leather.setColorAt(1, QColor(0x24, 0x12, 0x0B));
    p.setBrush(leather);
    p.setPen(QPen(QColor(0x14, 0x0A, 0x06), 3));
    p.drawRoundedRect(outer, radius, radius);
    // The rail's highlight.
    p.setBrush(Qt::NoBrush);
    // With a rail of 60 the stroke is 15 wide and centred 18 in from the edge, so it covers 10.5
    // to 25.5 and stays on the leather.
    p.setPen(QPen(QColor(255, 220, 180, 45), rail * 0.25));
    const QRectF shine = outer.adjusted(rail * 0.3, rail * 0.3, -rail * 0.3, -rail * 0.3);
    p.drawRoundedRect(shine, radius - rail * 0.3, radius - rail * 0.3);
    const QRectF cloth = outer.adjusted(rail, rail, -rail, -rail);
    const qreal cloth_radius = radius - rail;
    p.setPen(QPen(gold_dark, 4));
    p.setBrush(Qt::NoBrush);
    // Drawn 3 outside the cloth with a pen 4 wide, so the trim covers 1 to 5 beyond the cloth's
    // edge and is not hidden when the cloth is painted next.
    p.drawRoundedRect(cloth.adjusted(-3, -3, 3, 3), cloth_radius + 3, cloth_radius + 3);
    QRadialGradient lamp(cloth.center(), qMax(cloth.width(), cloth.height()) * 0.62);
    lamp.setColorAt(0, QColor(0x2E, 0xA0, 0x5E));
    lamp.setColorAt(0.6, QColor(0x17, 0x7A, 0x43));
    lamp.setColorAt(1, QColor(0x0B, 0x4A, 0x29));
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawRoundedRect(cloth, cloth_radius, cloth_radius);
    // The betting line.
    const qreal inset = small * 0.09;
    p.setPen(QPen(QColor(255, 255, 255, 50), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cloth.adjusted(inset, inset, -inset, -inset), cloth_radius - inset,
                      cloth_radius - inset);
    // A faint emblem under the board.
    const QPointF centre = cloth.center();
    const qreal suit = small * 0.05;
    // Subtracting 1.5 centres the four suits. On the 1600 by 800 felt they sit at -90, -30, 30 and
    // 90 from the middle, 160 below it.
    for (int i = 0; i < 4; ++i)
        draw_suit(p, i, centre + QPointF((i - 1.5) * suit * 1.5, small * 0.2), suit,
                  QColor(255, 255, 255, 26));
}

// A rounded square frame around a portrait.
void frame(QPainter& p, const QRectF& r, const QColor& color, qreal width, const QColor& glow) {
    // A fully transparent glow colour means no glow, which is how the idle turn frame is made.
    if (glow.alpha() > 0) {
        // Wide, faint strokes go first and narrower, stronger ones on top. For the active frame,
        // alpha 200 and width 7, this gives alphas 40, 50, 66 and 100 on widths 27, 22, 17 and 12.
        // The widest reaches 13.5 outwards, within the margin of 18.
        for (int i = 4; i >= 1; --i) {
            QColor layer = glow;
            layer.setAlpha(glow.alpha() / (i + 1));
            p.setPen(QPen(layer, width + i * 5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(18, 18, -18, -18), 24, 24);
        }
    }
    QLinearGradient metal(r.topLeft(), r.bottomLeft());
    metal.setColorAt(0, color.lighter(140));
    metal.setColorAt(1, color.darker(130));
    // A pen made from a gradient brush shades the outline itself from top to bottom.
    p.setPen(QPen(QBrush(metal), width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(18, 18, -18, -18), 24, 24);
}

// Returns a blank button face, with no lettering in the picture. The colours are captured by value
// because the drawing function runs long after the parameters are gone.
Sprite action_button(QColor color, QColor text_shadow) {
    return {240, 96, [=](QPainter& p, const QRectF& r) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 90));
                p.drawRoundedRect(r.adjusted(4, 8, -4, 0), 26, 26);
                gradient_box(p, r.adjusted(3, 2, -3, -8), 24, color.lighter(130), color.darker(125),
                             text_shadow, 3);
                p.setBrush(QColor(255, 255, 255, 60));
                // A pale sheen over the upper third, about 33 of the 96 pixels in height, makes
                // the button look raised.
                p.drawRoundedRect(QRectF(14, 8, r.width() - 28, r.height() * 0.34), 16, 16);
            }};
}

// Both states share the panel and the box position, so switching between the two pictures does not
// shift anything on screen.
Sprite pre_action(bool on) {
    return {280, 64, [on](QPainter& p, const QRectF& r) {
                gradient_box(p, r.adjusted(1, 1, -1, -1), 18, QColor(0x1C, 0x26, 0x2C, 230),
                             QColor(0x0C, 0x12, 0x16, 230), QColor(0x78, 0x90, 0x9C), 2);
                const QRectF box(14, 14, 36, 36);
                p.setPen(QPen(on ? gold : QColor(0xB0, 0xBE, 0xC5), 3));
                p.setBrush(on ? QColor(0x43, 0xA0, 0x47) : QColor(0, 0, 0, 80));
                p.drawRoundedRect(box, 7, 7);
                // The off state ends here, before the tick, whose points all lie inside the box
                // that spans 14 to 50.
                if (!on)
                    return;
                p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(QPolygonF({QPointF(22, 32), QPointF(29, 40), QPointF(43, 22)}));
            }};
}

// Makes a round light: even out to 55 percent of the radius, about 70 of 128 pixels, then fading
// to nothing at the rim. strength is the opacity of the even part, from 0 to 1.
Sprite glow(QColor color, qreal strength) {
    return {256, 256, [=](QPainter& p, const QRectF& r) {
                QRadialGradient g(r.center(), r.width() / 2);
                QColor inner = color;
                inner.setAlphaF(strength);
                // Keeps the same hue at zero alpha, so the light fades out without changing
                // colour.
                QColor outer = color;
                outer.setAlpha(0);
                g.setColorAt(0, inner);
                g.setColorAt(0.55, inner);
                g.setColorAt(1, outer);
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawEllipse(r);
            }};
}

// A soft frame of light around a card.
Sprite card_glow(int width, int height, QColor color, qreal line) {
    return {width, height, [=](QPainter& p, const QRectF& r) {
                // Alphas rise through 28, 33, 40, 50, 66 and 100 as the strokes narrow. The widest
                // is line + 18, which for a line of 5 reaches 11.5 outwards and so fits the margin
                // of 12. A thicker line would be cut off at the canvas edge.
                for (int i = 6; i >= 1; --i) {
                    QColor layer = color;
                    layer.setAlpha(200 / (i + 1));
                    p.setPen(QPen(layer, line + i * 3));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(r.adjusted(12, 12, -12, -12), 10, 10);
                }
                // The solid line goes on last so that the glow does not dim it. It relies on the
                // loop having left the brush empty; a filled brush would paint over the middle.
                p.setPen(QPen(color.lighter(150), line));
                p.drawRoundedRect(r.adjusted(12, 12, -12, -12), 10, 10);
            }};
}

// The map is built on the first call and kept for the rest of the run, so references into it stay
// valid. Its keys are views of string literals, which also last that long; a key made from a
// temporary string would not.
const std::map<std::string_view, Sprite>& sprites() {
    static const std::map<std::string_view, Sprite> table = {
        {"Table/Room_H", {960, 540, room}},
        {"Table/Room_V", {540, 960, room}},
        {"Table/Felt_H", {1600, 800, felt}},
        {"Table/Felt_V", {840, 1440, felt}},
        {"Table/SeatPlate",
         {256, 80,
          [](QPainter& p, const QRectF& r) {
              gradient_box(p, r.adjusted(2, 2, -2, -2), 20, QColor(0x26, 0x2E, 0x33, 240),
                           QColor(0x0B, 0x0F, 0x12, 240), gold_dark, 3);
              // Divides the plate into two equal rows.
              p.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
              p.drawLine(QPointF(24, r.height() / 2), QPointF(r.width() - 24, r.height() / 2));
          }}},
        {"Table/TurnFrame_0",
         {160, 160,
          [](QPainter& p, const QRectF& r) { frame(p, r, QColor(0x8A, 0x97, 0x9E), 6, Qt::transparent); }}},
        {"Table/TurnFrame_1",
         {160, 160,
          [](QPainter& p, const QRectF& r) { frame(p, r, gold, 7, QColor(0xFF, 0xD5, 0x4F, 200)); }}},
        {"Table/TimerRing",
         {160, 160,
          [](QPainter& p, const QRectF& r) {
              QLinearGradient g(r.topLeft(), r.bottomRight());
              g.setColorAt(0, QColor(0x76, 0xFF, 0x03));
              g.setColorAt(1, QColor(0x00, 0xC8, 0x53));
              p.setPen(QPen(QBrush(g), 10));
              p.setBrush(Qt::NoBrush);
              // A pen 10 wide, centred 14 in, covers 9 to 19 from the edge, so the ring lies
              // slightly outside the turn frame's line at 18.
              p.drawRoundedRect(r.adjusted(14, 14, -14, -14), 26, 26);
          }}},
        {"Table/TurnGlow", glow(QColor(0xFF, 0xD5, 0x4F), 0.55)},
        {"Table/TurnArrow",
         {64, 48,
          [](QPainter& p, const QRectF&) {
              // A triangle pointing down, laid out by hand for the 64 by 48 canvas. The gradient
              // below uses the same y range, 6 to 44.
              QPainterPath arrow;
              arrow.moveTo(6, 6);
              arrow.lineTo(58, 6);
              arrow.lineTo(32, 44);
              arrow.closeSubpath();
              QLinearGradient g(0, 6, 0, 44);
              g.setColorAt(0, QColor(0xFF, 0xF1, 0x76));
              g.setColorAt(1, QColor(0xFF, 0xA0, 0x00));
              p.setPen(QPen(QColor(0x5D, 0x34, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
              p.setBrush(g);
              p.drawPath(arrow);
          }}},
        {"Table/EmptySeat",
         {160, 160,
          [](QPainter& p, const QRectF& r) {
              p.setPen(QPen(QColor(255, 255, 255, 110), 4, Qt::DashLine));
              p.setBrush(QColor(0, 0, 0, 110));
              // Uses the same inset and corner radius as frame(), so an empty seat has the same
              // outline as an occupied one.
              p.drawRoundedRect(r.adjusted(18, 18, -18, -18), 24, 24);
              // A chair seen from the front.
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(255, 255, 255, 70));
              // From top to bottom: the back, the seat, then two legs that start at y 104, where
              // the seat ends.
              p.drawRoundedRect(QRectF(56, 46, 48, 40), 10, 10);
              p.drawRoundedRect(QRectF(48, 88, 64, 16), 6, 6);
              p.drawRect(QRectF(54, 104, 6, 16));
              p.drawRect(QRectF(100, 104, 6, 16));
          }}},
        {"Table/DealerButton",
         {96, 96,
          [](QPainter& p, const QRectF& r) {
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(0, 0, 0, 90));
              p.drawEllipse(r.adjusted(6, 10, -4, -2));
              // The highlight is centred up and to the left of the disc's own centre at (47, 46),
              // so the button looks lit from that side.
              QRadialGradient g(QPointF(38, 34), 56);
              g.setColorAt(0, Qt::white);
              g.setColorAt(1, QColor(0xCF, 0xD8, 0xDC));
              p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 3));
              p.setBrush(g);
              p.drawEllipse(r.adjusted(5, 4, -7, -8));
              p.setPen(QPen(QColor(0xB0, 0xBE, 0xC5), 2, Qt::DashLine));
              p.setBrush(Qt::NoBrush);
              // Has the same centre as the disc, (47, 46), so changing one set of offsets means
              // changing the other.
              p.drawEllipse(r.adjusted(14, 13, -16, -17));
              p.setPen(QColor(0x21, 0x21, 0x21));
              p.setFont(ui_font(42));
              // The uneven offsets centre the letter at x 47, in line with the disc rather than
              // the canvas, and 2 pixels above the disc's middle.
              p.drawText(r.adjusted(0, -4, -2, -4), Qt::AlignCenter, QStringLiteral("D"));
          }}},
        {"Table/PotBadge",
         {320, 72,
          [](QPainter& p, const QRectF& r) {
              gradient_box(p, r.adjusted(2, 2, -2, -2), 34, QColor(0x10, 0x16, 0x19, 225),
                           QColor(0x05, 0x08, 0x0A, 225), gold, 3);
              // A chip at the left end.
              const QPointF c(38, 36);
              p.setPen(QPen(QColor(0x7F, 0x00, 0x00), 2));
              p.setBrush(QColor(0xE5, 0x39, 0x35));
              p.drawEllipse(c, 22, 22);
              p.setPen(QPen(Qt::white, 4, Qt::DashLine));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(c, 15, 15);
          }}},
        {"Table/BetBadge",
         {192, 48,
          [](QPainter& p, const QRectF& r) {
              gradient_box(p, r.adjusted(2, 2, -2, -2), 22, QColor(0x10, 0x16, 0x19, 215),
                           QColor(0x05, 0x08, 0x0A, 215), QColor(0x78, 0x90, 0x9C), 2);
              // The same chip idea as on the pot badge, smaller and blue, again centred on the
              // badge's height.
              const QPointF c(24, 24);
              p.setPen(QPen(QColor(0x0D, 0x47, 0xA1), 2));
              p.setBrush(QColor(0x1E, 0x88, 0xE5));
              p.drawEllipse(c, 15, 15);
              p.setPen(QPen(Qt::white, 3, Qt::DashLine));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(c, 10, 10);
          }}},
        {"Table/CardSlot",
         {100, 140,
          [](QPainter& p, const QRectF& r) {
              p.setPen(QPen(QColor(255, 255, 255, 60), 3));
              p.setBrush(QColor(0, 0, 0, 40));
              p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 9, 9);
          }}},
        {"Table/CardHighlight", card_glow(124, 164, gold, 4)},
        {"Table/CardLight", card_glow(140, 180, QColor(0xFF, 0xF5, 0x9D), 5)},
        {"Table/WinGlow",
         {320, 320,
          [](QPainter& p, const QRectF& r) {
              const QPointF c = r.center();
              // Sixteen rays, 22.5 degrees apart and about 10 degrees wide, leave clear gaps
              // between them. Their length of 158 stays just inside the half width of 160.
              for (int i = 0; i < 16; ++i) {
                  const qreal a = i * M_PI / 8;
                  QPainterPath ray;
                  ray.moveTo(c);
                  ray.lineTo(c + QPointF(158 * qCos(a - 0.09), 158 * qSin(a - 0.09)));
                  ray.lineTo(c + QPointF(158 * qCos(a + 0.09), 158 * qSin(a + 0.09)));
                  ray.closeSubpath();
                  // Centred on the middle of the picture and as long as a ray, so each ray is
                  // strong at its root and gone at its tip.
                  QRadialGradient g(c, 158);
                  g.setColorAt(0, QColor(0xFF, 0xE0, 0x82, 220));
                  g.setColorAt(1, QColor(0xFF, 0xC1, 0x07, 0));
                  p.setPen(Qt::NoPen);
                  p.setBrush(g);
                  p.drawPath(ray);
              }
              p.setBrush(Qt::NoBrush);
              p.setPen(QPen(QColor(0xFF, 0xF5, 0x9D, 200), 3));
              for (int i = 0; i < 6; ++i) {
                  // Six stars, 60 degrees apart, on a circle of radius 120. The added 0.4 radians
                  // turns the ring so that it does not start exactly at three o'clock.
                  const qreal a = i * M_PI / 3 + 0.4;
                  p.setBrush(QColor(0xFF, 0xF8, 0xE1));
                  p.setPen(Qt::NoPen);
                  p.drawPath(star_path(c + QPointF(120 * qCos(a), 120 * qSin(a)), 12, 4, 4));
              }
          }}},
        {"Table/ActionRing",
         {192, 192,
          [](QPainter& p, const QRectF& r) {
              p.setBrush(Qt::NoBrush);
              // From outer haze to bright core: widths 16, 12, 8 and 4 with alphas 40, 85, 130 and
              // 175. The narrow bright stroke has to come last to stay on top.
              for (int i = 3; i >= 0; --i) {
                  p.setPen(QPen(QColor(255, 255, 255, 40 + (3 - i) * 45), 4 + i * 4));
                  p.drawRoundedRect(r.adjusted(22, 22, -22, -22), 30, 30);
              }
          }}},
        {"Table/ShowDown",
         {640, 160,
          [](QPainter& p, const QRectF& r) {
              // The box and the lettering share the band from y 28 to y 132, and the stars below
              // sit at its middle, y 80.
              gradient_box(p, QRectF(20, 28, r.width() - 40, 104), 20, QColor(0x4A, 0x14, 0x8C, 235),
                           QColor(0x1A, 0x05, 0x3A, 235), gold, 4);
              outlined_text(p, QRectF(0, 28, r.width(), 104), QStringLiteral("SHOWDOWN"), ui_font(70), gold,
                            QColor(0x3E, 0x1A, 0x00), 4);
              p.setPen(QPen(QColor(0x3E, 0x1A, 0x00), 2));
              p.setBrush(gold);
              for (int i = 0; i < 2; ++i)
                  p.drawPath(star_path(QPointF(i == 0 ? 40 : r.width() - 40, 80), 26, 10));
          }}},
        {"Table/Action_Fold", action_button(QColor(0xD3, 0x2F, 0x2F), QColor(0x5F, 0x0B, 0x0B))},
        {"Table/Action_Call", action_button(QColor(0x19, 0x76, 0xD2), QColor(0x0A, 0x2F, 0x5C))},
        {"Table/Action_Raise", action_button(QColor(0xF5, 0x9E, 0x00), QColor(0x6B, 0x3A, 0x00))},
        {"Table/Action_Check", action_button(QColor(0x2E, 0x9D, 0x4F), QColor(0x0B, 0x3D, 0x1A))},
        {"Table/Action_Bet", action_button(QColor(0x00, 0x96, 0x88), QColor(0x00, 0x3D, 0x36))},
        {"Table/Action_Off", action_button(QColor(0x54, 0x60, 0x66), QColor(0x21, 0x29, 0x2D))},
        {"Table/PreAction_Off", pre_action(false)},
        {"Table/PreAction_On", pre_action(true)},
        {"Table/SqueezeLight", glow(QColor(0xFF, 0xFD, 0xE7), 0.8)},
        {"Table/StatusBadge",
         {160, 44,
          [](QPainter& p, const QRectF& r) {
              gradient_box(p, r.adjusted(1, 1, -1, -1), 20, QColor(0x37, 0x47, 0x4F, 235),
                           QColor(0x10, 0x16, 0x19, 235), QColor(0xB0, 0xBE, 0xC5), 2);
          }}},
        {"Table/InfoPanel",
         {360, 200,
          [](QPainter& p, const QRectF& r) {
              // Translucent at both ends of the gradient, so what lies behind the panel still
              // shows through.
              gradient_box(p, r.adjusted(1, 1, -1, -1), 18, QColor(0, 0, 0, 150), QColor(0, 0, 0, 110),
                           QColor(255, 255, 255, 40), 2);
          }}},
        {"Table/BetPanel",
         {256, 160,
          [](QPainter& p, const QRectF& r) {
              // Its fill colours are opaque, unlike the information panel's.
              gradient_box(p, r.adjusted(2, 2, -2, -2), 18, QColor(0x1E, 0x27, 0x2C),
                           QColor(0x0B, 0x10, 0x13), gold_dark, 3);
          }}},
        {"Table/DealerPlate",
         {200, 44,
          [](QPainter& p, const QRectF& r) {
              gradient_box(p, r.adjusted(1, 1, -1, -1), 20, QColor(0x10, 0x16, 0x19, 225),
                           QColor(0x05, 0x08, 0x0A, 225), gold_dark, 2);
              p.setPen(gold);
              p.setFont(ui_font(22));
              // This word is part of the picture, so changing it means generating the file again.
              p.drawText(r, Qt::AlignCenter, QStringLiteral("DEALER"));
          }}},
    };
    return table;
}

} // namespace

void draw_table(Output& output) {
    // The catalogue drives the loop, so an entry in sprites() has no effect until its name is
    // listed there.
    for (std::string_view name : present::catalogue::table_sprites) {
        const auto found = sprites().find(name);
        // A name without an entry is reported and skipped, and the remaining pictures are still
        // drawn.
        if (found == sprites().end()) {
            output.missing(qs(name));
            continue;
        }
        const Sprite& sprite = found->second;
        QImage image = blank(sprite.width, sprite.height);
        QPainter painter(&image);
        antialias(painter);
        sprite.draw(painter, QRectF(0, 0, sprite.width, sprite.height));
        // Finishes painting and releases the image, so that save() gets a completed picture with
        // no painter active on it.
        painter.end();
        output.save(image, QStringLiteral("spritebundle/") + qs(name));
    }
}

} // namespace holdem::art
