/*
 * Paints the chip pictures and writes a small JSON template next to each pile and flying stack.
 * draw_chips walks two name lists from the catalogue, and a name's position in its list, not its
 * text, decides how the picture looks. Piles go through pile_shape and stack down to chip_side,
 * while flying stacks call chip_side directly for scattered loose chips. Each picture gets its own
 * blank image and painter, so no pen or brush carries over from one to the next. The coin at the
 * end stands apart and has no template.
 */
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QRadialGradient>
#include <QtMath>

// Chip piles for the table ("Chips/Pile_" + artwork name) and flying stacks ("Chips/Fly_" +
// animation artwork name). Bigger amounts get more, taller and richer-coloured stacks.
namespace holdem::art {
namespace {

struct ChipColor {
    QColor body;
    QColor stripe;
};

// The order matters: pile_shape and flight pick colours by index, so moving an entry recolours the
// piles. The length, 7, is repeated as the modulo in stack and flight and has to change with the
// table.
const ChipColor chip_colors[] = {
    {QColor(0xEE, 0xEE, 0xEE), QColor(0x1E, 0x88, 0xE5)}, // white
    {QColor(0xE5, 0x39, 0x35), QColor(0xFF, 0xFF, 0xFF)}, // red
    {QColor(0x1E, 0x88, 0xE5), QColor(0xFF, 0xFF, 0xFF)}, // blue
    {QColor(0x43, 0xA0, 0x47), QColor(0xFF, 0xFF, 0xFF)}, // green
    {QColor(0x26, 0x26, 0x26), QColor(0xFF, 0xC1, 0x07)}, // black
    {QColor(0x8E, 0x24, 0xAA), QColor(0xFF, 0xEB, 0x3B)}, // purple
    {QColor(0xFF, 0xB3, 0x00), QColor(0x7B, 0x1F, 0xA2)}, // gold
};

// One chip seen from slightly above: an ellipse with an edge band and stripes.
void chip_side(QPainter& painter, QPointF centre, qreal width, const ChipColor& color) {
    // All measures scale with the width. A chip 40 wide gets a top ellipse 16.8 high and a side
    // 5.6 thick.
    const qreal height = width * 0.42;
    const qreal thickness = width * 0.14;
    const QRectF top(centre.x() - width / 2, centre.y() - height / 2, width, height);
    painter.setPen(QPen(color.body.darker(170), 1));
    painter.setBrush(color.body.darker(125));
    painter.drawRoundedRect(QRectF(top.left(), top.center().y(), width, thickness), 2, 2);
    painter.drawEllipse(top.translated(0, thickness));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.body.darker(125));
    // This band has no pen and sits half a pixel inside the outline, so it paints over the lines
    // that the box and the lower ellipse left across the side.
    painter.drawRect(QRectF(top.left() + 0.5, top.center().y(), width - 1, thickness));
    painter.setBrush(color.stripe);
    for (int i = 0; i < 3; ++i) {
        const qreal x = top.left() + width * (0.18 + 0.3 * i);
        painter.drawRect(QRectF(x, top.center().y() + 1, width * 0.09, thickness));
    }
    // The top face comes after the side and stripes because it has to cover their upper part.
    painter.setPen(QPen(color.body.darker(160), 1));
    painter.setBrush(color.body);
    painter.drawEllipse(top);
    painter.setPen(QPen(color.stripe, width * 0.05, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(top.adjusted(width * 0.12, height * 0.12, -width * 0.12, -height * 0.12));
}

void stack(QPainter& painter, QPointF base, qreal width, int count, int color_index) {
    // The step equals the thickness in chip_side, so each chip rests exactly on the one below.
    // Change both factors together, or gaps or overlaps appear.
    const qreal step = width * 0.14;
    for (int i = 0; i < count; ++i)
        chip_side(painter, QPointF(base.x(), base.y() - i * step), width, chip_colors[color_index % 7]);
}

// The height is that of the front stack; pile makes the others shorter.
struct PileShape {
    int stacks;
    int height;
    int first_color;
};

// Index i of the pile names, smallest first.
PileShape pile_shape(int i) {
    // One row per pile size, so i must be 0 to 7 and a longer name list needs more rows here.
    static const PileShape shapes[] = {{1, 1, 0}, {1, 3, 1}, {2, 3, 1}, {2, 5, 2},
                                       {3, 5, 2}, {3, 7, 3}, {4, 7, 4}, {5, 8, 5}};
    return shapes[i];
}

QImage pile(int index) {
    const PileShape shape = pile_shape(index);
    QImage image = blank(96, 80);
    QPainter painter(&image);
    antialias(painter);
    const qreal width = 40;
    // Back row first so front stacks overlap it.
    const QPointF spots[] = {{48, 64}, {28, 56}, {68, 56}, {38, 44}, {58, 44}};
    for (int s = shape.stacks - 1; s >= 0; --s) {
        // Each stack is one chip lower than the one in front of it, but never empty. The last
        // shape, {5, 8, 5}, gives heights 8, 7, 6, 5 and 4, with colours alternating between 5 and
        // 6.
        const int height = qMax(1, shape.height - s);
        stack(painter, spots[s], width, height, shape.first_color + s % 2);
    }
    return image;
}

QImage flight(int index) {
    QImage image = blank(64, 64);
    QPainter painter(&image);
    antialias(painter);
    const int count = index + 1;
    for (int i = 0; i < count; ++i) {
        // Each chip turns 2.4 radians further and moves 3 px further out, which spreads them in a
        // spiral. The first stays in the middle; the second has radius 11 and lands near (23.9,
        // 39.2), as the factor 0.7 flattens the spiral to match the tilted view.
        const qreal angle = i * 2.4;
        const qreal radius = i == 0 ? 0 : 8 + 3 * i;
        const QPointF centre(32 + radius * qCos(angle), 34 + radius * qSin(angle) * 0.7);
        chip_side(painter, centre, 26, chip_colors[(index + i) % 7]);
    }
    return image;
}

QImage coin() {
    QImage image = blank(64, 64);
    QPainter painter(&image);
    antialias(painter);
    QRadialGradient gold(QPointF(26, 24), 34);
    gold.setColorAt(0, QColor(0xFF, 0xF1, 0x76));
    gold.setColorAt(1, QColor(0xF5, 0x7F, 0x17));
    painter.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 3));
    painter.setBrush(gold);
    painter.drawEllipse(QPointF(32, 32), 28, 28);
    painter.setPen(QPen(QColor(0xBF, 0x6A, 0x00), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(32, 32), 20, 20);
    painter.setPen(QColor(0x8D, 0x4E, 0x00));
    painter.setFont(ui_font(26));
    painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("$"));
    return image;
}

// The template a table creates for a pile or a flying stack: one node with the picture.
QByteArray chip_template(const QString& name, const QString& sprite, int width, int height) {
    // Each arg call fills the lowest marker still open, so the calls must keep the order name,
    // width, height, sprite.
    return QStringLiteral("{\n  \"name\": \"chip_%1\",\n  \"size\": [%2, %3],\n  \"components\": [{\"type\": "
                          "\"Image\", \"sprite\": \"spritebundle/Chips/%4.png\"}]\n}\n")
        .arg(name)
        .arg(width)
        .arg(height)
        .arg(sprite)
        .toUtf8();
}

} // namespace

void draw_chips(Output& output) {
    using present::catalogue::chip_flight_names;
    using present::catalogue::chip_pile_names;
    // The index picks the shape, so the catalogue must list pile names from smallest to biggest.
    for (std::size_t i = 0; i < chip_pile_names.size(); ++i) {
        const QString name = qs(chip_pile_names[i]);
        const QImage image = pile(static_cast<int>(i));
        output.save(image, QStringLiteral("spritebundle/Chips/Pile_") + name);
        output.save_text(chip_template(name, QStringLiteral("Pile_") + name, image.width(), image.height()),
                         QStringLiteral("prefabbundle/chip_") + name + QStringLiteral(".json"));
    }
    // Templates of both loops go to prefabbundle/chip_ plus the name, so a name must not appear in
    // both lists. Here the index sets the number of chips: index 0 gives one, index 3 gives four.
    for (std::size_t i = 0; i < chip_flight_names.size(); ++i) {
        const QString name = qs(chip_flight_names[i]);
        const QImage image = flight(static_cast<int>(i));
        output.save(image, QStringLiteral("spritebundle/Chips/Fly_") + name);
        output.save_text(chip_template(name, QStringLiteral("Fly_") + name, image.width(), image.height()),
                         QStringLiteral("prefabbundle/chip_") + name + QStringLiteral(".json"));
    }
    output.save(coin(), QStringLiteral("spritebundle/UI/Coin"));
}

} // namespace holdem::art
