#include "windows/widgets/app_icon.h"

#include <QString>

namespace kitvane {

QIcon kitvane_icon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/kitvane/icon.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/kitvane/icon-256.png"), QSize(256, 256));
    return icon;
}

}  // namespace kitvane
