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

void sort_addon_names(QStringList& names) {
    // The names are sorted through small keys held side by side: the first four case-folded
    // characters packed into one number, which orders two names as addon_name_less does unless
    // the keys are equal. Only then are the names themselves compared; this spares most of the
    // reads of names scattered over memory.
    struct Key {
        quint64 prefix;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        quint64 prefix = 0;
        for (qsizetype c = 0; c < 4; ++c)
            prefix = (prefix << 16) | (c < name.size() ? fold(name.at(c).unicode()) : 0);
        keys.push_back({prefix, i});
    }
    std::sort(keys.begin(), keys.end(), [&names](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return addon_name_less(names.at(a.index), names.at(b.index));
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Key& key : keys)
        sorted.push_back(std::move(names[key.index]));
    names = std::move(sorted);
}

AddonList::AddonList(QObject* parent) : QObject(parent) {}

QString AddonList::selected_path() const {
    return selection_.isEmpty() || folder_.isEmpty() ? QString() : join_path(folder_, selection_);
}

bool AddonList::select(const QString& name) {
    const bool listed = !name.isEmpty() && std::binary_search(names_.cbegin(), names_.cend(), name, addon_name_less);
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
