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
    bool building() const { return building_; }
    // Waits until the reading out is back and taken (tests and benchmarks).
    void wait();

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
        quint64 generation = 0;
        bool whole = true;  // the whole folder, else the entries of some add-ons
        QHash<QString, Entry> entries;
        QStringList missing;  // read one by one and not there
    };
    void take_answer();

    LatestJob reader_;
    std::shared_ptr<AnswerBox<Answer>> answers_;
    QHash<QString, Entry> entries_;
    // Saves taken while a folder is read: they are newer than what it reads.
    QHash<QString, Entry> taken_since_;
    quint64 generation_ = 0;
    bool building_ = false;
};

}  // namespace kitvane
