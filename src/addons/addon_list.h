#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kitvane {

// The files of one folder, with the one the user picked. The main window keeps two: the active
// list `A` (the game folder of the type shown) and the disabled list `UA`.
//
// Names are the regular files directly in the folder (every extension; symbolic links to regular
// files count as files), without hidden files (names starting with a dot) and without
// subfolders, sorted by name without regard to case. Each name holds its exact bytes from the
// folder (path_bytes.h), so every path built from it names that very file; shown_text() gives
// the text to show.
//
// A list shows no folder until one is set: it is empty, and its folder is the empty text.
//
// Selection after a refresh: the same name stays selected while a file of that name is still
// in the folder; otherwise nothing is selected. Showing another folder clears the selection.
class AddonList : public QObject {
    Q_OBJECT
public:
    // Starts with no folder and no names: nothing is read until a folder is shown.
    explicit AddonList(QObject* parent = nullptr);

    // The folder shown, without a trailing separator (the root keeps its own); empty before a
    // folder is set.
    const QString& folder() const { return folder_; }
    const QStringList& names() const { return names_; }
    // The selected name, or the empty text when nothing is selected.
    const QString& selection() const { return selection_; }
    // The selected file's full path, or the empty text when nothing is selected (or no folder
    // is set).
    QString selected_path() const;

    // Whether a file of that name is listed (a search by halves).
    bool lists(const QString& name) const;

    // Selects a listed name; the empty text, or a name that is not listed, selects nothing.
    // Returns whether a name is selected afterwards.
    bool select(const QString& name);

    // Shows the folder at path and lists it. Fails, leaving the list as it was, when the path is
    // empty or names no existing folder. "/games" and "/games/" show the same files.
    Status set_folder(const QString& path);

    // Reads the folder again, so that the names match the disk. A folder that has vanished
    // lists nothing (the folder text stays).
    void refresh();

    // What a move or delete made here changed in the folder, without reading it again: a file
    // of that name has left it (the name leaves the list, and the selection with it) or has
    // arrived (the name joins the list in its place, once). Hidden names are never listed.
    void take(const QString& name);
    void put(const QString& name);

Q_SIGNALS:
    // One name is about to leave the list at row (take), or to join it there (put); the
    // second signal of each pair follows once it has. A holder of a copy of the names lets it go
    // at the first, so that the change need not copy them all, and takes them again at the
    // second. Neither pair comes with changed().
    void name_about_to_leave(int row);
    void name_left(int row);
    void name_about_to_join(int row);
    void name_joined(int row);
    // The folder or the names changed as a whole (another folder shown, or a refresh).
    void changed();
    // The selection changed, by select() or because a refresh or another folder dropped it.
    void selection_changed(const QString& selection);

private:
    void set_selection(const QString& name);

    QString folder_;
    QByteArray listed_;  // the names as last read from the folder, which names_ holds sorted
    QStringList names_;
    QString selection_;
};

// The listing rule alone: the regular, not hidden files directly in folder, sorted without
// regard to case (names equal but for case in a fixed order). Nothing when the folder cannot
// be read.
QStringList list_addon_files(const QString& folder);

// Orders two names without regard to case; names equal but for case by their characters.
bool addon_name_less(const QString& a, const QString& b);

// Sorts names in the order of addon_name_less.
void sort_addon_names(QStringList& names);

}  // namespace kitvane
