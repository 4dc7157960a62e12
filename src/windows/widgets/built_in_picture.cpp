#include "windows/widgets/built_in_picture.h"

#include <QImageReader>

namespace kitvane {

QPixmap built_in_picture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace kitvane
