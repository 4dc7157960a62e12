#pragma once

#include "addons/side.h"

#include <QString>

#include <vector>

namespace kitvane {

// One operation on the add-on files that can be taken back and done again: what it did, and
// where everything it moved lies now.
struct Step {
    enum class Kind {
        Move,     // Activate, Unactivate, a name dragged to the other list
        Delete,   // an add-on deleted into the trash
        Install,  // a file installed from the install window, a drop or the command line
        Batch,    // several moves or deletes done at once: `parts`, all of one kind and one folder
        Group,    // several steps taken as one (the files installed from one archive): `parts`
    };

    Kind kind = Kind::Move;
    QString name;         // the add-on's file name
    Side side = Side::Disabled;  // Move: the list it left; Delete: its list; Install: the list of its folder, where one shows it
    QString from_folder;  // Move: the folder it left; Install: the folder of the file installed
    QString to_folder;    // Move: the folder it went to; Delete: its folder; Install: the destination folder
    QString in_trash;     // Delete: where the trash holds it; Install, undone: where the installed file went
    QString replaced_in_trash;  // Move, Install: where the file that stood at its new name went
    bool listed = false;  // Delete: it went on the deleted add-ons list with this delete
    std::vector<Step> parts;  // Batch: one step per add-on, each a Move or each a Delete, in the list's order;
                              // Group: its steps in the order they were done
};

}  // namespace kitvane
