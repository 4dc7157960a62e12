#pragma once

#include "addons/info_saver.h"
#include "addons/latest_job.h"
#include "platform/file_system.h"
#include "records/record_reader.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>

namespace kitvane {

inline const QString kInitialNotes = QStringLiteral("There is no current info about this addon \r\nrecorded.\r\n");
inline const QString kNoInfoNotes = QStringLiteral("NO INFO");
inline constexpr int kDefaultRating = 50;
inline constexpr int kMinRating = 1;
inline constexpr int kMaxRating = 100;
// An info file larger than this is not read whole: its notes are shown by their first
// kShownStartOfLongNotes characters, and nothing is written to it.
inline constexpr qint64 kLongestWholeInfoFile = qint64(1) << 20;
inline constexpr qsizetype kShownStartOfLongNotes = 4096;

// The info pane of the main window as a model: the add-on shown, its rating and notes, and the
// two captions. Widgets follow it through the signals and feed the user's changes back through
// set_notes() and set_rating().
//
// Every change of the notes or the rating, whoever makes it (the user, show_info), saves the
// shown add-on's info file, and only a real change saves: setting the value it already has
// does nothing. Nothing is written while no add-on is shown. The saves are written by an
// InfoSaver, away from the window's thread, and flush() waits for them where the program must
// (closing, ending). Failures show no box; each save's result is reported by info_saved().
//
// The info file is read away from the window's thread too. show_info() names the add-on at once
// (caption, shown_addon()) and sends the read out; until it comes back the add-on is loading():
// the notes and rating take no changes and nothing is saved. A later show_info() drops the
// answer of an earlier read. A read never sees the disk older than the pane: where a save of
// the file is still queued or being written, that save's record is what is shown.
//
// Showing an info file that holds a good record writes nothing: the pane's notes and rating take
// the file's values without saving them back, so the file keeps its bytes (a file written in
// another code page stays in it) until the user changes the notes or the rating.
//
// A damaged info file (too few values, a rating that is not a whole number from 1 to 100) is
// replaced by the default record, but first put out of the way: into the trash, else beside it
// as NAME.ADF.damaged (a free name, never one taken), reported by info_set_aside(). Where it can
// go neither way it is kept, and treated like an unreadable one (below).
//
// An info file that is there but cannot be read (no permission, an I/O error) may hold notes
// that could not be seen: its add-on is shown with the defaults and its file is left alone,
// every save of it being refused until it is shown again.
//
// The info file of add-on N is the info folder text, a separator unless the text already ends
// with one, and info_file_name(N); show_info reads it, the saves write it and erase_info
// deletes it.
// The name of add-on N's info file: N's exact bytes and ".ADF". A name of 252 bytes or more
// leaves no room for ".ADF" in the 255 bytes a file name may have: its info file is named by
// the start of N, "~", 32 hexadecimal digits of the SHA-256 digest of N, and ".ADF", 255 bytes
// at most and the same every time.
QString info_file_name(const QString& name);

class InfoPane : public QObject {
    Q_OBJECT
public:
    explicit InfoPane(FileSystem& fs, QObject* parent = nullptr);
    ~InfoPane() override;
    // With the saver's writer given (tests and benchmarks slow it down or make it fail).
    InfoPane(FileSystem& fs, InfoSaver::Writer writer, QObject* parent = nullptr);

    const std::optional<QString>& shown_addon() const { return shown_; }
    int rating() const { return rating_; }
    const QString& notes() const { return notes_; }
    const QString& pane_caption() const { return pane_caption_; }
    const QString& rating_caption() const { return rating_caption_; }
    // The size of the shown add-on's info file where it is too large to be shown whole (its
    // notes are shown cut, and the file is kept as it is: the pane takes no changes), else -1.
    qint64 cut_file_size() const { return cut_size_; }
    // Whether the shown add-on's info file is still being read.
    bool loading() const { return loading_; }
    // Whether the notes and the rating shown are the shown add-on's to change.
    bool takes_changes() const { return shown_.has_value() && cut_size_ < 0 && !loading_; }

    // The text of the info folder field, used as typed.
    const QString& info_folder() const { return info_folder_; }
    void set_info_folder(const QString& text) { info_folder_ = text; }
    // Whether the info folder text names an existing folder, so that saves have somewhere to go.
    // Asks the disk where the caller waits; the window uses check_info_folder().
    bool info_folder_exists() const;
    // Asks the same away from the window's thread: the answer comes by info_folder_checked(),
    // for the text as it is then (the answer for a text changed since is dropped, and the
    // current text asked again). A folder that does not answer holds up no one.
    void check_info_folder();
    // The info file of add-on `name`; empty (no file) for an empty name or info folder text.
    QString info_path(const QString& name) const;

    // Shows the info of add-on `name`, replacing a missing or damaged info file by the default
    // record "50","NO INFO", once the read comes back. The empty name changes nothing.
    void show_info(const QString& name);

    // The user changed the notes or the rating (a rating outside 1..100 is brought
    // within it); while loading() nothing changes. Notes typed are saved without being handed back through notes_set(): the box
    // that had them typed shows them already.
    void set_notes(const QString& text);
    void type_notes(const QString& text);
    void set_rating(int value);

    // "Erase Info": deletes the info files of the two lists' highlighted add-ons (an empty name
    // is skipped), then shows the disabled list's add-on and after it the active list's, each
    // writing the default where its file was deleted.
    void erase_info(const QString& disabled, const QString& active);
    // Add-on `name` has no info file yet (none on the disk, none being saved): it gets one with
    // these notes and the default rating, shown at once where it is the add-on shown. False,
    // and nothing written, where it has one or no info folder is set.
    bool give_first_notes(const QString& name, const QString& notes);

    // Waits until every save made so far is on the disk, and reports them.
    void flush() { saver_.flush(); }
    // The add-ons whose notes and rating could not be saved (a full disk, say): kept, shown when
    // the add-on is shown again, and written again once the disk takes them.
    QStringList unsaved_addons() const { return saver_.unsaved(); }
    // Tries to write them again now (flush() waits for it).
    void retry_unsaved() { saver_.retry_unsaved(); }
    // Called on the reader's thread before each info file is read from the disk, with its path:
    // tests and benchmarks hold reads up with it, as a slow disk would.
    using BeforeRead = std::function<void(const QString& path)>;
    void set_before_read(BeforeRead before) { before_read_ = std::move(before); }

Q_SIGNALS:
    void notes_set(const QString& notes);
    void rating_set(int rating);
    void pane_caption_changed(const QString& caption);
    void rating_caption_changed(const QString& caption);
    // The add-on shown changed.
    void shown_addon_changed(const QString& name);
    // cut_file_size() changed.
    void cut_changed(qint64 size);
    // A save of the shown add-on's info, or the default put in place of a missing one, is
    // done; `status` says whether the file holds it, and why not.
    void info_saved(const Status& status);
    // loading() changed.
    void loading_changed(bool loading);
    // The damaged info file of add-on `name` was moved to `place` before the default took its
    // place: a place in the trash, or beside it in the info folder.
    void info_set_aside(const QString& name, const QString& place, bool in_trash);
    // The info of add-on `name` is being written: that rating and those notes (the notes index
    // follows it).
    void info_written(const QString& name, int rating, const QString& notes);
    // The answer of check_info_folder().
    void info_folder_checked(bool exists);

public:
    // What a read of an info file found, on the reader's thread.
    struct Stored {
        quint64 id = 0;        // which show_info() asked
        QString path;          // the file read
        RecordFileRead read;   // Read, or why not
        qint64 cut_size = -1;  // too large to read whole: its size, and the start's notes and rating
        QString cut_notes;
        int cut_rating = kDefaultRating;
        QString set_aside;  // a damaged file was moved here before the default replaces it
        bool set_aside_in_trash = false;
    };
    // Where damaged info files went, by path, from the reader's thread until the file is next
    // shown.
    struct SetAside {
        QString place;
        bool in_trash = false;
    };
    class SetAsides {
    public:
        void put(const QString& path, SetAside aside) {
            std::lock_guard lock(mutex_);
            by_path_[path] = std::move(aside);
        }
        std::optional<SetAside> take(const QString& path) {
            std::lock_guard lock(mutex_);
            const auto found = by_path_.find(path);
            if (found == by_path_.end())
                return std::nullopt;
            SetAside aside = std::move(found->second);
            by_path_.erase(found);
            return aside;
        }

    private:
        std::mutex mutex_;
        std::map<QString, SetAside> by_path_;
    };
    struct FolderCheck {
        QString text;
        bool exists = false;
    };

private:
    void take_read();
    void show_stored(const Stored& stored);
    void set_loading(bool loading);
    void take_folder_check();
    void notes_changed();
    void rating_changed();
    void save();
    void write_info(const QString& path, std::vector<RecordValue> record, const QString& name);
    void set_cut(qint64 size);

    std::optional<QString> shown_;
    int rating_ = kDefaultRating;
    QString notes_ = kInitialNotes;
    QString pane_caption_ = QStringLiteral("Addon Info");
    QString rating_caption_ = QStringLiteral("Rating");
    QString info_folder_;
    // Why the shown add-on's info file could not be read, while it is shown.
    QString unreadable_;
    qint64 cut_size_ = -1;
    bool loading_ = false;
    bool showing_ = false;    // the values shown are the file's own: nothing is saved
    quint64 read_id_ = 0;     // of the latest show_info()
    QString then_show_;       // Erase Info: shown once the read out is shown
    BeforeRead before_read_;
    FileSystem& fs_;
    InfoSaver saver_;
    std::shared_ptr<AnswerBox<Stored>> reads_;
    std::shared_ptr<SetAsides> set_aside_;
    std::shared_ptr<AnswerBox<FolderCheck>> folder_checks_;
    // Last, so that they go first: their jobs hold only what is shared.
    LatestJob reader_;
    LatestJob folder_checker_;
};

}  // namespace kitvane
