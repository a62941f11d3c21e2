/*
 * Holds the tools the picture painters share: writing files, the interface font, and basic shapes.
 * Output turns relative names into files under its root and counts successes and failures, so one
 * bad picture doesn't stop a run. Shapes are built as paths, suits at unit size around the origin,
 * and scaled when drawn. The font family is shared state that register_font sets and ui_font
 * reads, so registration has to come before any text is drawn.
 */
#include "tools/art/canvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QTransform>
#include <QtMath>
#include <cstdio>

namespace holdem::art {

namespace {
// Stays in use when the bundled font can't be loaded.
QString g_family = QStringLiteral("Sans");

// Boolean path operations flatten curves with a fixed tolerance, so unit-sized shapes are joined
// at a large scale and scaled back to keep their curves smooth.
QPainterPath united_smooth(const QPainterPath& a, const QPainterPath& b) {
    const QTransform up = QTransform::fromScale(1000, 1000);
    const QTransform down = QTransform::fromScale(0.001, 0.001);
    return down.map(up.map(a).united(up.map(b)));
}

// Two round lobes joined by their tangents to a point, height about 1 around the origin; the
// spade's point is at the top and its lobes sit higher to leave room for the stem.
QPainterPath heart_lobes(bool upturned) {
    // Y grows downwards, so the heart's point is at +0.5 and the upturned one's at -0.5; sign
    // moves the joining points to the side facing the point.
    const qreal sign = upturned ? -1 : 1;
    const qreal radius = 0.25;
    const qreal lobe_y = upturned ? 0.06 : -0.2;
    const qreal point_y = upturned ? -0.5 : 0.5;
    // 0.7071 is the sine and cosine of 45 degrees, so the straight edges leave each lobe at its
    // 45-degree point. For the heart that is about (0.417, -0.023), running to (0, 0.5).
    const qreal tangent_x = 0.24 + radius * 0.7071;
    const qreal tangent_y = lobe_y + radius * 0.7071 * sign;
    QPainterPath path;
    // The lobes overlap slightly around x = 0 (0.25 radius, 0.24 offset). Under the default
    // odd-even rule that sliver would be a hole.
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QPointF(-0.24, lobe_y), radius, radius);
    path.addEllipse(QPointF(0.24, lobe_y), radius, radius);
    QPainterPath point;
    point.moveTo(-tangent_x, tangent_y);
    // Dipping to the lobes' own height in the middle keeps the notch between them open.
    point.lineTo(0, lobe_y);
    point.lineTo(tangent_x, tangent_y);
    point.lineTo(0, point_y);
    point.closeSubpath();
    return united_smooth(path, point);
}
} // namespace

bool Output::save(const QImage& image, const QString& relative) {
    const QString path = m_root + QLatin1Char('/') + relative + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // PNG is lossless, so the quality number affects only file size and time; a low one asks for a
    // small file.
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++m_failed;
        return false;
    }
    ++m_saved;
    return true;
}

bool Output::save_text(const QByteArray& text, const QString& relative) {
    const QString path = m_root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Writing fewer bytes than the text holds counts as a failure, like a file that won't open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++m_failed;
        return false;
    }
    ++m_saved;
    return true;
}

void Output::missing(const QString& what) {
    std::fprintf(stderr, "no drawing for %s\n", qPrintable(what));
    ++m_failed;
}

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    return image;
}

void antialias(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void register_font(const QString& assets_root) {
    const int id = QFontDatabase::addApplicationFont(assets_root + QStringLiteral("/fonts/wqy-microhei.ttc"));
    // A font that fails to load yields an empty list, and the family then stays as it was.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        g_family = families.front();
}

QFont ui_font(int pixel_size, QFont::Weight weight) {
    QFont font(g_family);
    // Pixels rather than points keep text the same size whatever the screen resolution, which the
    // fixed layouts rely on.
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    return font;
}

QPainterPath suit_path(int suit) {
    QPainterPath path;
    switch (suit) {
    case 1: // diamond
        path.moveTo(0, -0.5);
        // The control points lie inside the straight edges, which makes the diamond's sides curve
        // inwards.
        path.quadTo(0.12, -0.2, 0.38, 0);
        path.quadTo(0.12, 0.2, 0, 0.5);
        path.quadTo(-0.12, 0.2, -0.38, 0);
        path.quadTo(-0.12, -0.2, 0, -0.5);
        break;
    case 2: // heart: two lobes joined by their tangents to the point
        path = heart_lobes(false);
        break;
    case 0: { // spade: an upturned heart with a flared stem
        path = heart_lobes(true);
        QPainterPath stem;
        // The stem begins inside the lobes, so the union leaves no gap between them.
        stem.moveTo(0.04, 0.12);
        stem.quadTo(0.07, 0.38, 0.2, 0.5);
        stem.lineTo(-0.2, 0.5);
        stem.quadTo(-0.07, 0.38, -0.04, 0.12);
        stem.closeSubpath();
        path = united_smooth(path, stem);
        break;
    }
    // Also catches any number outside 0 to 3.
    default: { // club: three leaves and a stem
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QPointF(0, -0.24), 0.22, 0.22);
        path.addEllipse(QPointF(-0.24, 0.08), 0.22, 0.22);
        path.addEllipse(QPointF(0.24, 0.08), 0.22, 0.22);
        // The lower leaves end 0.02 short of the centre line on either side; this block closes the
        // gap and ties the three together.
        path.addRect(QRectF(-0.08, -0.1, 0.16, 0.3));
        QPainterPath stem;
        stem.moveTo(0.03, 0.1);
        stem.quadTo(0.06, 0.38, 0.2, 0.5);
        stem.lineTo(-0.2, 0.5);
        stem.quadTo(-0.06, 0.38, -0.03, 0.1);
        stem.closeSubpath();
        path = united_smooth(path, stem);
        break;
    }
    }
    return path;
}

void draw_suit(QPainter& painter, int suit, QPointF centre, qreal height, const QColor& color) {
    painter.save();
    painter.translate(centre);
    painter.scale(height, height);
    // No pen, because the scale would enlarge its width as well.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(suit_path(suit));
    painter.restore();
}

void gradient_box(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top,
                  const QColor& bottom, const QColor& outline, qreal outline_width) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    if (outline_width > 0)
        painter.setPen(QPen(outline, outline_width));
    else
        painter.setPen(Qt::NoPen);
    // A stroke is centred on its edge, so the box shrinks by half the width and the outline stays
    // inside rect. The pen and brush set here remain on the painter afterwards.
    const qreal inset = outline_width / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
}

void outlined_text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                   const QColor& fill, const QColor& outline, qreal outline_width, int flags) {
    QPainterPath path;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    // Without a centre or right flag the text starts at the left. Vertical flags have no effect:
    // the line is centred in the rectangle's height.
    qreal x = rect.left();
    if (flags & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    else if (flags & Qt::AlignRight)
        x = rect.right() - width;
    const qreal y = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    path.addText(QPointF(x, y), font, text);
    painter.save();
    // The pen is doubled because the fill covers its inner half: an outline_width of 2.5 strokes 5
    // and shows 2.5.
    painter.setPen(QPen(outline, outline_width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

QPainterPath star_path(QPointF centre, qreal outer, qreal inner, int points) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        // Starts straight up and steps by half a point: with five points that is 36 degrees,
        // giving ten corners that alternate between the outer and inner radius.
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace holdem::art
