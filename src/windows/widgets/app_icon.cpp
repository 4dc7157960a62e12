/*
 * Builds one icon from two built-in pictures, leaving Qt to choose between them by the size asked
 * for.
 */
#include "windows/widgets/app_icon.h"

#include "windows/widgets/built_in_picture.h"

#include <QString>

namespace kitvane {

QIcon kitvane_icon() {
    QIcon icon;
    icon.addPixmap(built_in_picture(QStringLiteral(":/kitvane/icon.png")));
    icon.addPixmap(built_in_picture(QStringLiteral(":/kitvane/icon-256.png")));
    return icon;
}

}  // namespace kitvane
