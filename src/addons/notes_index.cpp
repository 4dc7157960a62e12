#include "addons/notes_index.h"

#include "addons/info_pane.h"
#include "addons/search_text.h"
#include "platform/file_path.h"
#include "platform/file_prefix.h"
#include "platform/folder_listing.h"
#include "platform/path_bytes.h"
#include "records/record_reader.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace kitvane {

namespace {

const QString kInfoSuffix = QStringLiteral(".ADF");
// Enough bytes for the rating and the first kNotesKept characters of the notes in most files.
constexpr qsizetype kBytesRead = NotesIndex::kNotesKept + 32;

std::optional<NotesIndex::Entry> read_entry(const QString& path) {
    const QByteArray start = read_file_start(path, kBytesRead);
    if (start.isEmpty())
        return std::nullopt;
    RecordReader reader;
    reader.open_bytes(start);
    const std::optional<RecordValue> rating = reader.read_value();
    const std::optional<RecordValue> notes = reader.read_value();
    const std::optional<qint16> number = rating ? rating->as_whole_number() : std::nullopt;
    const int shown = number && *number >= kMinRating && *number <= kMaxRating ? int(*number) : kDefaultRating;
    return NotesIndex::entry_of(shown, notes ? notes->as_text() : QString());
}

}  // namespace

NotesIndex::NotesIndex(QObject* parent)
    : QObject(parent), answers_(std::make_shared<AnswerBox<Answer>>(this, [this] { take_answer(); })) {}

NotesIndex::~NotesIndex() { answers_->close(); }

NotesIndex::Entry NotesIndex::entry_of(int rating, const QString& notes) {
    Entry entry;
    entry.rating = rating;
    const QString kept = notes.left(kNotesKept);
    qsizetype line_end = 0;
    while (line_end < kept.size() && kept.at(line_end) != QLatin1Char('\r') && kept.at(line_end) != QLatin1Char('\n'))
        ++line_end;
    entry.first_line = kept.left(line_end);
    entry.searched = search_form(kept);
    return entry;
}

QHash<QString, NotesIndex::Entry> NotesIndex::read_folder(const QString& info_folder) {
    QHash<QString, Entry> entries;
    if (info_folder.isEmpty())
        return entries;
    const QByteArray listed = read_file_names(info_folder);
    entries.reserve(listed.count('\0'));  // grown once, not at every doubling
    const FilePath folder(info_folder);
    for (qsizetype start = 0; start < listed.size();) {
        const qsizetype end = listed.indexOf('\0', start);
        const QString file = path_text(listed.sliced(start, end - start));
        start = end + 1;
        if (!file.endsWith(kInfoSuffix))
            continue;
        const QString name = file.chopped(kInfoSuffix.size());
        // A long name's file is named by a digest: it cannot be told back from its file name.
        if (info_file_name(name) != file)
            continue;
        if (std::optional<Entry> entry = read_entry(folder.joined(file).text()))
            entries.insert(name, std::move(*entry));
    }
    return entries;
}

void NotesIndex::rebuild(const QString& info_folder) {
    const quint64 generation = ++generation_;
    taken_since_.clear();
    building_ = true;
    reader_.run([box = answers_, generation, info_folder] {
        box->put(Answer{generation, true, read_folder(info_folder), {}});
    });
}

void NotesIndex::reread(const QString& info_folder, const QString& name) {
    if (info_folder.isEmpty() || name.isEmpty())
        return;
    const QString path = FilePath(info_folder).joined(info_file_name(name)).text();
    const quint64 generation = generation_;
    building_ = true;
    reader_.run([box = answers_, generation, name, path] {
        Answer answer{generation, false, {}, {}};
        if (std::optional<Entry> entry = read_entry(path))
            answer.entries.insert(name, std::move(*entry));
        else
            answer.missing.push_back(name);
        box->put(std::move(answer));
    });
}

void NotesIndex::take_answer() {
    std::optional<Answer> answer = answers_->take();
    if (!answer || answer->generation != generation_)
        return;
    building_ = false;
    if (answer->whole) {
        // The index replaced holds an entry per info file, many thousands of them: it is let go
        // away from the window's thread, which freeing it would hold up for a noticeable time.
        if (QHash<QString, Entry> old = std::exchange(entries_, std::move(answer->entries)); !old.isEmpty())
            QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old = {}; });
        // What the pane saved while the folder was being read is newer than what was read.
        for (auto saved = taken_since_.cbegin(); saved != taken_since_.cend(); ++saved)
            entries_.insert(saved.key(), saved.value());
        taken_since_.clear();
    } else {
        for (auto read = answer->entries.cbegin(); read != answer->entries.cend(); ++read) {
            if (!taken_since_.contains(read.key()))
                entries_.insert(read.key(), read.value());
        }
    }
    Q_EMIT rebuilt();
}

void NotesIndex::take(const QString& name, int rating, const QString& notes) {
    if (name.isEmpty())
        return;
    Entry entry = entry_of(rating, notes);
    if (building_)
        taken_since_.insert(name, entry);
    const auto old = entries_.constFind(name);
    const bool same = old != entries_.constEnd() && old->rating == entry.rating && old->first_line == entry.first_line;
    entries_.insert(name, std::move(entry));
    if (!same)
        Q_EMIT entry_changed(name);
}

const NotesIndex::Entry* NotesIndex::entry(const QString& name) const {
    const auto found = entries_.constFind(name);
    return found == entries_.constEnd() ? nullptr : &*found;
}

bool NotesIndex::notes_hold(const QString& name, const QString& searched) const {
    const Entry* found = entry(name);
    return found && found->searched.contains(searched);
}

void NotesIndex::wait() {
    reader_.wait_idle();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace kitvane
