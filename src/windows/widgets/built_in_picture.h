#pragma once

#include <QPixmap>
#include <QString>

namespace kitvane {

// One of the program's own pictures (":/kitvane/<name>.png"), read as the PNG it is, or an empty
// pixmap when it cannot be read. Qt's own reader is used at once, without first asking every
// installed image format plugin (loading each) whether it would rather read the picture.
QPixmap built_in_picture(const QString& path);

}  // namespace kitvane
