#include "windows/widgets/built_in_picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

namespace kitvane {

namespace {

// From this device pixel ratio on, the twice-sized twin is nearer to what the screen shows than
// the plain picture (Qt's own choice of an @2x file for an icon).
constexpr qreal kTwinFrom = 1.5;

QImage read_png(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString twin_path(const QString& path) {
    QString twin = path;
    const qsizetype dot = twin.lastIndexOf(QLatin1Char('.'));
    twin.insert(dot < 0 ? twin.size() : dot, QStringLiteral("@2x"));
    return twin;
}

QPixmap read_picture(const QString& path, qreal device_pixel_ratio) {
    if (const QString twin_file = twin_path(path); device_pixel_ratio >= kTwinFrom && QFile::exists(twin_file)) {
        QImage twin = read_png(twin_file);
        if (!twin.isNull()) {
            twin.setDevicePixelRatio(2);
            return QPixmap::fromImage(std::move(twin));
        }
    }
    return QPixmap::fromImage(read_png(path));
}

}  // namespace

// A picture is decoded once: the main window alone shows the marble on ten controls, and a
// PNG's decoding is most of what building the window costs. The pixmaps share one copy of the
// pixels; one the cache has let go is simply read again.
QPixmap built_in_picture(const QString& path, qreal device_pixel_ratio) {
    const QString key = QStringLiteral("kitvane:%1@%2").arg(path).arg(device_pixel_ratio >= kTwinFrom ? 2 : 1);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = read_picture(path, device_pixel_ratio);
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

// The windows are made before they are shown, so the screen they will stand on is not known
// yet: the densest screen of the desktop decides, so that no screen shows a blurred picture.
QPixmap built_in_picture(const QString& path) {
    return built_in_picture(path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace kitvane
