#include "addons/addon_list.h"

#include "platform/program_folder.h"

#include <QDir>

namespace kitvane {

AddonList::AddonList(QObject* parent) : QObject(parent), folder_(QDir::currentPath()) {}

QString AddonList::selected_path() const { return selection_.isEmpty() ? QString() : join_path(folder_, selection_); }

bool AddonList::select(const QString& name) {
    set_selection(names_.contains(name) ? name : QString());
    return !selection_.isEmpty();
}

Status AddonList::set_folder(const QString& path) {
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No folder was given."));
    folder_ = without_trailing_separator(path);
    return Status::success();
}

void AddonList::refresh() {}

void AddonList::set_names(QStringList names) { names_ = std::move(names); }

void AddonList::set_selection(const QString& name) { selection_ = name; }

QStringList list_addon_files(const QString&) { return {}; }

bool addon_name_less(const QString& a, const QString& b) { return a < b; }

}  // namespace kitvane
