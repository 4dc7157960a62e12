#pragma once

#include "addons/outcome.h"
#include "addons/side.h"
#include "addons/trash_entry.h"

#include <QString>

#include <memory>
#include <vector>

namespace kitvane {

class Workspace;

// One operation on the add-on files, over one add-on or many, that can be taken back and done
// again: what it did to each add-on (a part), and where each lies now. Each part knows whether
// its change is in place: take_back() takes back the parts that are, do_again() does again
// those that are not; a part that cannot be taken back or done again stays as it is, and the
// outcome names it. Where the files are copied (another disk) the work runs as a job: the
// outcome is Started, and the parts learn where their files went when the job is done
// (Workspace::job_finished).
//
// A step is made by the workspace that did the operation and works through it: it lives no
// longer than that workspace.
class Step : public std::enable_shared_from_this<Step> {
public:
    enum class Kind {
        Move,     // Activate, Unactivate, names dragged to the other list
        Delete,   // add-ons deleted into the trash
        Install,  // files installed from the install window, a drop, the command line or an archive
    };

    struct Part {
        QString name;               // the add-on's file name
        QString in_trash;           // Delete: where the trash holds it; Install, taken back: where the installed file went
        TrashEntry trashed;         // what the trash held at in_trash when the file went there
        QString replaced_in_trash;  // Move, Install: where the file that stood at its new name went
        bool listed = false;        // Delete: it went on the deleted add-ons list with this delete
        bool done = false;          // the part's change is in place
    };

    Step(Workspace& workspace, Kind what, Side on, QString from, QString to)
        : kind(what), side(on), from_folder(std::move(from)), to_folder(std::move(to)), workspace_(workspace) {}

    // Takes back every part done: a move moved back (and a file it replaced back from the
    // trash), a delete taken back from the trash (and off the deleted add-ons list, where it put
    // it there), an install put into the trash (and a file it replaced back). Nothing is ever
    // replaced: where a name is taken again, that part stays and the outcome says so. The
    // add-ons are highlighted and shown where they are then.
    Outcome take_back();
    // Does every part taken back again.
    Outcome do_again();
    // How many parts are done now.
    int done_count() const;
    // The files of the same name the parts done put into the trash, in the order of the parts.
    std::vector<Outcome::SameName> replaced() const;

    Kind kind = Kind::Move;
    Side side = Side::Disabled;  // Move: the list the add-ons left; Delete: their list; Install: the list of its folder
    QString from_folder;         // Move: the folder they left; Install: the folder of the files installed
    QString to_folder;           // Move: the folder they went to; Delete: their folder; Install: the destination folder
    QString title;               // Install from an archive: the archive's file name
    std::vector<Part> parts;     // in the order they were done

private:
    Workspace& workspace_;
};

}  // namespace kitvane
