/*
 * Puts a yes/no question before the user only when an add-on's name has a recorded deletion date,
 * and words that question with the date.
 */
#include "windows/already_tried.h"

#include "windows/app_info.h"

#include <QCoreApplication>
#include <QLocale>

namespace kitvane {

QString already_tried_question(QDate deleted) {
    return QCoreApplication::translate("kitvane::MainWindow", "You have already tried this addon (deleted %1). Go on?")
        .arg(QLocale::system().toString(deleted, QLocale::ShortFormat));
}

bool go_on_with(QWidget* parent, const QString& name, const DeletedAddons& deleted, MessageBoxes& boxes) {
    const std::optional<QDate> when = deleted.deleted_on(name);
    // The || stops at an empty date, so *when is never read without a value.
    return !when || boxes.ask_yes_no(parent, app_title(), already_tried_question(*when));
}

}  // namespace kitvane
