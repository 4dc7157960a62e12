#pragma once

#include "addons/latest_job.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kitvane {

// What the info folder says of each add-on, for finding and for the lists' rows: its rating and
// the start of its notes (their first kNotesKept characters), read from its info file.
//
// The whole folder is read away from the window's thread (rebuild()); until that is back the
// index knows only what the pane saved since. Every save of the pane is taken at once (take()),
// so the index keeps in step with what is typed.
//
// The reads are done one after another on one thread of their own, and no request is lost to a
// later one unless that one makes it useless: a rebuild drops the rebuild and the rereads still
// waiting before it (it reads their files anew), while rereads never drop a rebuild or one
// another. Each reread's answer is put over the rebuild answered before it, and a save taken
// while anything is being read is newer than what any of it reads.
class NotesIndex : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kNotesKept = 1024;

    struct Entry {
        int rating = 0;
        QString first_line;  // the first line of the notes, as written
        QString searched;    // the notes kept, in their search form (search_text.h)
    };

    explicit NotesIndex(QObject* parent = nullptr);
    ~NotesIndex() override;

    // Reads every info file of the folder again, away from the window's thread; rebuilt() tells
    // when the index holds them. An empty folder text empties the index.
    void rebuild(const QString& info_folder);
    // Reads one add-on's info file again, the same way (an add-on installed, whose file may be there).
    void reread(const QString& info_folder, const QString& name);
    // A save of the pane: add-on `name` has that rating and those notes now.
    void take(const QString& name, int rating, const QString& notes);

    const Entry* entry(const QString& name) const;
    // Whether the notes of `name` hold `searched` (a text in its search form).
    bool notes_hold(const QString& name, const QString& searched) const;
    qsizetype size() const { return entries_.size(); }
    // Whether a read asked for is not back and taken yet.
    bool building() const { return building_; }

    // The entries of a folder of info files, as rebuild() reads them: on the calling thread.
    static QHash<QString, Entry> read_folder(const QString& info_folder);
    static Entry entry_of(int rating, const QString& notes);

Q_SIGNALS:
    // The index holds a folder read anew, or another add-on's file.
    void rebuilt();
    // The entry of add-on `name` changed (a save).
    void entry_changed(const QString& name);

private:
    struct Answer {
        quint64 generation = 0;  // of the rebuild it belongs to
        bool whole = true;       // the whole folder, else the entries of some add-ons
        QHash<QString, Entry> entries;
    };
    // The requests not begun yet and the answers not taken yet, shared with the reading thread.
    struct Shared;
    static void read_requests(const std::shared_ptr<Shared>& shared);
    void ask();
    void take_answers();

    std::shared_ptr<Shared> shared_;
    QHash<QString, Entry> entries_;
    // Saves taken while reads were under way: they are newer than what those read.
    QHash<QString, Entry> taken_since_;
    quint64 generation_ = 0;
    bool building_ = false;
    // Last, so that it goes first: its jobs hold only what is shared.
    LatestJob reader_;
};

}  // namespace kitvane
