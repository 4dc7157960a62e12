// Build-time helper: writes a PNG's pixels in the form the program reads without decoding
// (windows/widgets/picture_pixels.h). Usage: picture_pixels <picture.png> <output>
#include "windows/widgets/picture_pixels.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture.png> <output>\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    image = image.convertToFormat(kitvane::picture_pixels_format(image));
    kitvane::PicturePixelsHeader header{};
    std::memcpy(header.magic, kitvane::kPicturePixelsMagic, sizeof header.magic);
    header.width = std::uint32_t(image.width());
    header.height = std::uint32_t(image.height());
    header.format = std::uint32_t(image.format());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    bool written = out.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header);
    const qsizetype row_bytes = qsizetype(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row_bytes) == row_bytes;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        out.remove();
        return 1;
    }
    return 0;
}
