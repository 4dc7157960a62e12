/*
 * Keeps the sort order of the lists as a word under one key of an INI file. key_of() serves both
 * ways: save() writes its word, and load() picks the order whose word matches. Loading falls back
 * on the defaults without a report, while saving returns a failure.
 */
#include "settings/view_settings.h"

#include <QCoreApplication>
#include <QSettings>

namespace kitvane {

namespace {

const QString kSortKey = QStringLiteral("lists/sort");

const char* key_of(SortOrder order) {
    switch (order) {
    case SortOrder::Name:
        return "name";
    case SortOrder::Modified:
        return "modified";
    case SortOrder::Size:
        return "size";
    case SortOrder::Rating:
        return "rating";
    }
    // Reached only by a value outside the enumeration; it gives the default order's word.
    return "name";
}

}  // namespace

ViewSettings ViewSettings::load(const QString& path) {
    ViewSettings view;
    if (path.isEmpty())
        return view;
    const QSettings stored(path, QSettings::IniFormat);
    if (stored.status() != QSettings::NoError)
        return view;
    const QString sort = stored.value(kSortKey).toString();
    // A new order must be added to this list as well as to key_of(), or its saved word would load
    // as the default. An unknown or missing word matches nothing and leaves Name.
    for (const SortOrder order : {SortOrder::Name, SortOrder::Modified, SortOrder::Size, SortOrder::Rating}) {
        if (sort == QLatin1String(key_of(order)))
            view.sort = order;
    }
    return view;
}

Status ViewSettings::save(const QString& path) const {
    if (path.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "No place for the view settings."));
    QSettings stored(path, QSettings::IniFormat);
    stored.setValue(kSortKey, QLatin1String(key_of(sort)));
    // setValue() may only change the copy in memory; sync() writes the file, so the status is
    // worth asking only after it.
    stored.sync();
    if (stored.status() != QSettings::NoError)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot write %1.").arg(path));
    return Status::success();
}

}  // namespace kitvane
