#include "addons/notes_index.h"

#include "addons/info_pane.h"
#include "addons/search_text.h"
#include "platform/file_path.h"
#include "platform/file_prefix.h"
#include "platform/folder_listing.h"
#include "platform/path_bytes.h"
#include "records/record_reader.h"

#include <iterator>

#include <mutex>
#include <utility>
#include <vector>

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

struct NotesIndex::Shared {
    std::mutex mutex;
    Doorbell* bell = nullptr;  // the index's, rung for answers; none once the index goes
    // A rebuild asked and not begun: the folder to read.
    std::optional<QString> folder;
    // The rebuild the requests belong to.
    quint64 generation = 0;
    // The rereads asked and not begun: add-on name, its info file.
    QHash<QString, QString> rereads;
    bool reading = false;  // a rebuild or rereads are being read
    std::vector<Answer> answers;
    // Indexes replaced, let go on the reading thread: one entry per info file, many thousands
    // of them, which freeing would hold the window's thread up for a noticeable time.
    std::vector<QHash<QString, Entry>> let_go;

    bool busy() const { return folder.has_value() || !rereads.isEmpty() || reading || !answers.empty(); }
};

NotesIndex::NotesIndex(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->bell = new Doorbell(this, [this] { take_answers(); });
}

NotesIndex::~NotesIndex() {
    std::lock_guard lock(shared_->mutex);
    shared_->bell = nullptr;
    shared_->folder.reset();
    shared_->rereads.clear();
    shared_->answers.clear();
}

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
    {
        std::lock_guard lock(shared_->mutex);
        shared_->folder = info_folder;
        shared_->generation = ++generation_;
        shared_->rereads.clear();  // the folder read anew reads their files too
    }
    taken_since_.clear();
    building_ = true;
    ask();
}

void NotesIndex::reread(const QString& info_folder, const QString& name) {
    if (info_folder.isEmpty() || name.isEmpty())
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->rereads.insert(name, FilePath(info_folder).joined(info_file_name(name)).text());
    }
    building_ = true;
    ask();
}

void NotesIndex::ask() {
    reader_.run([shared = shared_] { read_requests(shared); });
}

// On the reader's thread: lets the replaced indexes go, then reads what is asked, a rebuild
// before the rereads asked after it, until nothing is left.
void NotesIndex::read_requests(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    if (!shared->let_go.empty()) {
        std::vector<QHash<QString, Entry>> old = std::exchange(shared->let_go, {});
        lock.unlock();
        old.clear();
        lock.lock();
    }
    while (shared->bell != nullptr && (shared->folder || !shared->rereads.isEmpty())) {
        Answer answer;
        answer.generation = shared->generation;
        answer.whole = shared->folder.has_value();
        const QString folder = shared->folder.value_or(QString());
        const QHash<QString, QString> rereads = answer.whole ? QHash<QString, QString>() : std::exchange(shared->rereads, {});
        shared->folder.reset();
        shared->reading = true;
        lock.unlock();
        if (answer.whole) {
            answer.entries = read_folder(folder);
        } else {
            for (auto file = rereads.cbegin(); file != rereads.cend(); ++file) {
                // A file that is not there changes nothing: an add-on installed without one.
                if (std::optional<Entry> entry = read_entry(file.value()))
                    answer.entries.insert(file.key(), std::move(*entry));
            }
        }
        lock.lock();
        shared->reading = false;
        if (shared->bell == nullptr)
            break;
        // Told once for all the answers that come before the index takes them.
        if (shared->answers.empty())
            shared->bell->ring();
        shared->answers.push_back(std::move(answer));
    }
}

void NotesIndex::take_answers() {
    std::vector<Answer> answers;
    // Indexes replaced, let go on the reading thread: one entry per info file, many thousands
    // of them, which freeing would hold the window's thread up for a noticeable time.
    std::vector<QHash<QString, Entry>> let_go;
    bool busy = false;
    {
        std::lock_guard lock(shared_->mutex);
        answers = std::exchange(shared_->answers, {});
        busy = shared_->busy();
    }
    bool changed = false;
    std::vector<QHash<QString, Entry>> replaced;
    for (Answer& answer : answers) {
        if (answer.generation != generation_)
            continue;  // read for a rebuild that a later one took over
        changed = true;
        if (answer.whole) {
            // The index replaced is let go on the reading thread.
            if (QHash<QString, Entry> old = std::exchange(entries_, std::move(answer.entries)); !old.isEmpty())
                replaced.push_back(std::move(old));
            // What the pane saved while the folder was being read is newer than what was read.
            for (auto saved = taken_since_.cbegin(); saved != taken_since_.cend(); ++saved)
                entries_.insert(saved.key(), saved.value());
        } else {
            for (auto read = answer.entries.cbegin(); read != answer.entries.cend(); ++read) {
                if (!taken_since_.contains(read.key()))
                    entries_.insert(read.key(), read.value());
            }
        }
    }
    if (!replaced.empty()) {
        {
            std::lock_guard lock(shared_->mutex);
            std::move(replaced.begin(), replaced.end(), std::back_inserter(shared_->let_go));
        }
        ask();
    }
    if (!busy) {
        building_ = false;
        taken_since_.clear();
    }
    if (changed)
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

}  // namespace kitvane
