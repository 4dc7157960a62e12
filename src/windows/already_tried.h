#pragma once

#include "addons/deleted_addons.h"
#include "windows/message_boxes.h"

#include <QDate>
#include <QString>

namespace kitvane {

// The question asked before an add-on on the deleted add-ons list is installed or activated
// again; the date in the system's short date form.
QString already_tried_question(QDate deleted);

// Whether to go on installing or activating the add-on `name`: yes when it is not on the
// deleted add-ons list, else the user's answer to the question.
bool go_on_with(QWidget* parent, const QString& name, const DeletedAddons& deleted, MessageBoxes& boxes);

}  // namespace kitvane
