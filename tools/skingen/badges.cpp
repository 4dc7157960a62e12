/*
 * Paints three small pictures with QPainter and returns each as a new QImage. Measures are given
 * for scale 1 and multiplied by the scale, through the painter's transform or number by number, so
 * every density shares one layout. Two pictures are built here from paths, seeded noise and the
 * drawn hand; the third is put together from images the caller has drawn at the same scale. Layers
 * go on from back to front, so the order of the calls matters.
 */
#include "badges.h"

#include "glove.h"
#include "noise.h"
#include "ornament.h"
#include "paint.h"
#include "rng.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace kitvane::skingen {
namespace {

const Rgb kGreen = rgb(34, 78, 50);
const Rgb kGold = rgb(214, 172, 64);

// The sides run straight down to 45% of the box, then two mirrored curves meet in a point at the
// bottom middle. In the emblem's outer box, 30 high from y = 1, the curves start at y = 14.5.
QPainterPath shield(const QRectF& box) {
    const double mid = box.center().x();
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.top());
    path.lineTo(box.right(), box.top() + box.height() * 0.45);
    path.cubicTo(box.right(), box.top() + box.height() * 0.78, mid + box.width() * 0.2, box.bottom() - box.height() * 0.08,
                 mid, box.bottom());
    path.cubicTo(mid - box.width() * 0.2, box.bottom() - box.height() * 0.08, box.left(),
                 box.top() + box.height() * 0.78, box.left(), box.top() + box.height() * 0.45);
    path.closeSubpath();
    return path;
}

}  // namespace

QImage emblem(int scale) {
    const int s = scale;
    QImage image = clear(32 * s, 32 * s);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(s, s);
    const QPainterPath outer = shield(QRectF(2.0, 1.0, 28.0, 30.0));
    const QPainterPath inner = shield(QRectF(4.5, 3.5, 23.0, 24.5));
    painter.setPen(QPen(qcolor(rgb(96, 70, 20)), 1.0));
    painter.setBrush(qcolor(kGold));
    painter.drawPath(outer);
    painter.setPen(Qt::NoPen);
    QLinearGradient field(0, 3, 0, 28);
    field.setColorAt(0.0, qcolor(rgb(52, 112, 72)));
    field.setColorAt(1.0, qcolor(kGreen));
    painter.setBrush(field);
    painter.drawPath(inner);
    painter.setClipPath(inner);
    // The hand is drawn at the picture's own size, not enlarged.
    painter.resetTransform();
    painter.drawImage(QPointF(3.5 * s, 2.5 * s),
                      glove_charge(22 * s, Qt::white, qcolor(rgb(80, 130, 235)), qcolor(rgb(20, 50, 32))));
    return image;
}

QImage logo(const QString& family, int scale) {
    const int s = scale;
    const int width = 161 * s;
    const int height = 61 * s;
    QImage image = blank(width, height);
    const Noise cloud(401, 5, 2);
    const Noise warp(402, 4, 2);
    Rng grain(403);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            const double v = (y + 0.5) / height;
            Rgb c = mix(rgb(232, 236, 226), rgb(204, 214, 200), cloud.fractal(u, v, 4));
            const double w = warp.turbulence(u, v, 5);
            // Where the sine is zero the vein colour reaches its full 45%. The 16th power keeps
            // the veins thin: at a sine of 0.1 the share is already down to about 8%. The
            // turbulence bends them.
            c = mix(c, rgb(150, 166, 152), 0.45 * std::pow(1.0 - std::abs(std::sin(2.0 * std::numbers::pi * (2.0 * u + v) + 6.0 * w)), 16.0));
            // The grain is drawn from one running sequence, so another loop order would give other
            // pixels.
            image.setPixel(x, y, opaque(lift(c, grain.between(-2.0, 2.0))));
        }
    }
    const QColor line = qcolor(kGreen);
    const QColor highlight = qcolor(rgb(246, 248, 242));
    const Meander meander{4 * s, 2 * s, line, highlight, s};
    draw_meander(image, 3 * s, meander, s);
    draw_meander(image, height - 3 * s - meander.height(), meander, s);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family);
    font.setPixelSize(30 * s);
    font.setBold(true);
    const QString word = QStringLiteral("Kitvane");
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(word);
    // The ink box is measured from the start of the baseline, so its left and top are taken off to
    // centre the visible letters. At scale 1, a top of -22 and a height of 22 put the baseline at
    // 19.5 + 22 = 41.5.
    const QPointF origin((width - ink.width()) / 2.0 - ink.left(), (height - ink.height()) / 2.0 - ink.top());
    QPainterPath text;
    text.addText(origin, font, word);
    // Cut into the stone: light where the far wall catches the light, dark where it is in shade.
    painter.setPen(Qt::NoPen);
    // The face goes on last and covers all but a thin edge of the two shifted copies.
    painter.setBrush(highlight);
    painter.drawPath(text.translated(1.0 * s, 1.0 * s));
    painter.setBrush(qcolor(rgb(20, 50, 32)));
    painter.drawPath(text.translated(-0.6 * s, -0.6 * s));
    painter.setBrush(qcolor(kGreen));
    painter.drawPath(text);
    // A frame `scale` pixels wide round the edge.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A path fills by the odd-even rule unless told otherwise, so the inner rectangle becomes a
    // hole.
    QPainterPath frame;
    frame.addRect(0, 0, width, height);
    frame.addRect(s, s, width - 2 * s, height - 2 * s);
    painter.setBrush(line);
    painter.drawPath(frame);
    return image;
}

QImage picicon(const QImage& sandstone, const QImage& icon, int scale) {
    const int s = scale;
    QImage image = sandstone.copy(40 * s, 20 * s, 36 * s, 33 * s).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    QPainterPath frame;
    frame.addRect(0, 0, image.width(), image.height());
    frame.addRect(s, s, image.width() - 2 * s, image.height() - 2 * s);
    painter.fillPath(frame, qcolor(kGreen));
    // An icon 32 wide leaves 2 on either side. It reaches down to 1 + 32 = 33, over the frame's
    // bottom line, so it is drawn after the frame.
    painter.drawImage(2 * s, 1 * s, icon);
    return image;
}

}  // namespace kitvane::skingen
