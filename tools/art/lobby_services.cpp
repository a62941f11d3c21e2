/*
 * Paints the pictures for the lobby's panels from a table that maps each name to a canvas size and
 * a drawing function. draw_lobby_services takes the names from the catalogue, looks each one up,
 * paints it on a fresh image and saves it, or reports it as missing. Pictures that come in
 * variants share a helper and differ in its arguments: the closed and open gift, the two phone
 * positions and the two table designs.
 */
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <functional>
#include <map>

// The lobby's service panels: the attendance gift, the hand history's winner crown and the
// settings' layout and table-design pictures.
namespace holdem::art {
namespace {

// The drawing isn't told the canvas size; its coordinates are fixed numbers, so a new size needs
// new coordinates as well.
struct Picture {
    int width;
    int height;
    std::function<void(QPainter&)> draw;
};

const QColor gold(0xFF, 0xC1, 0x07);
const QColor ribbon_red(0xD3, 0x2F, 0x2F);

void gift_box(QPainter& p, QRectF body, qreal lid_lift, qreal lid_angle) {
    gradient_box(p, body, 8, QColor(0xE5, 0x39, 0x35), QColor(0xB7, 0x1C, 0x1C), QColor(0x7F, 0x00, 0x00), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawRect(QRectF(body.center().x() - 9, body.top(), 18, body.height()));
    // The saved state keeps the lid's rotation from leaking into whatever is drawn after the gift.
    p.save();
    // With no lift the lid reaches 2 px over the body, which hides the seam. It is 8 px wider on
    // each side.
    const QRectF lid(body.left() - 8, body.top() - 26 - lid_lift, body.width() + 16, 28);
    // Moving to the lower left corner, turning and moving back makes that corner the hinge. The
    // negative angle turns counter-clockwise, so the right side of the lid swings up.
    p.translate(lid.bottomLeft());
    p.rotate(-lid_angle);
    p.translate(-lid.bottomLeft());
    gradient_box(p, lid, 8, QColor(0xEF, 0x53, 0x50), QColor(0xC6, 0x28, 0x28), QColor(0x7F, 0x00, 0x00), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawRect(QRectF(lid.center().x() - 9, lid.top(), 18, lid.height()));
    p.setPen(QPen(gold.darker(130), 2));
    p.setBrush(gold);
    p.drawEllipse(QRectF(lid.center().x() - 30, lid.top() - 22, 28, 24));
    p.drawEllipse(QRectF(lid.center().x() + 2, lid.top() - 22, 28, 24));
    p.restore();
}

void coin(QPainter& p, QPointF centre, qreal radius) {
    // The gradient starts a third of the radius up and left of the centre, which places the shine
    // there.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, QColor(0xFF, 0xF1, 0x76));
    g.setColorAt(1, QColor(0xFF, 0xA0, 0x00));
    p.setPen(QPen(QColor(0xB2, 0x6A, 0x00), 2));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void phone(QPainter& p, QRectF body) {
    gradient_box(p, body, 10, QColor(0x45, 0x5A, 0x64), QColor(0x26, 0x32, 0x38), QColor(0xEC, 0xEF, 0xF1),
                 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4F, 0xC3, 0xF7));
    // The screen lies 10 px inside the case on all sides. The two layouts pass the same phone with
    // width and height swapped, 108 by 60 and 60 by 108.
    p.drawRoundedRect(body.adjusted(10, 10, -10, -10), 4, 4);
}

void table_preview(QPainter& p, QColor felt, QColor rail) {
    const QRectF outer(8, 20, 240, 120);
    p.setPen(QPen(rail.darker(160), 3));
    p.setBrush(rail);
    // Radius 60 is half of the 120 px height, so the ends are half circles. The felt keeps that
    // shape: inset by 14 it is 92 high, with radius 46.
    p.drawRoundedRect(outer, 60, 60);
    QRadialGradient g(outer.center(), 120);
    g.setColorAt(0, felt.lighter(130));
    g.setColorAt(1, felt.darker(120));
    p.setBrush(g);
    p.setPen(QPen(felt.lighter(150), 2));
    p.drawRoundedRect(outer.adjusted(14, 14, -14, -14), 46, 46);
    // Five cards, each 18 wide and 22 apart, leave 4 px gaps and span x 76 to 182, about the
    // middle of the table.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(0x21, 0x21, 0x21), 1.5));
        p.setBrush(QColor(0xFA, 0xFA, 0xFA));
        p.drawRoundedRect(QRectF(76 + i * 22, 66, 18, 26), 3, 3);
    }
}

const std::map<std::string_view, Picture>& pictures() {
    static const std::map<std::string_view, Picture> table = {
        {"Attendance/Gift", {128, 128, [](QPainter& p) { gift_box(p, QRectF(24, 58, 80, 60), 0, 0); }}},
        {"Attendance/GiftOpen",
         {160, 160,
          [](QPainter& p) {
              QRadialGradient glow(QPointF(80, 70), 70);
              glow.setColorAt(0, QColor(0xFF, 0xF5, 0x9D, 200));
              // The glow fades to nothing at radius 70, the radius of the ellipse itself, so no
              // edge shows.
              glow.setColorAt(1, QColor(0xFF, 0xF5, 0x9D, 0));
              p.setPen(Qt::NoPen);
              p.setBrush(glow);
              p.drawEllipse(QPointF(80, 70), 70, 70);
              // The coins come before the box, so the lid and body cover them where they overlap
              // and the coins seem to come out from behind.
              coin(p, QPointF(62, 52), 14);
              coin(p, QPointF(94, 40), 16);
              coin(p, QPointF(80, 70), 15);
              // Lifted by 18, the lid hinges at (32, 72) and opens by 28 degrees.
              gift_box(p, QRectF(40, 88, 80, 60), 18, 28);
          }}},
        {"UI/Crown",
         {96, 80,
          [](QPainter& p) {
              QPainterPath crown;
              crown.moveTo(10, 66);
              crown.lineTo(6, 22);
              crown.lineTo(30, 42);
              crown.lineTo(48, 10);
              crown.lineTo(66, 42);
              crown.lineTo(90, 22);
              crown.lineTo(86, 66);
              crown.closeSubpath();
              QLinearGradient g(0, 10, 0, 70);
              g.setColorAt(0, QColor(0xFF, 0xEB, 0x3B));
              g.setColorAt(1, QColor(0xFF, 0x8F, 0x00));
              p.setPen(QPen(QColor(0x8D, 0x4B, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
              p.setBrush(g);
              p.drawPath(crown);
              // Only the brush changes, so the jewel keeps the crown's brown outline.
              p.setBrush(ribbon_red);
              p.drawEllipse(QPointF(48, 52), 6, 6);
          }}},
        {"Setting/Layout_H", {128, 128, [](QPainter& p) { phone(p, QRectF(10, 34, 108, 60)); }}},
        {"Setting/Layout_V", {128, 128, [](QPainter& p) { phone(p, QRectF(34, 10, 60, 108)); }}},
        {"Setting/Table_0",
         {256, 160,
          [](QPainter& p) { table_preview(p, QColor(0x2E, 0x7D, 0x32), QColor(0x6D, 0x4C, 0x41)); }}},
        {"Setting/Table_1",
         {256, 160,
          [](QPainter& p) { table_preview(p, QColor(0x15, 0x65, 0xC0), QColor(0x37, 0x47, 0x4F)); }}},
    };
    return table;
}

} // namespace

void draw_lobby_services(Output& output) {
    for (std::string_view name : present::catalogue::lobby_service_sprites) {
        const auto found = pictures().find(name);
        if (found == pictures().end()) {
            // A name in the catalogue without an entry in pictures() is reported here, and the
            // loop goes on to the next.
            output.missing(qs(name));
            continue;
        }
        QImage image = blank(found->second.width, found->second.height);
        QPainter painter(&image);
        antialias(painter);
        found->second.draw(painter);
        painter.end();
        output.save(image, QStringLiteral("spritebundle/") + qs(name));
    }
}

} // namespace holdem::art
