#include "addons/info_pane.h"
#include "platform/file_path.h"

#include "platform/file_errors.h"
#include "platform/file_prefix.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"
#include "records/record_reader.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace kitvane {

namespace {

const QString kInfoSuffix = QStringLiteral(".ADF");
// The longest file name the disks we know allow, in bytes.
constexpr qsizetype kLongestFileName = 255;
// Hexadecimal digits of the digest that tells two long names apart.
constexpr qsizetype kDigestLength = 32;

// The stored rating, when it is a whole number from 1 to 100.
std::optional<int> valid_rating(const RecordValue& value) {
    const std::optional<qint16> rating = value.as_whole_number();
    if (!rating || *rating < kMinRating || *rating > kMaxRating)
        return std::nullopt;
    return *rating;
}

// Reads an info file, on the reader's thread: its two values, the rating and the notes.
//
// A file far larger than any notes typed (a damaged one, or notes pasted from a log) would take
// seconds and gigabytes to show: only its start is read, and the pane keeps the file as it is.
InfoPane::Stored read_stored(const QString& path) {
    InfoPane::Stored stored;
    if (path.isEmpty())
        return stored;  // Missing: no info folder to read from
    if (const qint64 size = file_size(path); size > kLongestWholeInfoFile) {
        stored.cut_size = size;
        // Enough bytes for the rating and the start of the notes, however their characters are
        // encoded.
        RecordReader reader;
        reader.open_bytes(read_file_start(path, 4 * kShownStartOfLongNotes + 64));
        const std::optional<RecordValue> rating = reader.read_value();
        const std::optional<RecordValue> notes = reader.read_value();
        stored.cut_notes = (notes ? notes->as_text().left(kShownStartOfLongNotes) : QString()) + QStringLiteral("\u2026");
        stored.cut_rating = rating ? valid_rating(*rating).value_or(kDefaultRating) : kDefaultRating;
        return stored;
    }
    stored.read = read_record_file_checked(path, 2);
    return stored;
}

// Whether a read found a file there that holds no info the pane can show: too few values, or a
// rating that is not a whole number from 1 to 100. An empty file holds nothing to keep.
bool is_damaged(const InfoPane::Stored& stored) {
    if (stored.cut_size >= 0)
        return false;
    switch (stored.read.result) {
    case RecordFileRead::Result::Read:
        return !valid_rating(stored.read.values.at(0));
    case RecordFileRead::Result::TooShort:
        return file_size(stored.path) > 0;
    case RecordFileRead::Result::Missing:
    case RecordFileRead::Result::Unreadable:
        return false;
    }
    return false;
}

// Puts a damaged info file out of the way before the default takes its place, on the reader's
// thread: into the trash, else beside it as NAME.ADF.damaged (or NAME.ADF.damaged-2, ... where
// that name is taken; nothing is ever written over). Where neither works the file stays and
// `stored` says why, so that nothing is written over it.
void set_damaged_aside(FileSystem& fs, InfoPane::Stored& stored) {
    QString in_trash;
    if (fs.move_to_trash(stored.path, &in_trash) == 0) {
        stored.set_aside = in_trash;
        stored.set_aside_in_trash = true;
        return;
    }
    constexpr int kMostTries = 100;
    int error = 0;
    for (int n = 1; n <= kMostTries; ++n) {
        const QString beside = stored.path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        error = fs.rename(stored.path, beside);
        if (error == 0) {
            stored.set_aside = beside;
            return;
        }
        if (error != EEXIST)
            break;
    }
    stored.read.result = RecordFileRead::Result::Unreadable;
    stored.read.failure = QCoreApplication::translate("kitvane", "the info file is damaged and could not be moved aside "
                                                                  "(%1); it is kept as it is.")
                              .arg(describe_reason(error));
}

}  // namespace

InfoPane::InfoPane(FileSystem& fs, QObject* parent) : InfoPane(fs, InfoSaver::Writer(), parent) {}

InfoPane::InfoPane(FileSystem& fs, InfoSaver::Writer writer, QObject* parent)
    : QObject(parent),
      fs_(fs),
      saver_(std::move(writer)),
      reads_(std::make_shared<AnswerBox<Stored>>(this, [this] { take_read(); })),
      set_aside_(std::make_shared<SetAsides>()),
      folder_checks_(std::make_shared<AnswerBox<FolderCheck>>(this, [this] { take_folder_check(); })) {
    connect(&saver_, &InfoSaver::saved, this, [this](const QString&, const Status& status) { Q_EMIT info_saved(status); });
}

InfoPane::~InfoPane() {
    reads_->close();
    folder_checks_->close();
}

QString info_file_name(const QString& name) {
    const QByteArray bytes = path_bytes(name);
    if (bytes.size() + kInfoSuffix.size() <= kLongestFileName)
        return name + kInfoSuffix;
    // Too long for the suffix: the name cut short, then a digest of the whole name, which keeps
    // two long names that begin alike apart. The cut never splits a character.
    const QByteArray digest =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(kDigestLength);
    qsizetype keep = kLongestFileName - kInfoSuffix.size() - 1 - kDigestLength;
    while (keep > 0 && (quint8(bytes.at(keep)) & 0xC0) == 0x80)
        --keep;  // back to the start of a UTF-8 sequence
    return path_text(bytes.left(keep) + '~' + digest) + kInfoSuffix;
}

bool InfoPane::info_folder_exists() const { return !info_folder_.isEmpty() && state_of(info_folder_).is_dir; }

QString InfoPane::info_path(const QString& name) const {
    if (name.isEmpty() || info_folder_.isEmpty())
        return QString();
    return FilePath(info_folder_).joined(info_file_name(name)).text();
}

void InfoPane::check_info_folder() {
    folder_checker_.run([box = folder_checks_, fs = &fs_, text = info_folder_] {
        box->put({text, fs->is_folder(text)});
    });
}

void InfoPane::take_folder_check() {
    const std::optional<FolderCheck> checked = folder_checks_->take();
    if (!checked)
        return;
    if (checked->text != info_folder_) {
        check_info_folder();  // the text changed while it was asked: ask again
        return;
    }
    Q_EMIT info_folder_checked(checked->exists);
}

void InfoPane::show_info(const QString& name) {
    if (name.isEmpty())
        return;  // an empty selection names no add-on
    then_show_.clear();
    unreadable_.clear();

    const QString caption = QCoreApplication::translate("kitvane", " Addon Info - %1").arg(shown_text(name));
    if (caption != pane_caption_) {
        pane_caption_ = caption;
        Q_EMIT pane_caption_changed(pane_caption_);
    }
    if (shown_ != name) {
        shown_ = name;
        Q_EMIT shown_addon_changed(name);
    }
    set_cut(-1);
    set_loading(true);

    // What is queued or being written for the file is newer than the disk, and no save of it
    // can come while it loads: the read takes that record and leaves the disk alone.
    const quint64 id = ++read_id_;
    const QString path = info_path(name);
    std::optional<std::vector<RecordValue>> newest = path.isEmpty() ? std::nullopt : saver_.newest(path);
    reader_.run([box = reads_, set_aside = set_aside_, fs = &fs_, id, path, newest = std::move(newest),
                 before = before_read_] {
        Stored stored;
        if (newest) {
            stored.read.result = RecordFileRead::Result::Read;
            stored.read.values = *newest;
            stored.path = path;
        } else {
            if (before)
                before(path);
            stored = read_stored(path);
            stored.path = path;
            if (is_damaged(stored)) {
                set_damaged_aside(*fs, stored);
                // Said when this file is next shown, though a later click may drop this answer.
                if (!stored.set_aside.isEmpty())
                    set_aside->put(path, {stored.set_aside, stored.set_aside_in_trash});
            }
        }
        stored.id = id;
        box->put(std::move(stored));
    });
}

void InfoPane::take_read() {
    std::optional<Stored> stored = reads_->take();
    if (!stored || stored->id != read_id_ || !shown_)
        return;  // none, or a read that a later show_info() took over
    set_loading(false);
    show_stored(*stored);
    if (!then_show_.isEmpty())
        show_info(std::exchange(then_show_, QString()));
}

void InfoPane::set_loading(bool loading) {
    if (loading == loading_)
        return;
    loading_ = loading;
    Q_EMIT loading_changed(loading);
}

void InfoPane::show_stored(const Stored& stored) {
    if (stored.cut_size >= 0) {
        set_cut(stored.cut_size);  // first, so that nothing below saves
        set_notes(stored.cut_notes);
        set_rating(stored.cut_rating);
        return;
    }
    if (stored.read.result == RecordFileRead::Result::Read) {
        if (const std::optional<int> rating = valid_rating(stored.read.values.at(0))) {
            // The record shown is the one the file holds (or the one still to be saved): showing
            // it writes nothing, so that a file in another code page keeps its bytes until the
            // user changes its notes or rating.
            showing_ = true;
            set_notes(stored.read.values.at(1).as_text());
            set_rating(*rating);
            showing_ = false;
            return;
        }
    }
    if (const std::optional<SetAside> aside = set_aside_->take(stored.path); aside && shown_)
        Q_EMIT info_set_aside(*shown_, aside->place, aside->in_trash);
    if (stored.read.result == RecordFileRead::Result::Unreadable) {
        // Shown with the defaults, and the file kept as it is.
        unreadable_ = stored.read.failure;
    } else if (!stored.path.isEmpty()) {
        // Missing or damaged: put the default record in its place, then show it.
        write_info(stored.path, {RecordValue::text(QString::number(kDefaultRating)), RecordValue::text(kNoInfoNotes)},
                   shown_.value_or(QString()));
        if (shown_)
            Q_EMIT info_written(*shown_, kDefaultRating, kNoInfoNotes);
    }
    set_rating(kDefaultRating);
    set_notes(kNoInfoNotes);
}

void InfoPane::set_cut(qint64 size) {
    if (size == cut_size_)
        return;
    cut_size_ = size;
    Q_EMIT cut_changed(size);
}

void InfoPane::set_notes(const QString& text) {
    if (loading_ || text == notes_)
        return;
    notes_ = text;
    Q_EMIT notes_set(notes_);
    notes_changed();
}

void InfoPane::type_notes(const QString& text) {
    if (loading_ || text == notes_)
        return;
    notes_ = text;
    notes_changed();
}

void InfoPane::set_rating(int value) {
    value = std::clamp(value, kMinRating, kMaxRating);
    if (loading_ || value == rating_)
        return;
    rating_ = value;
    Q_EMIT rating_set(rating_);
    rating_changed();
}

void InfoPane::notes_changed() { save(); }

void InfoPane::rating_changed() {
    rating_caption_ = QCoreApplication::translate("kitvane", "Rating : %1%").arg(rating_);
    Q_EMIT rating_caption_changed(rating_caption_);
    save();
}

void InfoPane::save() {
    if (!shown_ || cut_size_ >= 0 || loading_ || showing_)
        return;  // nothing is written while no add-on is shown, nor over notes shown cut, nor
                 // over a file not read yet
    const QString path = info_path(*shown_);
    if (path.isEmpty()) {
        Q_EMIT info_saved(Status::failure(QCoreApplication::translate("kitvane", "no info folder is set (Addon Info Path).")));
        return;
    }
    if (!unreadable_.isEmpty()) {
        Q_EMIT info_saved(Status::failure(unreadable_));
        return;
    }
    write_info(path, {RecordValue::whole_number(qint16(rating_)), RecordValue::text(notes_)}, *shown_);
    Q_EMIT info_written(*shown_, rating_, notes_);
}

void InfoPane::write_info(const QString& path, std::vector<RecordValue> record, const QString& name) {
    saver_.save(path, std::move(record), name);
}

bool InfoPane::give_first_notes(const QString& name, const QString& notes) {
    const QString path = info_path(name);
    if (path.isEmpty() || saver_.newest(path) || name_state_of(path).exists)
        return false;
    write_info(path, {RecordValue::whole_number(qint16(kDefaultRating)), RecordValue::text(notes)}, name);
    if (shown_ == name)
        show_info(name);  // read again: the save just queued is what it shows
    return true;
}

void InfoPane::erase_info(const QString& disabled, const QString& active) {
    saver_.flush();  // no queued save may bring back a file deleted here
    for (const QString& name : {disabled, active}) {
        if (const QString path = info_path(name); !path.isEmpty()) {
            saver_.forget(path);  // notes kept unsaved are erased too
            (void)fs_.remove(path);
        }
    }
    // The disabled list's add-on is shown first, and the active list's once that is shown, so
    // that each writes the default where its file was deleted.
    if (disabled.isEmpty()) {
        show_info(active);
        return;
    }
    show_info(disabled);
    then_show_ = active;
}

}  // namespace kitvane
