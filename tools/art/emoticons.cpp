/*
 * Paints one 128 by 128 face for each name in the shared emoticon list. A table maps each name to
 * a function that builds the face from small helpers: disc first, then eyes, mouth and extras on
 * top. The helpers set the painter's pen and brush and leave them changed, so a drawing has to set
 * its own again after calling one. A name without a drawing is reported as missing and the rest
 * are still made.
 */
#include "common/emoticons.h"

#include "tools/art/parts.h"

#include <QRadialGradient>
#include <functional>
#include <map>

// Emoticons for the seat bubbles: round faces with one clear expression each, readable at 48 px.
namespace holdem::art {
namespace {

const QColor ink(0x3E, 0x27, 0x23);

// The gradient centre lies up and left of the disc's centre at (64, 64), which makes the face look
// lit from there. With radius 58 and a 3 px outline the disc ends 4.5 px inside the image.
void face_disc(QPainter& painter, const QColor& base = QColor(0xFF, 0xCA, 0x28)) {
    QRadialGradient shade(QPointF(52, 44), 70);
    shade.setColorAt(0, base.lighter(125));
    shade.setColorAt(1, base.darker(112));
    painter.setPen(QPen(base.darker(150), 3));
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(64, 64), 58, 58);
}

// The size is the vertical radius and the width is 0.8 of it, so the default eye has radii 5.6 and
// 7. The painter is left without a pen, so lines drawn next need a new one.
void dot_eyes(QPainter& painter, qreal y = 52, qreal size = 7) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(44, y), size * 0.8, size);
    painter.drawEllipse(QPointF(84, y), size * 0.8, size);
}

// Angles are in degrees, and Qt wants sixteenths of a degree, hence the factor 16. They start at
// three o'clock and run counter-clockwise: 200 with span 140 passes through the bottom and curves
// like a smile, while 20 with span 140 passes over the top.
void arc_line(QPainter& painter, const QRectF& rect, int start, int span, qreal width = 5) {
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(rect, start * 16, span * 16);
}

void smile_mouth(QPainter& painter) {
    arc_line(painter, QRectF(36, 52, 56, 44), 200, 140);
}

// The chord is the lower half of the ellipse, closed by a flat upper edge. The mouth therefore
// fills just the bottom half of the rectangle: a top of 50 and height of 50 put it between y 75
// and 100.
void open_mouth(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(ink, 3));
    painter.setBrush(QColor(0x8D, 0x1C, 0x1C));
    painter.drawChord(rect, 180 * 16, 180 * 16);
}

void heart(QPainter& painter, QPointF centre, qreal size) {
    draw_suit(painter, 2, centre, size, QColor(0xE5, 0x39, 0x35));
}

void tear(QPainter& painter, QPointF top) {
    // Two mirrored curves run from the tip down to a point 26 px below and back up, so the outline
    // closes by itself.
    QPainterPath drop;
    drop.moveTo(top);
    drop.cubicTo(top + QPointF(-10, 16), top + QPointF(-8, 26), top + QPointF(0, 26));
    drop.cubicTo(top + QPointF(8, 26), top + QPointF(10, 16), top);
    painter.setPen(QPen(QColor(0x15, 0x65, 0xC0), 2));
    painter.setBrush(QColor(0x64, 0xB5, 0xF6));
    painter.drawPath(drop);
}

using Drawing = std::function<void(QPainter&)>;

const std::map<std::string_view, Drawing>& drawings() {
    // Built on the first call and kept for the rest of the run. The keys are string literals, so
    // the views in the map stay valid, and they must match the emoticon names letter for letter.
    static const std::map<std::string_view, Drawing> table = {
        {"Smile",
         [](QPainter& p) {
             face_disc(p);
             dot_eyes(p);
             smile_mouth(p);
         }},
        {"Laugh",
         [](QPainter& p) {
             face_disc(p);
             arc_line(p, QRectF(34, 46, 20, 16), 20, 140);
             arc_line(p, QRectF(74, 46, 20, 16), 20, 140);
             open_mouth(p, QRectF(34, 50, 60, 50));
         }},
        {"Wink",
         [](QPainter& p) {
             face_disc(p);
             p.setPen(Qt::NoPen);
             p.setBrush(ink);
             // Same place and radii as a default eye from dot_eyes, drawn by hand because that
             // helper paints both.
             p.drawEllipse(QPointF(44, 52), 5.6, 7);
             arc_line(p, QRectF(74, 46, 20, 14), 20, 140);
             smile_mouth(p);
         }},
        {"Cool",
         [](QPainter& p) {
             face_disc(p);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x21, 0x21, 0x21));
             p.drawRoundedRect(QRectF(26, 40, 34, 22), 8, 8);
             p.drawRoundedRect(QRectF(68, 40, 34, 22), 8, 8);
             // The bridge reaches 4 px into each lens, so the glasses read as one piece.
             p.drawRect(QRectF(56, 44, 16, 5));
             p.setBrush(QColor(255, 255, 255, 120));
             p.drawEllipse(QPointF(36, 46), 5, 3);
             p.drawEllipse(QPointF(78, 46), 5, 3);
             // The arc runs from 210 to 320 degrees, not evenly about the bottom at 270, so its
             // left end sits slightly higher and gives a crooked smile.
             arc_line(p, QRectF(44, 62, 44, 30), 210, 110);
         }},
        {"Heart",
         [](QPainter& p) {
             face_disc(p);
             heart(p, QPointF(44, 52), 26);
             heart(p, QPointF(84, 52), 26);
             smile_mouth(p);
         }},
        {"Think",
         [](QPainter& p) {
             face_disc(p);
             dot_eyes(p, 52, 6);
             // A new pen is needed here, since dot_eyes leaves none and the brow and mouth lines
             // would not show.
             p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(74, 36), QPointF(94, 30));
             p.drawLine(QPointF(50, 90), QPointF(80, 84));
             p.setPen(QColor(0x15, 0x65, 0xC0));
             p.setFont(ui_font(40));
             p.drawText(QRectF(86, 0, 40, 44), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {"Surprise",
         [](QPainter& p) {
             face_disc(p);
             dot_eyes(p, 50, 8);
             p.setPen(QPen(ink, 3));
             p.setBrush(QColor(0x8D, 0x1C, 0x1C));
             p.drawEllipse(QPointF(64, 88), 11, 14);
         }},
        {"Cry",
         [](QPainter& p) {
             face_disc(p);
             arc_line(p, QRectF(34, 48, 20, 14), 200, 140);
             arc_line(p, QRectF(74, 48, 20, 14), 200, 140);
             arc_line(p, QRectF(42, 82, 44, 30), 30, 120);
             // The tears come last so that they lie over the closed eyes and the face.
             tear(p, QPointF(40, 60));
             tear(p, QPointF(88, 60));
         }},
        {"Angry",
         [](QPainter& p) {
             face_disc(p, QColor(0xF4, 0x51, 0x1E));
             p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(30, 36), QPointF(56, 46));
             p.drawLine(QPointF(98, 36), QPointF(72, 46));
             // Lower and smaller than the default eyes: their tops are at y 50, just under the
             // thick brows, whose inner ends reach y 46.
             dot_eyes(p, 56, 6);
             arc_line(p, QRectF(42, 82, 44, 26), 30, 120);
         }},
        {"Sleep",
         [](QPainter& p) {
             face_disc(p);
             arc_line(p, QRectF(32, 46, 24, 14), 200, 140);
             arc_line(p, QRectF(72, 46, 24, 14), 200, 140);
             p.setPen(QPen(ink, 3));
             p.setBrush(QColor(0x8D, 0x1C, 0x1C));
             p.drawEllipse(QPointF(64, 88), 7, 8);
             p.setPen(QColor(0x39, 0x49, 0xAB));
             p.setFont(ui_font(26));
             p.drawText(QRectF(84, 2, 40, 36), Qt::AlignCenter, QStringLiteral("Z"));
             p.setFont(ui_font(18));
             p.drawText(QRectF(74, 26, 24, 24), Qt::AlignCenter, QStringLiteral("z"));
         }},
        {"ThumbsUp",
         [](QPainter& p) {
             face_disc(p, QColor(0x42, 0xA5, 0xF5));
             QPainterPath hand;
             hand.addRoundedRect(QRectF(40, 58, 48, 40), 8, 8);
             hand.addRoundedRect(QRectF(56, 24, 20, 44), 10, 10);
             // The palm and thumb overlap between y 58 and 68. The winding rule keeps that part
             // filled, where the default odd-even rule would cut a hole, and simplified then
             // merges both into one outline with no line across the hand.
             hand.setFillRule(Qt::WindingFill);
             p.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 3));
             p.setBrush(QColor(0xFF, 0xCC, 0x80));
             p.drawPath(hand.simplified());
             p.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 2));
             // Two lines, at y 71 and 84, split the fist into fingers.
             for (int i = 1; i < 3; ++i)
                 p.drawLine(QPointF(48, 58 + i * 13), QPointF(84, 58 + i * 13));
             p.setBrush(QColor(0x15, 0x65, 0xC0));
             p.drawRect(QRectF(28, 60, 12, 36));
         }},
        {"Clap",
         [](QPainter& p) {
             face_disc(p);
             arc_line(p, QRectF(34, 40, 20, 16), 20, 140);
             arc_line(p, QRectF(74, 40, 20, 16), 20, 140);
             open_mouth(p, QRectF(42, 50, 44, 34));
             // Two palms meeting under the chin, with motion marks.
             p.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 2.5));
             p.setBrush(QColor(0xFF, 0xCC, 0x80));
             p.drawRoundedRect(QRectF(40, 88, 22, 34), 10, 10);
             p.drawRoundedRect(QRectF(66, 88, 22, 34), 10, 10);
             p.setPen(QPen(QColor(0xFF, 0x8F, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(30, 92), QPointF(22, 86));
             p.drawLine(QPointF(98, 92), QPointF(106, 86));
         }},
    };
    return table;
}

} // namespace

void draw_emoticons(Output& output) {
    for (std::string_view name : holdem::emoticon_names) {
        const auto found = drawings().find(name);
        if (found == drawings().end()) {
            // Reported and skipped, so one unknown name doesn't stop the others.
            output.missing(QStringLiteral("emoticon ") + qs(name));
            continue;
        }
        QImage image = blank(128, 128);
        QPainter painter(&image);
        antialias(painter);
        found->second(painter);
        // Painting has to be finished before the image is handed on to be saved.
        painter.end();
        output.save(image, QStringLiteral("spritebundle/emoticon/") + qs(name));
    }
}

} // namespace holdem::art
