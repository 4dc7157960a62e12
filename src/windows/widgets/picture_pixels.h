#pragma once

#include <QImage>

#include <cstdint>

namespace kitvane {

// A picture's pixels as the program shows them, laid down at build time so that a start need
// not decode a PNG: a header, then the rows of a QImage of `format` (4 bytes a pixel, no padding).
// Written by the build's picture_pixels tool, on the machine the program is built for.
struct PicturePixelsHeader {
    char magic[4];  // "KVPX"
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;  // a QImage::Format of 4 bytes a pixel
};
static_assert(sizeof(PicturePixelsHeader) == 16);

inline constexpr char kPicturePixelsMagic[4] = {'K', 'V', 'P', 'X'};

// The format the pixels are kept in: what a pixmap holds on the screen anyway.
inline QImage::Format picture_pixels_format(const QImage& image) {
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// A picture stretched to `size` device pixels, smoothly: how the window's stone panels fill their
// places, whether at build time or at run time.
inline QImage stretched_picture(const QImage& picture, const QSize& size) {
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace kitvane
