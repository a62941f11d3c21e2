/*
 * Paints the interface sprites named in the catalogue, each on a canvas of its own size. The
 * sprites table joins a name to a width, a height and a drawing function; shared looks such as
 * buttons, panels, rings and icons come from small builder functions that return such an entry.
 * draw_interface goes through the catalogue's names, leaves out those drawn elsewhere, looks up
 * the rest and runs the drawing on a fresh image. The catalogue decides what is made: a name
 * without an entry is reported as missing, and an entry without a name is never drawn.
 */
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QRadialGradient>
#include <QtMath>
#include <functional>
#include <map>
#include <set>

// Interface sprites: buttons, panels, frames, badges, toggles, sliders, seat parts and icons.
// Buttons and panels are drawn at a size that stretches well; icons at 64 px.
namespace holdem::art {
namespace {

// The drawing receives the full canvas as a rectangle, from (0, 0) to width and height. Several
// drawings also use fixed coordinates, so changing a size here may mean changing their numbers
// too.
struct Sprite {
    int width;
    int height;
    std::function<void(QPainter&, const QRectF&)> draw;
};

Sprite button(QColor color) {
    // The colour is captured by value because the function is kept in the table and runs long
    // after the builder has returned. The same holds for the other builders.
    return {192, 64, [color](QPainter& p, const QRectF& r) {
                gradient_box(p, r.adjusted(1, 1, -1, -3), 18, color.lighter(135), color.darker(110),
                             color.darker(170), 2);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 55));
                // A pale strip over the upper part gives the gloss. At 192 by 64 it covers x 8 to
                // 184 and y 5 to about 29.
                p.drawRoundedRect(QRectF(8, 5, r.width() - 16, r.height() * 0.38), 12, 12);
            }};
}

Sprite panel(QColor top, QColor bottom, QColor outline) {
    return {256, 256, [=](QPainter& p, const QRectF& r) {
                gradient_box(p, r.adjusted(1, 1, -1, -1), 22, top, bottom, outline, 3);
            }};
}

Sprite frame(QColor color, qreal width) {
    return {128, 128, [=](QPainter& p, const QRectF& r) {
                p.setPen(QPen(color, width));
                p.setBrush(Qt::NoBrush);
                // A stroke is centred on its path, so insetting by the full width keeps it inside
                // the image: a 5 px frame is painted from 2.5 to 7.5 px from the edge. The middle
                // stays transparent.
                p.drawRoundedRect(r.adjusted(width, width, -width, -width), 16, 16);
            }};
}

Sprite disc_with_text(QColor color, QString text, QColor ink) {
    return {64, 64, [=](QPainter& p, const QRectF& r) {
                QRadialGradient g(QPointF(26, 24), 40);
                g.setColorAt(0, color.lighter(130));
                g.setColorAt(1, color.darker(110));
                p.setPen(QPen(color.darker(170), 2.5));
                p.setBrush(g);
                p.drawEllipse(r.adjusted(3, 3, -3, -3));
                p.setPen(ink);
                // Two letters need the smaller font to fit in the disc, so SB and BB get 22 while
                // D gets 30.
                p.setFont(ui_font(text.size() > 1 ? 22 : 30));
                p.drawText(r, Qt::AlignCenter, text);
            }};
}

Sprite ring(QColor color, qreal width, QColor glow = Qt::transparent) {
    return {128, 128, [=](QPainter& p, const QRectF& r) {
                // The glow is a wider stroke under the ring on the same ellipse, so it shows on
                // both sides. For width 6 it is 13.2 wide and sticks out 3.6 px each way; the
                // inset of 7.2 exceeds half of that stroke and keeps it off the edge. The default
                // transparent colour has alpha 0 and skips this step.
                if (glow.alpha() > 0) {
                    p.setPen(QPen(glow, width * 2.2));
                    // No brush has been set yet, so this relies on a fresh painter, which fills
                    // nothing. draw_interface makes a new one for each sprite.
                    p.drawEllipse(r.adjusted(width * 1.2, width * 1.2, -width * 1.2, -width * 1.2));
                }
                p.setPen(QPen(color, width));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(r.adjusted(width * 1.2, width * 1.2, -width * 1.2, -width * 1.2));
            }};
}

Sprite icon(std::function<void(QPainter&)> draw) {
    return {64, 64, [draw](QPainter& p, const QRectF& r) {
                gradient_box(p, r.adjusted(2, 2, -2, -2), 14, QColor(0x45, 0x5A, 0x64),
                             QColor(0x26, 0x32, 0x38), QColor(0x90, 0xA4, 0xAE), 2);
                // Set after the plate, so the symbol starts with a white, round-ended 5 px line
                // and no fill whatever the plate used. The simple icons below depend on this and
                // set no pen themselves.
                p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                draw(p);
            }};
}

void lock_shape(QPainter& p) {
    p.setPen(QPen(QColor(0xFF, 0xC1, 0x07), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The half circle ends at y 24 on both sides; the two short lines carry it down to y 30, where
    // the body, which starts at y 28 and is painted later, hides their ends.
    p.drawArc(QRectF(18, 8, 28, 32), 0, 180 * 16);
    p.drawLine(QPointF(18, 24), QPointF(18, 30));
    p.drawLine(QPointF(46, 24), QPointF(46, 30));
    p.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 2));
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawRoundedRect(QRectF(10, 28, 44, 30), 6, 6);
    p.setBrush(QColor(0x5D, 0x40, 0x37));
    p.drawEllipse(QPointF(32, 40), 4, 4);
    p.drawRect(QRectF(30, 42, 4, 9));
}

// Builds a speech bubble whose tail points down from the middle. For a 128 by 112 canvas and tail
// 16 the body ends at y 94 and the tip at y 110, leaving 2 px for the outline.
QPainterPath bubble_path(const QRectF& r, qreal tail) {
    QPainterPath path;
    const QRectF body = r.adjusted(2, 2, -2, -tail - 2);
    path.addRoundedRect(body, 20, 20);
    QPainterPath point;
    // The tail starts 2 px inside the body so that the shapes overlap. United, they form one
    // outline; side by side, a line would separate the tail from the body.
    point.moveTo(body.center().x() - 12, body.bottom() - 2);
    point.lineTo(body.center().x(), r.bottom() - 2);
    point.lineTo(body.center().x() + 12, body.bottom() - 2);
    point.closeSubpath();
    return path.united(point);
}

const std::map<std::string_view, Sprite>& sprites() {
    // Built once, on the first call, and shared after that. Keys are compared letter for letter
    // with the catalogue, odd spellings included, so a key and its catalogue name must be renamed
    // together.
    static const std::map<std::string_view, Sprite> table = {
        {"UI/Button_Blue", button(QColor(0x1E, 0x88, 0xE5))},
        {"UI/Button_Green", button(QColor(0x43, 0xA0, 0x47))},
        {"UI/Button_Red", button(QColor(0xE5, 0x39, 0x35))},
        {"UI/Button_Gray", button(QColor(0x78, 0x90, 0x9C))},
        {"UI/Button_Gold", button(QColor(0xFF, 0xB3, 0x00))},
        {"UI/Button_Dark", button(QColor(0x37, 0x47, 0x4F))},
        {"UI/Panel", panel(QColor(0xFA, 0xFA, 0xFA), QColor(0xE0, 0xE0, 0xE0), QColor(0x9E, 0x9E, 0x9E))},
        {"UI/Panel_Dark", panel(QColor(0x26, 0x32, 0x38, 235), QColor(0x10, 0x16, 0x19, 235), QColor(0x60, 0x7D, 0x8B))},
        {"UI/Frame", frame(QColor(0xB0, 0xBE, 0xC5), 3)},
        {"UI/Frame_Gold", frame(QColor(0xFF, 0xC1, 0x07), 5)},
        {"UI/Dim", {16, 16, [](QPainter& p, const QRectF& r) { p.fillRect(r, QColor(0, 0, 0, 150)); }}},
        {"UI/Badge_New", {56, 32, [](QPainter& p, const QRectF& r) {
             // Radius 15 is half the 30 px height, which rounds the ends fully.
             gradient_box(p, r.adjusted(1, 1, -1, -1), 15, QColor(0xFF, 0x52, 0x52), QColor(0xD3, 0x2F, 0x2F), Qt::white, 2);
             p.setPen(Qt::white);
             p.setFont(ui_font(16));
             p.drawText(r, Qt::AlignCenter, QStringLiteral("NEW"));
         }}},
        {"UI/Badge_Count", {32, 32, [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(Qt::white, 2));
             p.setBrush(QColor(0xE5, 0x39, 0x35));
             p.drawEllipse(r.adjusted(1, 1, -1, -1));
         }}},
        {"UI/Seat", {128, 128, [](QPainter& p, const QRectF& r) {
             QRadialGradient g(r.center(), 64);
             g.setColorAt(0, QColor(0x37, 0x47, 0x4F));
             g.setColorAt(1, QColor(0x10, 0x16, 0x19));
             p.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 3));
             p.setBrush(g);
             p.drawEllipse(r.adjusted(3, 3, -3, -3));
         }}},
        {"UI/Seat_Empty", {128, 128, [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(255, 255, 255, 120), 3, Qt::DashLine));
             p.setBrush(QColor(0, 0, 0, 90));
             p.drawEllipse(r.adjusted(4, 4, -4, -4));
             p.setPen(QPen(QColor(255, 255, 255, 160), 6, Qt::SolidLine, Qt::RoundCap));
             // Two strokes crossing at the centre (64, 64) make the plus sign.
             p.drawLine(QPointF(64, 44), QPointF(64, 84));
             p.drawLine(QPointF(44, 64), QPointF(84, 64));
         }}},
        {"UI/Turn_0", ring(QColor(0x90, 0xA4, 0xAE), 5)},
        {"UI/Turn_1", ring(QColor(0xFF, 0xD5, 0x4F), 6, QColor(0xFF, 0xD5, 0x4F, 90))},
        {"UI/TimerRing", ring(Qt::white, 8)},
        {"UI/DealerButton", disc_with_text(QColor(0xFA, 0xFA, 0xFA), QStringLiteral("D"), QColor(0x21, 0x21, 0x21))},
        {"UI/Blind_SB", disc_with_text(QColor(0x1E, 0x88, 0xE5), QStringLiteral("SB"), Qt::white)},
        {"UI/Blind_BB", disc_with_text(QColor(0xFF, 0x6D, 0x00), QStringLiteral("BB"), Qt::white)},
        {"UI/Lock", {64, 64, [](QPainter& p, const QRectF&) { lock_shape(p); }}},
        {"UI/Toggle_On", {96, 48, [](QPainter& p, const QRectF& r) {
             // The track is 46 px high with radius 23, so its right end is a half circle around x
             // 72.
             gradient_box(p, r.adjusted(1, 1, -1, -1), 23, QColor(0x66, 0xBB, 0x6A), QColor(0x38, 0x8E, 0x3C));
             p.setBrush(Qt::white);
             p.setPen(QPen(QColor(0, 0, 0, 60), 1));
             // The knob shares that centre, and with radius 19 it keeps an even 4 px margin around
             // the end.
             p.drawEllipse(QPointF(72, 24), 19, 19);
         }}},
        {"UI/Toggle_Off", {96, 48, [](QPainter& p, const QRectF& r) {
             gradient_box(p, r.adjusted(1, 1, -1, -1), 23, QColor(0x90, 0xA4, 0xAE), QColor(0x60, 0x7D, 0x8B));
             p.setBrush(Qt::white);
             p.setPen(QPen(QColor(0, 0, 0, 60), 1));
             // The mirror of the other state: x 24 is the centre of the track's left end.
             p.drawEllipse(QPointF(24, 24), 19, 19);
         }}},
        {"UI/Slider_Track", {256, 24, [](QPainter& p, const QRectF& r) {
             gradient_box(p, r.adjusted(1, 4, -1, -4), 8, QColor(0x26, 0x32, 0x38), QColor(0x45, 0x5A, 0x64), QColor(0x10, 0x16, 0x19), 1.5);
         }}},
        {"UI/Slider_Fill", {256, 24, [](QPainter& p, const QRectF& r) {
             // The same canvas, inset and corner radius as the track, so the fill covers it
             // exactly when one is laid over the other. Change both together.
             gradient_box(p, r.adjusted(1, 4, -1, -4), 8, QColor(0xFF, 0xD5, 0x4F), QColor(0xFF, 0x8F, 0x00));
         }}},
        {"UI/Slider_Handle", {48, 48, [](QPainter& p, const QRectF& r) {
             QRadialGradient g(QPointF(20, 18), 30);
             g.setColorAt(0, Qt::white);
             g.setColorAt(1, QColor(0xB0, 0xBE, 0xC5));
             p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 2));
             p.setBrush(g);
             p.drawEllipse(r.adjusted(3, 3, -3, -3));
         }}},
        {"UI/InputField", {256, 56, [](QPainter& p, const QRectF& r) {
             // Dark and see-through: the typed text and the placeholders are light.
             gradient_box(p, r.adjusted(1, 1, -1, -1), 10, QColor(0x06, 0x10, 0x24, 0xC0), QColor(0x0C, 0x1A, 0x36, 0xC0), QColor(0xFF, 0xFF, 0xFF, 0x90), 2);
         }}},
        {"UI/Bubble", {128, 112, [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 3));
             p.setBrush(Qt::white);
             p.drawPath(bubble_path(r, 16));
         }}},
        {"UI/SpeechBubble", {256, 96, [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 3));
             p.setBrush(QColor(0xFF, 0xFD, 0xE7));
             p.drawPath(bubble_path(r, 18));
         }}},
        {"UI/Close", icon([](QPainter& p) {
             p.drawLine(QPointF(20, 20), QPointF(44, 44));
             p.drawLine(QPointF(44, 20), QPointF(20, 44));
         })},
        {"UI/Menu", icon([](QPainter& p) {
             // Three bars at y 22, 32 and 42, centred on the 64 px plate.
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(18, 22 + i * 10), QPointF(46, 22 + i * 10));
         })},
        {"UI/Settings", icon([](QPainter& p) {
             p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
             // Eight short spokes, 45 degrees apart, form the teeth of the wheel. Flat caps keep
             // their ends square.
             for (int i = 0; i < 8; ++i) {
                 const qreal a = i * M_PI / 4;
                 p.drawLine(QPointF(32 + 12 * qCos(a), 32 + 12 * qSin(a)), QPointF(32 + 19 * qCos(a), 32 + 19 * qSin(a)));
             }
             p.setPen(QPen(Qt::white, 5));
             // This 5 px ring spans radius 7.5 to 12.5 and so joins the teeth, which start at 12.
             // The brush is still empty from icon, which keeps the hole open.
             p.drawEllipse(QPointF(32, 32), 10, 10);
         })},
        {"UI/FullScreen_On", icon([](QPainter& p) {
             // Four corner brackets with their corners outward, at 16 and 48.
             p.drawPolyline(QPolygonF({QPointF(16, 26), QPointF(16, 16), QPointF(26, 16)}));
             p.drawPolyline(QPolygonF({QPointF(38, 16), QPointF(48, 16), QPointF(48, 26)}));
             p.drawPolyline(QPolygonF({QPointF(48, 38), QPointF(48, 48), QPointF(38, 48)}));
             p.drawPolyline(QPolygonF({QPointF(26, 48), QPointF(16, 48), QPointF(16, 38)}));
         })},
        {"UI/FullScreen_Off", icon([](QPainter& p) {
             // The same end points as in the other state, but with each corner folded inward to 26
             // or 38, so the brackets point at the centre.
             p.drawPolyline(QPolygonF({QPointF(16, 26), QPointF(26, 26), QPointF(26, 16)}));
             p.drawPolyline(QPolygonF({QPointF(38, 16), QPointF(38, 26), QPointF(48, 26)}));
             p.drawPolyline(QPolygonF({QPointF(48, 38), QPointF(38, 38), QPointF(38, 48)}));
             p.drawPolyline(QPolygonF({QPointF(26, 48), QPointF(26, 38), QPointF(16, 38)}));
         })},
        {"UI/Arrow", icon([](QPainter& p) { p.drawPolyline(QPolygonF({QPointF(36, 18), QPointF(22, 32), QPointF(36, 46)})); })},
        {"UI/Check", {64, 64, [](QPainter& p, const QRectF&) {
             // This sprite doesn't go through icon: it has no plate behind it and must set its own
             // pen.
             p.setPen(QPen(QColor(0x43, 0xA0, 0x47), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({QPointF(14, 34), QPointF(27, 47), QPointF(50, 18)}));
         }}},
        {"UI/Stamp", {96, 96, [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0xD3, 0x2F, 0x2F, 220), 5));
             p.setBrush(QColor(0xD3, 0x2F, 0x2F, 40));
             p.drawEllipse(r.adjusted(6, 6, -6, -6));
             p.setPen(QPen(QColor(0xD3, 0x2F, 0x2F, 220), 2));
             p.drawEllipse(r.adjusted(14, 14, -14, -14));
             p.drawPath(star_path(r.center(), 22, 9));
         }}},
        {"UI/Winer", {512, 64, [](QPainter& p, const QRectF& r) {
             gradient_box(p, r.adjusted(1, 1, -1, -1), 10, QColor(0xFF, 0xE0, 0x82), QColor(0xFF, 0xB3, 0x00), QColor(0xBF, 0x6A, 0x00), 2);
         }}},
        {"UI/Nomal", {512, 64, [](QPainter& p, const QRectF& r) {
             gradient_box(p, r.adjusted(1, 1, -1, -1), 10, QColor(0x45, 0x5A, 0x64), QColor(0x37, 0x47, 0x4F), QColor(0x26, 0x32, 0x38), 2);
         }}},
        {"UI/LoadingCircle", {96, 96, [](QPainter& p, const QRectF& r) {
             // Twelve spokes, 30 degrees apart, grow more opaque clockwise, which looks like a
             // fading trail. The alpha runs from 40 to 40 + 11 * 18 = 238; more spokes or a bigger
             // step must keep it within 255.
             for (int i = 0; i < 12; ++i) {
                 const qreal a = i * M_PI / 6;
                 p.setPen(QPen(QColor(255, 255, 255, 40 + i * 18), 8, Qt::SolidLine, Qt::RoundCap));
                 p.drawLine(r.center() + QPointF(26 * qCos(a), 26 * qSin(a)), r.center() + QPointF(40 * qCos(a), 40 * qSin(a)));
             }
         }}},
        {"UI/Mail", {64, 64, [](QPainter& p, const QRectF&) {
             p.setPen(QPen(QColor(0x60, 0x7D, 0x8B), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(QColor(0xFA, 0xFA, 0xFA));
             p.drawRoundedRect(QRectF(6, 14, 52, 38), 5, 5);
             // The flap is an open line. drawPolyline doesn't fill, so the brush set for the
             // envelope has no effect here.
             p.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(32, 36), QPointF(56, 17)}));
         }}},
        {"UI/ResultBanner", {512, 140, [](QPainter& p, const QRectF& r) {
             // The left tail of the ribbon; the point at (18, 70) cuts the notch into its outer
             // end.
             QPainterPath ribbon;
             ribbon.moveTo(0, 30);
             ribbon.lineTo(40, 30);
             ribbon.lineTo(40, 110);
             ribbon.lineTo(0, 110);
             ribbon.lineTo(18, 70);
             ribbon.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x8E, 0x1F, 0x3A));
             p.drawPath(ribbon);
             // The transform maps x to width - x, so the right tail is an exact mirror: x 40
             // becomes 472.
             p.drawPath(QTransform(-1, 0, 0, 1, r.width(), 0).map(ribbon));
             // Painted last because the box, from x 24 to 488, has to cover the inner ends of both
             // tails.
             gradient_box(p, QRectF(24, 14, r.width() - 48, 112), 14, QColor(0xC6, 0x28, 0x28), QColor(0x7F, 0x00, 0x00), QColor(0xFF, 0xC1, 0x07), 4);
         }}},
    };
    return table;
}

// Drawn with the larger pictures elsewhere in the generator.
const std::set<std::string_view> drawn_elsewhere = {"UI/Table_H",      "UI/Table_V", "UI/Background",
                                                    "UI/Background_V", "UI/Logo",    "UI/Coin"};

} // namespace

void draw_interface(Output& output) {
    for (std::string_view name : present::catalogue::ui_sprites) {
        // Must come before the lookup, which would not find these names.
        if (drawn_elsewhere.contains(name))
            continue;
        const auto found = sprites().find(name);
        if (found == sprites().end()) {
            output.missing(qs(name));
            continue;
        }
        // The reference points into the table, which lives until the program ends, so no copy is
        // needed.
        const Sprite& sprite = found->second;
        QImage image = blank(sprite.width, sprite.height);
        QPainter painter(&image);
        antialias(painter);
        sprite.draw(painter, QRectF(0, 0, sprite.width, sprite.height));
        // Painting is closed before the image is saved.
        painter.end();
        output.save(image, QStringLiteral("spritebundle/") + qs(name));
    }
}

} // namespace holdem::art
