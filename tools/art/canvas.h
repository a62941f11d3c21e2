#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <string_view>

// Shared drawing helpers for the art generator: output, fonts, suit shapes and common shapes.
namespace holdem::art {

// Where pictures go: root is the assets folder; names are relative paths without extension.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class Output {
public:
    explicit Output(QString root) : m_root(std::move(root)) {}
    // Saves as PNG at root/<relative>.png, creating folders. Returns false on failure.
    bool save(const QImage& image, const QString& relative);
    // Writes a text file at root/<relative> (the extension included).
    bool save_text(const QByteArray& text, const QString& relative);
    // A picture the generator has no drawing for; counted as a failure.
    void missing(const QString& what);
    int saved() const { return m_saved; }
    int failed() const { return m_failed; }

private:
    QString m_root;
    int m_saved = 0;
    int m_failed = 0;
};

QImage blank(int width, int height);
void antialias(QPainter& painter);

// The bundled interface font (registered once from the assets folder), at a pixel size.
void register_font(const QString& assets_root);
QFont ui_font(int pixel_size, QFont::Weight weight = QFont::Bold);

// Suit outline centred on (0, 0) with height 1; suit 0..3 is spade, diamond, heart, club.
QPainterPath suit_path(int suit);
void draw_suit(QPainter& painter, int suit, QPointF centre, qreal height, const QColor& color);

// Rounded rectangle filled with a vertical gradient and an optional outline.
void gradient_box(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top,
                  const QColor& bottom, const QColor& outline = Qt::transparent, qreal outline_width = 0);
// Text drawn with a dark outline so it reads on any background.
void outlined_text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                   const QColor& fill, const QColor& outline, qreal outline_width,
                   int flags = Qt::AlignCenter);
QPainterPath star_path(QPointF centre, qreal outer, qreal inner, int points = 5);

} // namespace holdem::art
