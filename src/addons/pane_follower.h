#pragma once

#include "addons/addon_list.h"
#include "addons/info_pane.h"
#include "addons/side.h"
#include "platform/status.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace kitvane {

// What the status line speaks of, most urgent first; the window puts it into words.
struct PaneStatus {
    enum class Kind {
        StartUp,        // the start-up's own text (`detail`), or nothing
        NotesNotSaved,  // the last save of the shown add-on's info failed (`detail`: why)
        NotesWaiting,   // the notes of add-ons (`name` the first, `detail` how many) could not be saved
                        // and wait, kept, to be saved again
        Loading,        // the shown add-on's (`name`) info file is still being read, for a while
        InfoTrashed,    // the shown add-on's (`name`) info file was damaged: moved to the trash
                        // (`detail`: where) and replaced by the default
        InfoKeptBeside, // the same, kept beside it in the info folder as `detail`
        NotesCut,          // the shown add-on's (`name`) info file is too large to show whole
                           // (`detail`: its size in bytes): shown cut, kept as it is
        FolderGone,        // a list's folder (`name`) is gone: its list is empty
        FolderUnreadable,  // a list's folder (`name`) cannot be read (`detail`: why)
        NotFollowing,   // a folder (`name`) is not followed: changes there show only when it is read again
        AddonDeleted,   // the shown add-on (`name`) was deleted; its info file is kept
        AddonGone,      // the shown add-on's file (`name`) left both folders; its info is kept
    };
    Kind kind = Kind::StartUp;
    QString name;
    QString detail;
    friend bool operator==(const PaneStatus&, const PaneStatus&) = default;
};

// Decides which add-on the info pane shows, which name each list highlights and what the status
// line says, from the two lists' selections and what happens to the lists.
//
// - The pane shows the add-on picked last in either list (a click, the keys, a press-and-drag,
//   typing the first letters of a name). Nothing else changes the add-on shown: a move, a
//   delete, another type or another program's change of a folder leaves it as it is.
// - Each list keeps its own highlight, the one its buttons act on. A moved add-on is
//   highlighted in its new list, the keyboard position there, so a moved add-on that is shown
//   is also highlighted.
// - The status line: a failed save first; then a shown add-on whose info file has been out
//   being read for longer than kLoadingSaidAfter (a slow or hung network folder; a quick read
//   says nothing, so that the line does not flicker at every click); then notes of other add-ons
//   still waiting to be saved; then a damaged info file put aside (until another add-on is shown
//   or another operation is done); then a list's folder that is gone or cannot be read;
//   then a shown add-on that was deleted, or whose file
//   left both folders (each said until the add-on is listed again, another add-on is shown or
//   another operation is done); else the start-up's text.
class PaneFollower : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLoadingSaidAfter{300};

    PaneFollower(InfoPane& pane, AddonList& disabled, QItemSelectionModel& disabled_selection, AddonList& active,
                 QItemSelectionModel& active_selection, QObject* parent = nullptr);

    // The user picked the name highlighted in that list: the pane shows it. A list with nothing
    // highlighted leaves the pane as it is.
    void picked(Side side);
    // A move put `name` into the list of `to`: it is highlighted there.
    void moved(const QString& name, Side to);
    // A move put several names into the list of `to`: they are all highlighted there, the
    // first the keyboard position.
    void moved(const QStringList& names, Side to);
    // The add-on `name` was deleted from the list of `from`.
    void deleted(const QString& name, Side from);
    // Another operation was done (an install, a drop): what the status line said of an earlier
    // one gives way.
    void operation_done();
    // "Erase Info": the info files of the two lists' highlighted add-ons are deleted, and the
    // pane ends showing the active list's highlighted add-on, else the disabled list's.
    void erase_info();

    // The start-up's text, said while nothing more urgent is.
    void set_start_up_text(const QString& text);
    // The folders the lists cannot follow on the disk, said until they can.
    void set_unfollowed(const QStringList& folders);

    const PaneStatus& status() const { return status_; }

Q_SIGNALS:
    void status_changed(const kitvane::PaneStatus& status);

private:
    AddonList& list(Side side) { return side == Side::Disabled ? disabled_ : active_; }
    QItemSelectionModel& selection(Side side) { return side == Side::Disabled ? disabled_selection_ : active_selection_; }
    void show(const QString& name, Side side);
    // The lists changed: is the shown add-on still in either, or gone from the folder it was in?
    void lists_changed();
    void update_status();

    InfoPane& pane_;
    AddonList& disabled_;
    QItemSelectionModel& disabled_selection_;
    AddonList& active_;
    QItemSelectionModel& active_selection_;

    QString home_;  // the folder the shown add-on was last listed in
    enum class Fate { Listed, Deleted, Gone };
    Fate fate_ = Fate::Listed;
    QString start_up_text_;
    QString not_saved_;  // why the last save failed; empty after one that worked
    QString set_aside_;  // where the shown add-on's damaged info file went
    bool set_aside_in_trash_ = false;
    QStringList unfollowed_;
    QTimer loading_;  // runs from a read's start until it is said to be loading
    PaneStatus status_;
};

}  // namespace kitvane
