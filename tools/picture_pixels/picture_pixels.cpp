// Build-time helper: writes a PNG's pixels in the form the program reads without decoding
// (windows/widgets/picture_pixels.h), as it is or stretched smoothly to a size the program shows it
// at, as the program would stretch it. Usage: picture_pixels <picture.png> <output> [WIDTHxHEIGHT]
#include "windows/widgets/picture_pixels.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSize>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QSize stretched;
    if (argc == 4) {
        // A side that is not a number becomes 0, and an argument without exactly one x leaves the
        // size at its default of -1 by -1. QSize counts both as empty, so the test below turns
        // away "640" and "640xabc" alike.
        const QList<QByteArray> sides = QByteArray(argv[3]).split('x');
        if (sides.size() == 2)
            stretched = QSize(sides[0].toInt(), sides[1].toInt());
    }
    if ((argc != 3 && argc != 4) || (argc == 4 && (stretched.isEmpty() || stretched.width() > 16384 || stretched.height() > 16384))) {
        std::fprintf(stderr, "usage: %s <picture.png> <output> [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // The rows are written below at four bytes a pixel, so the format picked here has to be a
    // 32-bit one.
    image = image.convertToFormat(kitvane::picture_pixels_format(image));
    if (stretched.isValid())
        image = kitvane::stretched_picture(image, stretched);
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
    // Counts the pixels alone, without any padding at the end of a scan line: 100 pixels give 400
    // bytes.
    const qsizetype row_bytes = qsizetype(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row_bytes) == row_bytes;
    // QFile buffers its writes, so a full disk may show only at the flush. The error is printed
    // before the remove, which could replace it.
    if (!written || !out.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        out.remove();
        return 1;
    }
    return 0;
}
