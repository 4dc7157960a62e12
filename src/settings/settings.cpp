/*
 * Keeps the eleven values in one array indexed by SettingsField. After construction every change
 * passes through set(), which announces it, and type() and type_view() are worked out afresh from
 * the array at each call.
 */
#include "settings/settings.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace kitvane {

namespace {
const QString kInitialTypeName = QStringLiteral("Any Type");
}

Settings::Settings(QObject* parent) : QObject(parent) {
    for (int n = 1; n <= kTypeCount; ++n)
        values_[index(name_field(n))] = kInitialTypeName;
}

void Settings::set(SettingsField field, const QString& value) {
    QString& slot = values_[index(field)];
    // An equal value ends here without a signal, so a listener that sets the same value again
    // starts no loop.
    if (slot == value)
        return;
    // Stored before the signal, so that a listener calling get() finds the new value.
    slot = value;
    Q_EMIT changed(field, value);
}

SettingsField Settings::name_field(int n) {
    Q_ASSERT(n >= 1 && n <= kTypeCount);
    // Names and folders alternate from Type1Name, which is 3: for n = 3 this gives 3 + 2 * 2 = 7,
    // Type3Name, and folder_field(3) gives 8.
    return SettingsField(int(SettingsField::Type1Name) + 2 * (n - 1));
}

SettingsField Settings::folder_field(int n) {
    return SettingsField(int(name_field(n)) + 1);
}

AddonType Settings::type(int n) const { return {get(name_field(n)), get(folder_field(n))}; }

void Settings::set_from(const SettingsValues& values) {
    // Listeners run between the fields, so during this loop they can see new values beside old
    // ones.
    for (int i = 0; i < kSettingsFieldCount; ++i)
        set(SettingsField(i), values[std::size_t(i)]);
}

TypeView Settings::type_view(int n) const {
    const AddonType t = type(n);
    return {
        t.folder,
        disabled_path(),
        QStringLiteral("Kitvane - ") + t.name,
        QCoreApplication::translate("kitvane", "Install Addon - %1").arg(t.name),
    };
}

}  // namespace kitvane
