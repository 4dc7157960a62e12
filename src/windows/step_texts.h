#pragma once

#include "addons/outcome.h"
#include "addons/step.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kitvane {

// The status line's words for what an operation, or a step taken back or done again, did to
// the add-ons and to the files of the same name they replaced. Each is one line.
class StepTexts {
    Q_DECLARE_TR_FUNCTIONS(kitvane::StepTexts)

public:
    // The names as shown, the first few of them: "a.pak", "a.pak and b.pak", "a.pak, b.pak and
    // c.pak", "a.pak, b.pak, c.pak and 4 more"; a very long name is cut in its middle.
    static QString listed_names(const QStringList& names);
    // What became of the files of the same name, in one clause per fate ("hotel.pak replaced,
    // the old one is in the trash: Ctrl+Z brings it back"), `undo_keys` naming the keys of Undo;
    // empty where there were none.
    static QString same_names(const std::vector<Outcome::SameName>& same_names, const QString& undo_keys);
    // `line` and, where there is one, the clause of the files of the same name after it.
    static QString with_same_names(const QString& line, const std::vector<Outcome::SameName>& same_names,
                                   const QString& undo_keys);
    // What the step did to `count` of its add-ons: "hotel.pak activated" where it has the one,
    // "50 add-ons activated", "4 add-ons from pack.zip installed".
    static QString what_it_did(const Step& step, int count);
    // The line for a step taken back (`back`) or done again: " Undone: 50 add-ons activated",
    // with what became of the files of the same name; empty where nothing of it changed.
    static QString ran(const Step& step, const Outcome& outcome, bool back, const QString& undo_keys);
    // The line for the installs of `steps`, done one after another: " hotel.pak installed", with
    // the files of the same name they replaced.
    static QString installed(const std::vector<std::shared_ptr<Step>>& steps, const QString& undo_keys);
};

}  // namespace kitvane
