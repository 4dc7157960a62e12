#include "addons/addon_list.h"

#include "platform/folder_listing.h"
#include "platform/file_system.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"

#include <algorithm>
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

AddonList::AddonList(QObject* parent) : QObject(parent) {}

QString AddonList::selected_path() const {
    return selection_.isEmpty() || folder_.isEmpty() ? QString() : join_path(folder_, selection_);
}

bool AddonList::lists(const QString& name) const {
    return !name.isEmpty() && std::binary_search(names_.cbegin(), names_.cend(), name, addon_name_less);
}

bool AddonList::select(const QString& name) {
    const bool listed = lists(name);
    set_selection(listed ? name : QString());
    return listed;
}

Status AddonList::set_folder(const QString& path) {
    if (path.isEmpty())
        return Status::failure(QStringLiteral("Cannot show a folder: no folder was given."));
    const FileState info = state_of(path);
    if (!info.exists)
        return Status::failure(QStringLiteral("Folder not found: %1").arg(path));
    if (!info.is_dir)
        return Status::failure(QStringLiteral("Cannot show %1: it is a file, not a folder.").arg(path));

    const QString folder = without_trailing_separator(path);
    if (folder == folder_) {
        refresh();
        return Status::success();
    }
    folder_ = folder;
    listed_ = read_file_names(folder_);
    names_ = names_of(listed_);
    set_selection(QString());
    Q_EMIT changed();
    return Status::success();
}

void AddonList::refresh() {
    QByteArray listed = read_file_names(folder_);
    if (listed == listed_)
        return;  // the same files as last read: the names and the selection stand
    QStringList names = names_of(listed);
    listed_ = std::move(listed);
    const bool keep = !selection_.isEmpty() && std::binary_search(names.cbegin(), names.cend(), selection_, addon_name_less);
    // The same names (a file that came and went, or a move this list has taken already) keep
    // the names held, which a view's model shares.
    const bool differ = names != names_;
    if (differ)
        names_ = std::move(names);
    if (!keep)
        set_selection(QString());
    if (differ)
        Q_EMIT changed();
}

void AddonList::take(const QString& name) {
    // Searched through const iterators: the names are shared with a view's model until it lets
    // them go, and must not be copied for the search.
    const auto found = std::lower_bound(names_.cbegin(), names_.cend(), name, addon_name_less);
    if (found == names_.cend() || *found != name)
        return;
    const int row = int(found - names_.cbegin());
    Q_EMIT name_about_to_leave(row);
    names_.removeAt(row);
    Q_EMIT name_left(row);
    if (selection_ == name)
        set_selection(QString());
}

void AddonList::put(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return;
    const auto found = std::lower_bound(names_.cbegin(), names_.cend(), name, addon_name_less);
    if (found != names_.cend() && *found == name)
        return;
    const int row = int(found - names_.cbegin());
    Q_EMIT name_about_to_join(row);
    names_.insert(row, name);
    Q_EMIT name_joined(row);
}

void AddonList::set_selection(const QString& name) {
    if (name == selection_)
        return;
    selection_ = name;
    Q_EMIT selection_changed(selection_);
}

}  // namespace kitvane
