#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace kitvane {

// One of the program's own pictures (":/kitvane/<name>.png"), read as the PNG it is, or an empty
// pixmap when it cannot be read. Qt's own reader is used at once, without first asking every
// installed image format plugin (loading each) whether it would rather read the picture.
//
// On a screen of 1.5 or more times the usual density (a desktop scale of 150 % or 200 %) the
// picture's twin drawn at twice the size (<name>@2x.png) is read where there is one: a pixmap
// of device pixel ratio 2 that shows at the same size as the plain picture, but sharp.
QPixmap built_in_picture(const QString& path);

// The pictures the main window shows at start are also built in as their pixels, laid down at
// build time (picture_pixels.h), and taken from there on screens of the usual density: the
// same picture without a PNG's decoding. The resource those pixels of `path` would be at; with
// `stretched_to`, those of the picture stretched to that many pixels (stretched_picture()).
QString laid_down_pixels_path(const QString& path, const QSize& stretched_to = QSize());

// The plain picture of `path` stretched to `size` pixels at build time, where the build laid it
// down so (the sizes the main window's stone panels have on a screen of the usual density); an
// empty pixmap otherwise.
QPixmap laid_down_stretched_picture(const QString& path, const QSize& size);

// The same, for a screen of `device_pixel_ratio`.
QPixmap built_in_picture(const QString& path, qreal device_pixel_ratio);

}  // namespace kitvane
