/*
 * Composes the large pictures from a few shared painters: a patterned backdrop, an oval table,
 * small cards, chip piles and the logo. Colours come from a table of themes, and sizes follow from
 * the rectangle or height handed to each painter, so the same code serves landscape and portrait
 * canvases. draw_loading() is the way in: the position of a name in the catalogue lists chooses
 * the theme and cards of a loading scene, and the remaining pictures are saved under fixed names.
 */
#include "client/present/assets/asset_catalogue.h"
#include "tools/art/parts.h"

#include <QRadialGradient>
#include <QtMath>

// Large pictures: the loading screens, the two table felts, the lobby background and the logo.
namespace holdem::art {
namespace {

// felt and rail colour the table, while sky colours the backdrop behind it.
struct Theme {
    QColor felt;
    QColor rail;
    QColor sky;
};

// Loading scenes pick a row by variant. Row 0 also colours the plain felt pictures and row 1 the
// lobby background, so editing those rows changes more than the loading screens.
const Theme themes[] = {
    {QColor(0x1B, 0x7F, 0x4A), QColor(0x5D, 0x35, 0x1F), QColor(0x0B, 0x2A, 0x1E)},
    {QColor(0x1D, 0x5F, 0xA8), QColor(0x3E, 0x27, 0x23), QColor(0x0A, 0x1A, 0x33)},
    {QColor(0x8E, 0x1F, 0x3A), QColor(0x4E, 0x2C, 0x1A), QColor(0x24, 0x0A, 0x12)},
};

// An oval table filling rect: wooden rail, felt with a soft light and an inner line.
void table(QPainter& painter, const QRectF& rect, const Theme& theme) {
    // Sizes follow the shorter side, so the rail is equally wide all round. A table 628 by 348
    // gets a rail of about 21 and a corner radius of 174, which turns the short ends into half
    // circles.
    const qreal rail = qMin(rect.width(), rect.height()) * 0.06;
    painter.setPen(QPen(theme.rail.darker(160), 2));
    QLinearGradient wood(rect.topLeft(), rect.bottomLeft());
    wood.setColorAt(0, theme.rail.lighter(140));
    wood.setColorAt(1, theme.rail.darker(120));
    painter.setBrush(wood);
    const qreal radius = qMin(rect.width(), rect.height()) / 2;
    painter.drawRoundedRect(rect, radius, radius);
    const QRectF felt = rect.adjusted(rail, rail, -rail, -rail);
    QRadialGradient light(felt.center(), qMax(felt.width(), felt.height()) * 0.6);
    light.setColorAt(0, theme.felt.lighter(125));
    light.setColorAt(1, theme.felt.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    // The radius shrinks by the same amount as the rectangle; keeping the outer radius would make
    // the rail uneven around the curves. The inner line below follows the same rule.
    const qreal felt_radius = radius - rail;
    painter.drawRoundedRect(felt, felt_radius, felt_radius);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 2));
    painter.setBrush(Qt::NoBrush);
    const QRectF line = felt.adjusted(rail * 0.8, rail * 0.8, -rail * 0.8, -rail * 0.8);
    const qreal line_radius = felt_radius - rail * 0.8;
    painter.drawRoundedRect(line, line_radius, line_radius);
}

// The suit grid starts at the canvas origin and uses just the size of rect, so rect has to begin
// at 0, 0, as it does in both callers. Odd rows shift by half a cell. The loops run past the far
// edges: a width of 640 gives columns 0 to 14, the last at x 672.
void backdrop(QPainter& painter, const QRectF& rect, const Theme& theme) {
    // On a 640 by 360 canvas the radius is 480 while the corners lie about 367 from the centre, so
    // the corners stay a little lighter than the plain sky colour.
    QRadialGradient glow(rect.center(), qMax(rect.width(), rect.height()) * 0.75);
    glow.setColorAt(0, theme.sky.lighter(220));
    glow.setColorAt(1, theme.sky);
    painter.fillRect(rect, glow);
    // Faint suit pattern.
    for (int row = 0; row * 48 < rect.height() + 48; ++row)
        for (int col = 0; col * 48 < rect.width() + 48; ++col)
            draw_suit(painter, (row + col) % 4, QPointF(col * 48 + (row % 2) * 24, row * 48), 16,
                      QColor(255, 255, 255, 14));
}

// A face-up card picture drawn small (a plain card with a big index), for the loading scenes.
void mini_card(QPainter& painter, QPointF centre, qreal height, qreal angle, int suit, const QString& rank) {
    const qreal width = height * 0.71;
    // Moving the origin to the card's centre lets it turn about its own middle and be laid out
    // around 0, 0. restore() then undoes this for the next card.
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
    painter.setBrush(QColor(0xFD, 0xFD, 0xFA));
    painter.drawRoundedRect(QRectF(-width / 2, -height / 2, width, height), height * 0.07, height * 0.07);
    // Suits 1 and 2 are the red ones; 0 and 3 are dark.
    const QColor color = suit == 1 || suit == 2 ? QColor(0xC6, 0x28, 0x28) : QColor(0x1C, 0x1C, 0x1C);
    painter.setPen(color);
    painter.setFont(ui_font(qRound(height * 0.2)));
    painter.drawText(QRectF(-width / 2 + 3, -height / 2 + 2, width * 0.4, height * 0.24), Qt::AlignCenter,
                     rank);
    draw_suit(painter, suit, QPointF(0, height * 0.08), height * 0.42, color);
    painter.restore();
}

// base is the centre of the lowest chip's top face, and the pile grows upwards from it. Chips are
// painted from the bottom up so that each covers part of the one below; at width 34 they rise by
// 5.44. A count of 0 draws nothing.
void chip_pile(QPainter& painter, QPointF base, qreal width, int count, const QColor& color) {
    for (int i = 0; i < count; ++i) {
        const QRectF top(base.x() - width / 2, base.y() - i * width * 0.16 - width * 0.2, width, width * 0.4);
        painter.setPen(QPen(color.darker(170), 1));
        painter.setBrush(color.darker(120));
        // The darker ellipse, set slightly lower, shows beneath the face as the chip's edge.
        painter.drawEllipse(top.translated(0, width * 0.1));
        painter.setBrush(color);
        painter.drawEllipse(top);
        painter.setPen(QPen(Qt::white, width * 0.05, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(top.adjusted(width * 0.12, width * 0.05, -width * 0.12, -width * 0.05));
    }
}

// Scales by the height of rect alone; its width just limits the text area. At height 72 the suit
// is 57.6 in size and the text begins 64.8 from the left.
void logo(QPainter& painter, const QRectF& rect) {
    const qreal size = rect.height();
    draw_suit(painter, 0, QPointF(rect.left() + size * 0.45, rect.center().y()), size * 0.8,
              QColor(0xFF, 0xC1, 0x07));
    outlined_text(painter, rect.adjusted(size * 0.9, 0, 0, 0), QStringLiteral("Texas Hold'em"),
                  ui_font(qRound(size * 0.52)), Qt::white, QColor(0x21, 0x12, 0x00), size * 0.05,
                  Qt::AlignLeft | Qt::AlignVCenter);
}

// variant indexes the themes and both card tables, so it has to be 0, 1 or 2.
QImage loading_picture(int variant, bool horizontal) {
    const int width = horizontal ? 640 : 360, height = horizontal ? 360 : 640;
    // A QImage made this way starts with undefined pixels, so backdrop() has to come first and
    // fill the whole canvas.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    antialias(painter);
    const Theme& theme = themes[variant];
    const QRectF area(0, 0, width, height);
    backdrop(painter, area, theme);
    const QRectF table_rect = horizontal ? QRectF(80, 130, 480, 210) : QRectF(30, 250, 300, 330);
    table(painter, table_rect, theme);
    const QPointF middle = table_rect.center();
    // Each row pairs with the row of ranks below it, column by column. Variant 1, for instance,
    // shows three sevens, an ace and a two.
    const int suits[3][5] = {{0, 2, 2, 1, 3}, {1, 1, 1, 0, 2}, {3, 0, 2, 3, 1}};
    const char* ranks[3][5] = {
        {"A", "K", "Q", "J", "10"}, {"7", "7", "7", "A", "2"}, {"9", "10", "J", "Q", "K"}};
    const qreal card_height = horizontal ? 70 : 64;
    // Cards fan out around the middle one: i - 2 runs from -2 to 2, giving tilts from -6 to 6
    // degrees. At height 70 they are 54.6 apart and 49.7 wide, which leaves a narrow gap.
    for (int i = 0; i < 5; ++i)
        mini_card(painter, middle + QPointF((i - 2) * card_height * 0.78, -card_height * 0.2), card_height,
                  (i - 2) * 3.0, suits[variant][i], QString::fromLatin1(ranks[variant][i]));
    // Pile positions are multiples of the card height, so they keep their place relative to the
    // cards in both layouts.
    chip_pile(painter, middle + QPointF(-card_height * 1.2, card_height * 0.75), 34, 4,
              QColor(0xE5, 0x39, 0x35));
    chip_pile(painter, middle + QPointF(-card_height * 0.6, card_height * 0.8), 34, 6,
              QColor(0x1E, 0x88, 0xE5));
    chip_pile(painter, middle + QPointF(card_height * 0.9, card_height * 0.78), 34, 3,
              QColor(0x26, 0x26, 0x26));
    logo(painter, horizontal ? QRectF(140, 36, 380, 70) : QRectF(24, 110, 320, 64));
    return image;
}

QImage felt_picture(bool horizontal) {
    const int width = horizontal ? 640 : 360, height = horizontal ? 360 : 640;
    // table() leaves the corners outside the oval unpainted, so this starts from blank() rather
    // than a bare QImage.
    QImage image = blank(width, height);
    QPainter painter(&image);
    antialias(painter);
    table(painter, QRectF(6, 6, width - 12, height - 12), themes[0]);
    painter.setPen(QColor(255, 255, 255, 40));
    painter.setFont(ui_font(horizontal ? 34 : 28));
    painter.drawText(QRectF(0, height * 0.62, width, 50), Qt::AlignCenter, QStringLiteral("TEXAS HOLD'EM"));
    return image;
}

// One picture per layout, so that neither is stretched onto the other's canvas.
QImage background(bool horizontal) {
    const int width = horizontal ? 640 : 360, height = horizontal ? 360 : 640;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    antialias(painter);
    // Fills the whole canvas, which the bare image above relies on.
    backdrop(painter, QRectF(0, 0, width, height), themes[1]);
    return image;
}

QImage logo_picture() {
    QImage image = blank(400, 80);
    QPainter painter(&image);
    antialias(painter);
    logo(painter, QRectF(4, 4, 392, 72));
    return image;
}

} // namespace

// Entry i of either list gets the same theme and cards, so matching positions show one scene in
// two layouts. Neither list may grow beyond three names without new rows in the scenery tables.
void draw_loading(Output& output) {
    using present::catalogue::loading_pictures_horizontal;
    using present::catalogue::loading_pictures_vertical;
    for (std::size_t i = 0; i < loading_pictures_horizontal.size(); ++i)
        output.save(loading_picture(static_cast<int>(i), true),
                    QStringLiteral("spritebundle/") + qs(loading_pictures_horizontal[i]));
    for (std::size_t i = 0; i < loading_pictures_vertical.size(); ++i)
        output.save(loading_picture(static_cast<int>(i), false),
                    QStringLiteral("spritebundle/") + qs(loading_pictures_vertical[i]));
    output.save(felt_picture(true), QStringLiteral("spritebundle/UI/Table_H"));
    output.save(felt_picture(false), QStringLiteral("spritebundle/UI/Table_V"));
    output.save(background(true), QStringLiteral("spritebundle/UI/Background"));
    output.save(background(false), QStringLiteral("spritebundle/UI/Background_V"));
    output.save(logo_picture(), QStringLiteral("spritebundle/UI/Logo"));
}

} // namespace holdem::art
