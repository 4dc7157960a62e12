/*
 * Turns news from the two lists and the info pane into one status. Signals and calls from outside
 * change a remembered fact, such as the folder of the shown add-on or the reason of a failed save,
 * and update_status() then weighs the facts anew and emits only when the result differs. Which
 * add-on is shown is not kept here but asked of the pane. lists_changed() and deleted() share
 * fate_, which tells an add-on that was deleted from one that left its folder.
 */
#include "addons/pane_follower.h"

#include "platform/file_errors.h"

#include <cerrno>

namespace kitvane {

PaneFollower::PaneFollower(InfoPane& pane, AddonList& disabled, QItemSelectionModel& disabled_selection,
                           AddonList& active, QItemSelectionModel& active_selection, QObject* parent)
    : QObject(parent),
      pane_(pane),
      disabled_(disabled),
      disabled_selection_(disabled_selection),
      active_(active),
      active_selection_(active_selection) {
    // Where a move takes the row out of one list before the other has it, lists_changed() may set
    // Gone for a moment; the insertion that follows sets Listed again.
    for (AddonList* list : {&disabled_, &active_}) {
        connect(list, &QAbstractItemModel::rowsRemoved, this, &PaneFollower::lists_changed);
        connect(list, &QAbstractItemModel::rowsInserted, this, &PaneFollower::lists_changed);
        connect(list, &QAbstractItemModel::modelReset, this, &PaneFollower::lists_changed);
        connect(list, &AddonList::folder_error_changed, this, &PaneFollower::update_status);
    }
    connect(&pane_, &InfoPane::info_saved, this, [this](const Status& saved) {
        not_saved_ = saved.ok() ? QString() : saved.message();
        update_status();
    });
    connect(&pane_, &InfoPane::cut_changed, this, &PaneFollower::update_status);
    // The status line names the shown add-on beside set_aside_, so news of any other add-on must
    // not be stored here.
    connect(&pane_, &InfoPane::info_set_aside, this, [this](const QString& name, const QString& place, bool in_trash) {
        if (pane_.shown_addon() == name) {
            set_aside_ = place;
            set_aside_in_trash_ = in_trash;
            update_status();
        }
    });
    // Single-shot, because update_status() takes a timer no longer active for the sign that the
    // wait is over; a repeating one would stay active and Loading would not be said.
    loading_.setSingleShot(true);
    loading_.setInterval(kLoadingSaidAfter);
    connect(&loading_, &QTimer::timeout, this, &PaneFollower::update_status);
    connect(&pane_, &InfoPane::loading_changed, this, [this](bool loading) {
        if (loading)
            loading_.start();
        else
            loading_.stop();
        update_status();
    });
}

void PaneFollower::picked(Side side) {
    const QString name = selected_name(selection(side));
    if (!name.isEmpty())
        show(name, side);
}

void PaneFollower::show(const QString& name, Side side) {
    // Cleared before show_info(), so that a damaged file reported while the new add-on is being
    // shown is not wiped again.
    if (pane_.shown_addon() != name)
        set_aside_.clear();  // said of the add-on shown until now (a second click keeps it)
    pane_.show_info(name);
    home_ = list(side).folder();
    fate_ = Fate::Listed;
    update_status();
}

void PaneFollower::moved(const QString& name, Side to) {
    (void)select_name(selection(to), name);
    // home_ goes with the shown add-on, since lists_changed() compares it with the lists' folders
    // to tell a file that left from one merely not shown.
    if (pane_.shown_addon() == name)
        home_ = list(to).folder();
    operation_done();
}

void PaneFollower::moved(const QStringList& names, Side to) {
    (void)select_names(selection(to), names);
    if (pane_.shown_addon() && names.contains(*pane_.shown_addon()))
        home_ = list(to).folder();
    operation_done();
}

void PaneFollower::deleted(const QString& name, Side) {
    // The same name may still stand in the other list, and then the add-on counts as listed.
    // Deleted also replaces a Gone set when the row went, and lists_changed() does not turn it
    // back, as it sets Gone only from Listed.
    const bool shown = pane_.shown_addon() == name && !disabled_.lists(name) && !active_.lists(name);
    fate_ = shown ? Fate::Deleted : Fate::Listed;
    update_status();
}

// not_saved_ stays: only a later save that works clears it.
void PaneFollower::operation_done() {
    fate_ = Fate::Listed;
    set_aside_.clear();
    update_status();
}

void PaneFollower::erase_info() {
    const QString disabled_name = selected_name(disabled_selection_);
    const QString active_name = selected_name(active_selection_);
    pane_.erase_info(disabled_name, active_name);
    // The pane shows the last of the two it showed again.
    const Side last = active_name.isEmpty() ? Side::Disabled : Side::Active;
    // With nothing highlighted in either list, `last` is Disabled and its name is empty, so home_
    // and fate_ stay as they were.
    if (!selected_name(selection(last)).isEmpty()) {
        home_ = list(last).folder();
        fate_ = Fate::Listed;
        update_status();
    }
}

void PaneFollower::set_start_up_text(const QString& text) {
    start_up_text_ = text;
    update_status();
}

void PaneFollower::set_unfollowed(const QStringList& folders) {
    unfollowed_ = folders;
    update_status();
}

void PaneFollower::lists_changed() {
    const std::optional<QString>& shown = pane_.shown_addon();
    if (!shown)
        return;
    for (AddonList* list : {&disabled_, &active_}) {
        if (list->lists(*shown)) {
            home_ = list->folder();
            // home_ is no part of the status, so a new folder alone needs no update.
            if (fate_ != Fate::Listed) {
                fate_ = Fate::Listed;
                update_status();
            }
            return;
        }
    }
    // Listed in neither: gone, where a list still shows the folder it was in (another type
    // shown hides it without its leaving).
    if (fate_ == Fate::Listed && !home_.isEmpty() && (disabled_.folder() == home_ || active_.folder() == home_)) {
        fate_ = Fate::Gone;
        update_status();
    }
}

void PaneFollower::update_status() {
    PaneStatus status;
    const QString shown = pane_.shown_addon().value_or(QString());
    const auto folder_error = [](const AddonList& list) -> PaneStatus {
        // Both errors mean that the path no longer leads to a folder; the others are put into
        // words as the reason.
        if (list.folder_error() == ENOENT || list.folder_error() == ENOTDIR)
            return {PaneStatus::Kind::FolderGone, list.folder(), {}};
        return {PaneStatus::Kind::FolderUnreadable, list.folder(), describe_reason(list.folder_error())};
    };
    const QStringList unsaved = pane_.unsaved_addons();
    // The first branch that holds wins, so the order is the urgency. With a failed save and an
    // unreadable folder at once, only the save is said, and the folder comes up once a save has
    // worked.
    if (!not_saved_.isEmpty())
        status = {PaneStatus::Kind::NotesNotSaved, shown, not_saved_};
    else if (pane_.loading() && !loading_.isActive())
        status = {PaneStatus::Kind::Loading, shown, {}};
    else if (!unsaved.isEmpty())
        status = {PaneStatus::Kind::NotesWaiting, unsaved.constFirst(), QString::number(unsaved.size())};
    else if (!set_aside_.isEmpty())
        status = {set_aside_in_trash_ ? PaneStatus::Kind::InfoTrashed : PaneStatus::Kind::InfoKeptBeside, shown, set_aside_};
    else if (pane_.cut_file_size() >= 0)
        status = {PaneStatus::Kind::NotesCut, shown, QString::number(pane_.cut_file_size())};
    else if (disabled_.folder_error() != 0)
        status = folder_error(disabled_);
    else if (active_.folder_error() != 0)
        status = folder_error(active_);
    else if (fate_ == Fate::Deleted)
        status = {PaneStatus::Kind::AddonDeleted, shown, {}};
    else if (fate_ == Fate::Gone)
        status = {PaneStatus::Kind::AddonGone, shown, {}};
    else if (!unfollowed_.isEmpty())
        status = {PaneStatus::Kind::NotFollowing, unfollowed_.constFirst(), {}};
    else
        status = {PaneStatus::Kind::StartUp, {}, start_up_text_};
    // Name and detail are compared too: notes waiting for 3 add-ons instead of 2 are said anew.
    if (status == status_)
        return;
    // Stored before the signal, so that a slot asking status() gets the new one.
    status_ = std::move(status);
    Q_EMIT status_changed(status_);
}

}  // namespace kitvane
