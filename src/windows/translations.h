#pragma once

class QCoreApplication;

namespace kitvane {

// Puts the windows' texts, and the texts of Qt's own boxes and dialogs, into the language of the
// system's locale where a translation of them is there; English stays as it is otherwise.
// Called once, before the first window is made.
void use_system_language(QCoreApplication& app);

}  // namespace kitvane
