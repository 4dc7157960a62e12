#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace kitvane::skingen {

// A colour as three channels in 0..255, for mixing before it is rounded into a pixel.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

inline Rgb rgb(int r, int g, int b) { return {double(r), double(g), double(b)}; }

inline Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Adds `delta` to every channel: positive lightens, negative darkens.
inline Rgb lift(const Rgb& c, double delta) { return {c.r + delta, c.g + delta, c.b + delta}; }

inline int channel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

inline QRgb opaque(const Rgb& c) { return qRgb(channel(c.r), channel(c.g), channel(c.b)); }

inline QColor qcolor(const Rgb& c) { return QColor(channel(c.r), channel(c.g), channel(c.b)); }

inline Rgb from_pixel(QRgb p) { return rgb(qRed(p), qGreen(p), qBlue(p)); }

// A new opaque picture of the given size, every pixel black.
inline QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

// A new picture of the given size, every pixel transparent.
inline QImage clear(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace kitvane::skingen
