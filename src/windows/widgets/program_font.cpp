/*
 * Starts from the application's current font, so its weight and style carry over, and replaces the
 * family only where the narrow one is installed.
 */
#include "windows/widgets/program_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace kitvane {

QFont program_font() {
    QFont font = QApplication::font();
    if (const QString narrow = QStringLiteral("DejaVu Sans Condensed"); QFontDatabase::hasFamily(narrow))
        font.setFamily(narrow);
    font.setPointSize(8);
    return font;
}

void use_program_font() { QApplication::setFont(program_font()); }

}  // namespace kitvane
