#include "windows/widgets/built_in_picture.h"

#include "windows/widgets/picture_pixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>

#include <cstring>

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

}  // namespace

QString laid_down_pixels_path(const QString& path, const QSize& stretched_to) {
    const QString folder = QStringLiteral(":/kitvane/");
    const QString png = QStringLiteral(".png");
    if (!path.startsWith(folder) || !path.endsWith(png))
        return {};
    QString name = path.mid(folder.size(), path.size() - folder.size() - png.size());
    if (stretched_to.isValid())
        name += QStringLiteral("-%1x%2").arg(stretched_to.width()).arg(stretched_to.height());
    return folder + QStringLiteral("pixels/") + name + QStringLiteral(".pixels");
}

namespace {

// The pixels laid down at build time for a picture of ":/kitvane/", where the build made them; a
// null image otherwise, or where they do not hold together.
QImage laid_down_pixels(const QString& path, const QSize& stretched_to = QSize()) {
    const QString pixels_path = laid_down_pixels_path(path, stretched_to);
    if (pixels_path.isEmpty())
        return {};
    const QResource pixels(pixels_path);
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const qint64 size = pixels.size();
    PicturePixelsHeader header{};
    if (size < qint64(sizeof header))
        return {};
    std::memcpy(&header, pixels.data(), sizeof header);
    const auto format = QImage::Format(header.format);
    if (std::memcmp(header.magic, kPicturePixelsMagic, sizeof header.magic) != 0 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || header.width == 0 ||
        header.height == 0 || header.width > 16384 || header.height > 16384 ||
        size != qint64(sizeof header) + qint64(header.width) * header.height * 4)
        return {};
    // Copied into an image of its own: the resource's bytes need not be aligned as an image's are.
    QImage image(int(header.width), int(header.height), format);
    if (image.isNull())
        return {};
    const uchar* row = pixels.data() + sizeof header;
    const qsizetype row_bytes = qsizetype(header.width) * 4;
    for (int y = 0; y < image.height(); ++y, row += row_bytes)
        std::memcpy(image.scanLine(y), row, std::size_t(row_bytes));
    return image;
}

QPixmap read_picture(const QString& path, qreal device_pixel_ratio) {
    if (const QString twin_file = twin_path(path); device_pixel_ratio >= kTwinFrom && QFile::exists(twin_file)) {
        QImage twin = read_png(twin_file);
        if (!twin.isNull()) {
            twin.setDevicePixelRatio(2);
            return QPixmap::fromImage(std::move(twin));
        }
    }
    if (QImage pixels = laid_down_pixels(path); !pixels.isNull())
        return QPixmap::fromImage(std::move(pixels));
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

QPixmap laid_down_stretched_picture(const QString& path, const QSize& size) {
    if (!size.isValid())
        return {};
    return QPixmap::fromImage(laid_down_pixels(path, size));
}

// The windows are made before they are shown, so the screen they will stand on is not known
// yet: the densest screen of the desktop decides, so that no screen shows a blurred picture.
QPixmap built_in_picture(const QString& path) {
    return built_in_picture(path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace kitvane
