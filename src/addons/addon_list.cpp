#include "addons/addon_list.h"
#include "addons/search_text.h"
#include "platform/file_path.h"

#include "platform/folder_listing.h"
#include "platform/file_system.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMetaMethod>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <vector>

namespace kitvane {

namespace {

inline char16_t fold(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    return QChar::toCaseFolded(c);
}

// Negative, zero or positive as a is before, equal to or after b without regard to case.
inline int compare_folded(const QString& a, const QString& b) {
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = fold(pa[i].unicode());
        const char16_t fb = fold(pb[i].unicode());
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

bool addon_name_less(const QString& a, const QString& b) {
    const int folded = compare_folded(a, b);
    if (folded != 0)
        return folded < 0;
    return a < b;
}

namespace {

QStringList names_of(const QByteArray& listed) {
    QStringList names;
    for (qsizetype start = 0; start < listed.size();) {
        const qsizetype end = listed.indexOf('\0', start);
        names.push_back(path_text(listed.sliced(start, end - start)));
        start = end + 1;
    }
    sort_addon_names(names);
    return names;
}

}  // namespace

QStringList list_addon_files(const QString& folder) { return names_of(read_file_names(folder)); }

namespace {

// A name's sort key: four case-folded characters, from `at` on, packed into one number (the
// first in the highest bits, and zero past the name's end). Two names whose earlier keys are
// equal are ordered by these as addon_name_less orders them: no folded character is zero, so a
// name that ends first comes first.
quint64 folded_chunk(const QString& name, qsizetype at) {
    quint64 chunk = 0;
    const qsizetype size = name.size();
    const QChar* chars = name.constData();
    for (qsizetype c = at; c < at + 4; ++c)
        chunk = (chunk << 16) | (c < size ? fold(chars[c].unicode()) : 0);
    return chunk;
}

struct SortKey {
    quint64 chunk;
    qsizetype index;
};

// Sorts keys[first, last), whose names agree in their first `at` folded characters, by the
// folded characters from `at` on, four at a time: each run of equal keys goes on to the next
// four characters, and a run of names equal but for case is ordered by the names themselves.
void sort_from(const QStringList& names, std::vector<SortKey>& keys, std::size_t first, std::size_t last, qsizetype at) {
    while (last - first > 1) {
        bool all_equal = true;
        for (std::size_t k = first; k < last; ++k) {
            keys[k].chunk = folded_chunk(names.at(keys[k].index), at);
            all_equal = all_equal && keys[k].chunk == keys[first].chunk;
        }
        if (!all_equal)
            break;
        // One run: go on to the next four characters without sorting, unless the names end here.
        if ((keys[first].chunk & 0xFFFF) == 0) {
            std::sort(keys.begin() + std::ptrdiff_t(first), keys.begin() + std::ptrdiff_t(last),
                      [&names](const SortKey& a, const SortKey& b) { return names.at(a.index) < names.at(b.index); });
            return;
        }
        at += 4;
    }
    if (last - first <= 1)
        return;
    std::sort(keys.begin() + std::ptrdiff_t(first), keys.begin() + std::ptrdiff_t(last),
              [](const SortKey& a, const SortKey& b) { return a.chunk < b.chunk; });
    for (std::size_t run = first; run < last;) {
        std::size_t end = run + 1;
        while (end < last && keys[end].chunk == keys[run].chunk)
            ++end;
        if (end - run > 1) {
            if ((keys[run].chunk & 0xFFFF) == 0)  // the names end within these four characters
                std::sort(keys.begin() + std::ptrdiff_t(run), keys.begin() + std::ptrdiff_t(end),
                          [&names](const SortKey& a, const SortKey& b) { return names.at(a.index) < names.at(b.index); });
            else
                sort_from(names, keys, run, end, at + 4);
        }
        run = end;
    }
}

}  // namespace

void sort_addon_names(QStringList& names) {
    // The names are sorted through small keys held side by side, four folded characters at a
    // time: most comparisons compare two numbers, and names that share a long start (a
    // numbered set of add-ons) cost a few more rounds, not a comparison of whole names each.
    std::vector<SortKey> keys(std::size_t(names.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i].index = qsizetype(i);
    sort_from(names, keys, 0, keys.size(), 0);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(names[key.index]));
    names = std::move(sorted);
}

AddonList::AddonList(QObject* parent) : QAbstractListModel(parent) {}

bool AddonList::lists(const QString& name) const {
    if (name.isEmpty())
        return false;
    const auto found = std::lower_bound(all_.cbegin(), all_.cend(), name, addon_name_less);
    return found != all_.cend() && *found == name;
}

int AddonList::row_of(const QString& name) const {
    if (name.isEmpty())
        return -1;
    // Searched through const iterators: a view may share the names, which must not be copied
    // for a search.
    const auto found = std::lower_bound(names_.cbegin(), names_.cend(), name,
                                        [this](const QString& a, const QString& b) { return row_less(a, b); });
    // The names are sorted by this order, which tells every two names apart.
    return found != names_.cend() && *found == name ? int(found - names_.cbegin()) : -1;
}

QString AddonList::name_at(int row) const { return row >= 0 && row < names_.size() ? names_.at(row) : QString(); }

Status AddonList::set_folder(const QString& path) {
    if (path.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot show a folder: no folder was given."));
    const FileState info = state_of(path);
    if (!info.exists)
        return Status::failure(QCoreApplication::translate("kitvane", "Folder not found: %1").arg(path));
    if (!info.is_dir)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot show %1: it is a file, not a folder.").arg(path));

    const QString folder = FilePath(path).without_trailing_separator().text();
    if (folder == folder_) {
        refresh();
        return Status::success();
    }
    int error = 0;
    QByteArray listed = read_file_names(folder, &error);
    beginResetModel();
    folder_ = folder;
    keys_.clear();
    keys_read_ = false;
    listed_ = std::move(listed);
    all_ = listed_names();
    searched_.clear();
    names_ = shown_of_all();
    endResetModel();
    set_folder_error(error);
    return Status::success();
}

void AddonList::refresh() {
    int error = 0;
    QByteArray listed = read_file_names(folder_, &error);
    std::optional<FileKeys> keys;
    if (wants_keys())
        keys = read_keys(folder_, listed);
    else
        keys_.clear();
    keys_read_ = false;
    take_listing(std::move(listed), error, std::move(keys));
    if (sort_ != SortOrder::Name)
        resort();  // the ratings may have changed too
}

AddonList::FileKeys AddonList::read_keys(const QString& folder, const QByteArray& listed) {
    FileKeys keys;
    const QStringList names = names_of(listed);
    keys.reserve(names.size());
    for (const QString& name : names) {
        const FileState file = state_of(FilePath(folder).joined(name).text());
        keys.insert(name, {file.size, file.modified_ns});
    }
    return keys;
}

void AddonList::take_listing(QByteArray listed, int error, std::optional<FileKeys> keys) {
    // Without keys, those of names already ordered stay as they were read (a change of a file's
    // date or size shows at the next F5).
    keys_read_ = keys.has_value();
    if (keys)
        keys_ = std::move(*keys);
    if (listed != listed_) {
        listed_ = std::move(listed);
        set_all(listed_names());
    }
    set_folder_error(error);
    if (keys) {
        // The dates and sizes are new, and an order that waited for them takes effect.
        sort_ = sort_wanted_;
        resort();
    }
}

QStringList AddonList::listed_names() const {
    QStringList names = names_of(listed_);
    if (hides_info_files_)
        names.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".ADF")); });
    return names;
}

void AddonList::set_hides_info_files(bool hides) {
    if (hides == hides_info_files_)
        return;
    hides_info_files_ = hides;
    set_all(listed_names());
}

void AddonList::set_folder_error(int error) {
    if (error == folder_error_)
        return;
    folder_error_ = error;
    Q_EMIT folder_error_changed(error);
}

namespace {

// One run of rows that leave or join: [first, first + count).
struct RowRun {
    int first;
    int count;
};

// Beyond this many runs a change is shown as a reset: each run moves the names after it, so
// a folder whose names changed all over is cheaper to show anew.
constexpr qsizetype kMostRunsShownByRow = 256;

}  // namespace

void AddonList::set_all(QStringList all) {
    all_ = std::move(all);
    searched_.clear();
    replace_names(shown_of_all());
}

QStringList AddonList::shown_of_all() const {
    if (filter_.isEmpty()) {
        QStringList shown = all_;
        sort_rows(shown);
        return shown;
    }
    if (searched_.size() != all_.size()) {
        searched_.clear();
        searched_.reserve(all_.size());
        for (const QString& name : all_)
            searched_.push_back(search_form(shown_text(name)));
    }
    QStringList shown;
    for (qsizetype i = 0; i < all_.size(); ++i) {
        if (shows(all_.at(i), searched_.at(i)))
            shown.push_back(all_.at(i));
    }
    sort_rows(shown);
    return shown;
}

qint64 AddonList::key_of(const QString& name) const {
    switch (sort_) {
    case SortOrder::Name:
        return 0;
    case SortOrder::Rating: {
        const int rating = info_of_ ? info_of_(name).rating : 0;
        return -qint64(rating);  // best first; unknown last
    }
    case SortOrder::Modified:
    case SortOrder::Size: {
        auto found = keys_.constFind(name);
        if (found == keys_.constEnd()) {
            const FileState file = state_of(FilePath(folder_).joined(name).text());
            found = keys_.insert(name, {file.size, file.modified_ns});
        }
        return -(sort_ == SortOrder::Size ? found->size : found->modified_ns);  // largest, newest first
    }
    }
    return 0;
}

bool AddonList::row_less(const QString& a, const QString& b) const {
    if (sort_ != SortOrder::Name) {
        const qint64 ka = key_of(a);
        const qint64 kb = key_of(b);
        if (ka != kb)
            return ka < kb;
    }
    return addon_name_less(a, b);
}

void AddonList::sort_rows(QStringList& names) const {
    if (sort_ == SortOrder::Name)
        return;  // the names come sorted by name
    // Each key once, then a sort of (key, place) pairs: names of one key keep their order by name.
    std::vector<std::pair<qint64, qsizetype>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.emplace_back(key_of(names.at(i)), i);
    std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& [key, at] : keyed)
        sorted.push_back(names.at(at));
    names = std::move(sorted);
}

void AddonList::set_sort(SortOrder order) {
    if (order == sort_wanted_)
        return;
    sort_wanted_ = order;
    if (wants_keys() && !keys_read_) {
        if (isSignalConnected(QMetaMethod::fromSignal(&AddonList::keys_wanted))) {
            Q_EMIT keys_wanted();  // the rows move when the listing with the keys comes
            return;
        }
        keys_ = read_keys(folder_, listed_);
        keys_read_ = true;
    }
    sort_ = order;
    resort();
}

void AddonList::resort() {
    QStringList sorted = shown_of_all();
    if (sorted == names_)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QStringList held;  // the names the persistent indexes (a selection, a current row) are on
    held.reserve(before.size());
    for (const QModelIndex& index : before)
        held.push_back(names_.value(index.row()));
    names_ = std::move(sorted);
    // Each found again in the new order by halves.
    QModelIndexList after;
    after.reserve(before.size());
    for (const QString& name : held) {
        const int row = row_of(name);
        after.push_back(row < 0 ? QModelIndex() : createIndex(row, 0));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool AddonList::shows(const QString& name, const QString& searched_name) const {
    return filter_.isEmpty() || searched_name.contains(filter_) || (notes_hold_ && notes_hold_(name, filter_));
}

void AddonList::set_filter(const QString& text) {
    const QString searched = search_form(text);
    if (searched == filter_)
        return;
    filter_ = searched;
    replace_names(shown_of_all());
}

void AddonList::info_changed() {
    if (sort_ == SortOrder::Rating)
        resort();
    if (!names_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(names_.size()) - 1), {RatingRole, NotesLineRole});
}

void AddonList::refilter() {
    if (!filter_.isEmpty())
        replace_names(shown_of_all());
}

// Takes the names now in the folder: the names that left go first, by runs of rows from the
// last, then the names that came join, by runs from the first, so that the rows of a view stay
// where they are and a selection stays on its name.
void AddonList::replace_names(QStringList names) {
    std::vector<RowRun> leaving;  // rows of names_
    std::vector<RowRun> joining;  // rows of names
    const auto add = [](std::vector<RowRun>& runs, int row) {
        if (!runs.empty() && runs.back().first + runs.back().count == row)
            ++runs.back().count;
        else
            runs.push_back({row, 1});
    };
    qsizetype o = 0;
    qsizetype n = 0;
    while (o < names_.size() || n < names.size()) {
        // Most names are where they were: equal names are passed without ordering them.
        if (o < names_.size() && n < names.size() && names_.at(o) == names.at(n)) {
            ++o;
            ++n;
            continue;
        }
        if (n == names.size() || (o < names_.size() && row_less(names_.at(o), names.at(n)))) {
            add(leaving, int(o++));
        } else if (o == names_.size() || row_less(names.at(n), names_.at(o))) {
            add(joining, int(n++));
        } else {
            ++o;
            ++n;
        }
        if (qsizetype(leaving.size() + joining.size()) > kMostRunsShownByRow)
            break;
    }
    if (qsizetype(leaving.size() + joining.size()) > kMostRunsShownByRow) {
        beginResetModel();
        names_ = std::move(names);
        endResetModel();
        return;
    }
    for (auto run = leaving.rbegin(); run != leaving.rend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->first + run->count - 1);
        names_.remove(run->first, run->count);
        endRemoveRows();
    }
    for (const RowRun& run : joining) {
        beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
        for (int row = run.first; row < run.first + run.count; ++row)
            names_.insert(row, names.at(row));
        endInsertRows();
    }
}

void AddonList::take(const QString& name) {
    const auto in_all = std::lower_bound(all_.cbegin(), all_.cend(), name, addon_name_less);
    if (in_all == all_.cend() || *in_all != name)
        return;
    ++revision_;
    const qsizetype at = in_all - all_.cbegin();
    if (searched_.size() == all_.size())
        searched_.removeAt(at);
    all_.removeAt(at);
    const int row = row_of(name);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    names_.removeAt(row);
    endRemoveRows();
}

void AddonList::put(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || (hides_info_files_ && name.endsWith(QLatin1String(".ADF"))))
        return;
    const auto in_all = std::lower_bound(all_.cbegin(), all_.cend(), name, addon_name_less);
    if (in_all != all_.cend() && *in_all == name)
        return;
    ++revision_;
    const qsizetype at = in_all - all_.cbegin();
    const QString searched = filter_.isEmpty() ? QString() : search_form(shown_text(name));
    if (searched_.size() == all_.size() && !filter_.isEmpty())
        searched_.insert(at, searched);
    else
        searched_.clear();
    all_.insert(at, name);
    if (!shows(name, searched))
        return;
    const auto found = std::lower_bound(names_.cbegin(), names_.cend(), name,
                                        [this](const QString& a, const QString& b) { return row_less(a, b); });
    if (found != names_.cend() && *found == name)
        return;
    const int row = int(found - names_.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    names_.insert(row, name);
    endInsertRows();
}

void AddonList::take(const QStringList& names) {
    if (names.size() == 1)
        return take(names.constFirst());
    QStringList kept;
    if (std::is_sorted(names.cbegin(), names.cend(), addon_name_less)) {
        // Names in the folder's order (a batch's, mostly) leave in one pass side by side.
        kept.reserve(all_.size());
        std::set_difference(all_.cbegin(), all_.cend(), names.cbegin(), names.cend(), std::back_inserter(kept), addon_name_less);
        if (kept.size() == all_.size())
            return;
    } else {
        const QSet<QString> gone(names.cbegin(), names.cend());
        kept = all_;
        if (kept.removeIf([&gone](const QString& name) { return gone.contains(name); }) == 0)
            return;
    }
    ++revision_;
    set_all(std::move(kept));
}

void AddonList::put(const QStringList& names) {
    if (names.size() == 1)
        return put(names.constFirst());
    QStringList coming;
    coming.reserve(names.size());
    for (const QString& name : names) {
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !(hides_info_files_ && name.endsWith(QLatin1String(".ADF"))))
            coming.push_back(name);
    }
    if (coming.isEmpty())
        return;
    if (!std::is_sorted(coming.cbegin(), coming.cend(), addon_name_less))
        sort_addon_names(coming);
    QStringList merged;
    merged.reserve(all_.size() + coming.size());
    std::set_union(all_.cbegin(), all_.cend(), coming.cbegin(), coming.cend(), std::back_inserter(merged), addon_name_less);
    if (merged.size() == all_.size())
        return;
    ++revision_;
    set_all(std::move(merged));
}

int AddonList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names_.size()); }

QVariant AddonList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& name = names_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return shown_text(name);  // a name's bytes that are not UTF-8 show as U+FFFD
    case NameRole:
        return name;
    case RatingRole:
        if (info_of_) {
            if (const int rating = info_of_(name).rating; rating > 0)
                return rating;
        }
        return {};
    case NotesLineRole:
        if (info_of_) {
            if (const Info info = info_of_(name); info.rating > 0)
                return info.notes_line;
        }
        return {};
    default:
        return {};
    }
}

namespace {

const QString kDraggedMimeType = QStringLiteral("application/x-kitvane-addon");

}  // namespace

Qt::ItemFlags AddonList::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList AddonList::mimeTypes() const { return {kDraggedMimeType}; }

QMimeData* AddonList::mimeData(const QModelIndexList& indexes) const {
    QStringList dragged;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this)
            dragged.push_back(names_.at(index.row()));
    }
    if (dragged.isEmpty())
        return nullptr;
    sort_addon_names(dragged);
    // The folder and each name as their bytes, so that a name that is not UTF-8 arrives as
    // itself and never as its look-alike.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << FilePath(folder_).bytes() << qint32(dragged.size());
    for (const QString& name : dragged)
        out << FilePath(name).bytes();
    auto* data = new QMimeData;
    data->setData(kDraggedMimeType, bytes);
    return data;
}

std::optional<AddonList::Dragged> AddonList::dragged(const QMimeData* data) {
    if (!data || !data->hasFormat(kDraggedMimeType))
        return std::nullopt;
    QDataStream in(data->data(kDraggedMimeType));
    QByteArray folder;
    qint32 count = 0;
    in >> folder >> count;
    if (in.status() != QDataStream::Ok || count <= 0)
        return std::nullopt;
    Dragged dragged{FilePath::from_bytes(folder).text(), {}};
    for (qint32 i = 0; i < count; ++i) {
        QByteArray name;
        in >> name;
        if (in.status() != QDataStream::Ok || name.isEmpty())
            return std::nullopt;
        dragged.names.push_back(FilePath::from_bytes(name).text());
    }
    return dragged;
}

QStringList selected_names(const QItemSelectionModel& selection) {
    QStringList names;
    const auto* list = qobject_cast<const AddonList*>(selection.model());
    if (!list)
        return names;
    QModelIndexList rows = selection.selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        names.push_back(list->name_at(row.row()));
    return names;
}

QString selected_name(const QItemSelectionModel& selection) {
    const QModelIndex current = selection.currentIndex();
    if (current.isValid() && selection.isSelected(current))
        return current.data(AddonList::NameRole).toString();
    const QStringList names = selected_names(selection);
    return names.isEmpty() ? QString() : names.constFirst();
}

bool select_name(QItemSelectionModel& selection, const QString& name) {
    const auto* list = qobject_cast<const AddonList*>(selection.model());
    const int row = list ? list->row_of(name) : -1;
    if (row < 0) {
        selection.clear();
        return false;
    }
    selection.setCurrentIndex(list->index(row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

int select_names(QItemSelectionModel& selection, const QStringList& names) {
    const auto* list = qobject_cast<const AddonList*>(selection.model());
    std::vector<int> rows;
    rows.reserve(std::size_t(names.size()));
    for (const QString& name : names) {
        if (const int row = list ? list->row_of(name) : -1; row >= 0)
            rows.push_back(row);
    }
    if (rows.empty()) {
        selection.clear();
        return 0;
    }
    const int first = rows.front();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs of rows next to each other are one range each.
    QItemSelection ranges;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        ranges.select(list->index(rows[i]), list->index(rows[end - 1]));
        i = end;
    }
    selection.setCurrentIndex(list->index(first), QItemSelectionModel::NoUpdate);
    selection.select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return int(rows.size());
}

}  // namespace kitvane
