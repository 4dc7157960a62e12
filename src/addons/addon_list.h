#pragma once

#include "platform/status.h"
#include "settings/view_settings.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kitvane {

// The files of one folder, as the model of a list view. The main window keeps two: the active
// list `A` (the game folder of the type shown) and the disabled list `UA`.
//
// Names are the regular files directly in the folder (every extension; symbolic links to regular
// files count as files), without hidden files (names starting with a dot) and without
// subfolders, sorted by name without regard to case. Each name holds its exact bytes from the
// folder (path_bytes.h), so every path built from it names that very file; the display role
// gives the text to show and NameRole the name itself.
//
// A list shows no folder until one is set: it is empty, and its folder is the empty text.
//
// Rows change as the folder does: a name that leaves or joins (a move, a file another program
// made or removed) is one row removed or inserted, and another folder is a reset. Which names
// are selected is kept by a QItemSelectionModel over the list, never by the list itself.
class AddonList : public QAbstractListModel {
    Q_OBJECT
public:
    // The name itself (its exact bytes as path text), beside the text shown.
    static constexpr int NameRole = Qt::UserRole;
    // The add-on's rating (an int) and the first line of its notes, where its info is known.
    static constexpr int RatingRole = Qt::UserRole + 1;
    static constexpr int NotesLineRole = Qt::UserRole + 2;

    // Starts with no folder and no names: nothing is read until a folder is shown.
    explicit AddonList(QObject* parent = nullptr);

    // The folder shown, without a trailing separator (the root keeps its own); empty before a
    // folder is set.
    const QString& folder() const { return folder_; }
    // The names shown (the rows); every name of the folder, found or not.
    const QStringList& names() const { return names_; }
    const QStringList& all_names() const { return all_; }

    // Whether a file of that name is in the folder as last read (shown or not), and its row
    // among those shown (-1 when not): searches by halves.
    bool lists(const QString& name) const;
    int row_of(const QString& name) const;

    // Finding: only the names that hold `text`, or whose notes do (`notes_hold`, given the text
    // in its search form), are shown; case and accents do not count. The empty text shows all.
    using NotesHold = std::function<bool(const QString& name, const QString& searched)>;
    void set_filter(const QString& text);
    const QString& filter() const { return filter_; }
    void set_notes_hold(NotesHold hold) { notes_hold_ = std::move(hold); }
    // Where RatingRole and NotesLineRole come from: the rating (0 where unknown) and first line
    // of the notes of an add-on.
    struct Info {
        int rating = 0;
        QString notes_line;
    };
    using InfoOf = std::function<Info(const QString& name)>;
    void set_info_of(InfoOf info_of) { info_of_ = std::move(info_of); }
    // The info of the add-ons changed: the rows show it anew (and take their places again where
    // they are ordered by rating).
    void info_changed();

    // The order of the rows: by name (the default), date modified, size or rating. Another order
    // moves the rows (a layout change: the selection stays on its names). An order by date or
    // size needs every file's date and size: where a reader of the folder follows keys_wanted(),
    // they are read there and the rows move when its listing comes (take_listing with the keys);
    // a list that nobody reads for reads them itself at once. sort() is the order asked for.
    void set_sort(SortOrder order);
    SortOrder sort() const { return sort_wanted_; }
    // The size and date of each file listed, by name: what an order by date or size needs.
    struct FileKey {
        qint64 size = 0;
        qint64 modified_ns = 0;
    };
    using FileKeys = QHash<QString, FileKey>;
    // Reads the size and date of each name of a listing (read_file_names) of that folder: a look
    // at every file, done away from the window's thread.
    static FileKeys read_keys(const QString& folder, const QByteArray& listed);
    // Whether a listing of this list's folder should come with its files' sizes and dates.
    bool wants_keys() const { return sort_wanted_ == SortOrder::Modified || sort_wanted_ == SortOrder::Size; }
    // Whether a is shown before b in the order of the rows.
    bool row_less(const QString& a, const QString& b) const;
    // Shows anew what the filter finds (the notes it looks in changed).
    void refilter();
    // The name at row, or the empty text.
    QString name_at(int row) const;

    // Shows the folder at path and lists it. Fails, leaving the list as it was, when the path is
    // empty or names no existing folder. "/games" and "/games/" show the same files.
    Status set_folder(const QString& path);

    // Reads the folder again, so that the names match the disk: the rows of the names that left
    // are removed and those of the names that came are inserted. A folder that has vanished or
    // cannot be read lists nothing (the folder text stays), and folder_error() says why.
    void refresh();
    // What refresh() does with a listing of the folder read elsewhere (read_file_names, on
    // another thread): `listed` and `error` as it returned them.
    // With `keys` (read_keys of that listing), the dates and sizes are the new ones, and an order
    // asked for that waited for them takes effect.
    void take_listing(QByteArray listed, int error, std::optional<FileKeys> keys = std::nullopt);
    // Counts the changes of the names by take() and put(): a listing read before a change
    // may lack what the change did.
    quint64 revision() const { return revision_; }

    // Why the folder could not be read when it was last read (its errno: ENOENT for a folder
    // that is gone, EACCES for one that may not be read), or 0.
    int folder_error() const { return folder_error_; }

    // The info files (names ending in ".ADF") are left out while the folder shown is the info
    // folder: they are the program's own, not add-ons.
    void set_hides_info_files(bool hides);
    bool hides_info_files() const { return hides_info_files_; }

    // What a move or delete made here changed in the folder, without reading it again: a file
    // of that name has left it (its row is removed) or has arrived (a row is inserted in its
    // place, once). Hidden names are never listed.
    void take(const QString& name);
    void put(const QString& name);
    // The same for many names at once: one change of the rows where they lie close together,
    // else one reset, rather than a change per name.
    void take(const QStringList& names);
    void put(const QStringList& names);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A name can be dragged: the drag carries the list's folder and the names, as their exact
    // bytes, and nothing a file manager would take for a file.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    struct Dragged {
        QString folder;
        QStringList names;
    };
    // The folder and names a drag from a list carries, or nothing for any other drag.
    static std::optional<Dragged> dragged(const QMimeData* data);

Q_SIGNALS:
    // folder_error() changed.
    void folder_error_changed(int error);
    // An order was asked for that needs the files' sizes and dates: a listing with them is wanted.
    void keys_wanted();

private:
    // The names of the folder are now `all`: the rows follow.
    void set_all(QStringList all);
    // The rows become `shown`: the names that left go, those that came join.
    void replace_names(QStringList shown);
    QStringList shown_of_all() const;
    bool shows(const QString& name, const QString& searched_name) const;
    // The names read, without the info files where they are hidden, sorted.
    QStringList listed_names() const;
    void set_folder_error(int error);

    bool hides_info_files_ = false;
    int folder_error_ = 0;
    QString folder_;
    quint64 revision_ = 0;
    QByteArray listed_;  // the names as last read from the folder, which names_ holds sorted
    QStringList all_;     // every name of the folder, sorted
    mutable QStringList searched_;  // the names of all_ in their search form, once a filter needs them
    QString filter_;      // in its search form
    NotesHold notes_hold_;
    InfoOf info_of_;
    SortOrder sort_ = SortOrder::Name;         // the order of the rows
    SortOrder sort_wanted_ = SortOrder::Name;  // the order asked for, which waits for the keys it needs
    // The size and date of each name, read with the listing where the order needs them (a name
    // put since is read from the disk when it is first ordered).
    mutable FileKeys keys_;
    bool keys_read_ = false;  // keys_ holds what was read with the last listing
    qint64 key_of(const QString& name) const;
    // Orders names as the rows are ordered.
    void sort_rows(QStringList& names) const;
    // The rows take their places in the order again.
    void resort();
    QStringList names_;   // the rows
};

// The selected names of a list, in the list's order.
QStringList selected_names(const QItemSelectionModel& selection);
// The one selected name (the current row's where it is selected, else the first selected), or
// the empty text when nothing is selected.
QString selected_name(const QItemSelectionModel& selection);
// Selects that one name and makes its row current; a name that is not listed clears the
// selection and the current row. Returns whether the name is selected afterwards.
bool select_name(QItemSelectionModel& selection, const QString& name);
// Selects those names (the ones listed) and nothing else, the first of them the current row.
// Returns how many are selected afterwards.
int select_names(QItemSelectionModel& selection, const QStringList& names);

// The listing rule alone: the regular, not hidden files directly in folder, sorted without
// regard to case (names equal but for case in a fixed order). Nothing when the folder cannot
// be read.
QStringList list_addon_files(const QString& folder);

// Orders two names without regard to case; names equal but for case by their characters.
bool addon_name_less(const QString& a, const QString& b);

// Sorts names in the order of addon_name_less.
void sort_addon_names(QStringList& names);

}  // namespace kitvane
