/*
 * Keeps the keys in one flat hash, from a normalized path to that key's values, and the open
 * handles in another, from number to path. A handle leads to its values only when queried, so a
 * value set after the key was opened is still seen.
 */
#include "platform/registry.h"

#include <QStringList>

#include <algorithm>

namespace kitvane {

MemoryRegistry::KeyPath MemoryRegistry::key_path(RegistryRoot root, const QString& name) {
    // Empty parts are dropped, so stray backslashes do not matter: "SOFTWARE\\Shared\" under
    // LocalMachine becomes "2:software\shared".
    const QStringList parts = name.toLower().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return QString::number(int(root)) + QLatin1Char(':') + parts.join(QLatin1Char('\\'));
}

void MemoryRegistry::add_key(RegistryRoot root, const QString& name) {
    const QStringList parts = name.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Counting from 0 adds the root itself: "A\B" gives "2:", "2:a" and "2:a\b".
    for (qsizetype count = 0; count <= parts.size(); ++count) {
        const KeyPath path = key_path(root, parts.first(count).join(QLatin1Char('\\')));
        // Inserting over an existing key would wipe its values.
        if (!keys_.contains(path))
            keys_.insert(path, {});
    }
}

void MemoryRegistry::set_value(RegistryRoot root, const QString& key_name, const QString& value_name,
                               RegistryValue value) {
    add_key(root, key_name);
    keys_[key_path(root, key_name)].insert(value_name.toLower(), std::move(value));
}

std::optional<RegistryKey> MemoryRegistry::open_key(RegistryRoot root, const QString& name, quint32) {
    const KeyPath path = key_path(root, name);
    if (!keys_.contains(path))
        return std::nullopt;
    const RegistryKey key = next_key_++;
    open_.insert(key, path);
    return key;
}

std::optional<RegistryValueInfo> MemoryRegistry::query_value(RegistryKey key, const QString& value_name,
                                                             QByteArray& buffer) {
    const auto open = open_.constFind(key);
    if (open == open_.cend())
        return std::nullopt;
    // The reference keeps value()'s temporary result alive while found points into it.
    const QHash<QString, RegistryValue>& values = keys_.value(*open);
    const auto found = values.constFind(value_name.toLower());
    // An exact fit is accepted.
    if (found == values.cend() || found->bytes.size() > buffer.size())
        return std::nullopt;
    std::copy(found->bytes.cbegin(), found->bytes.cend(), buffer.begin());
    return RegistryValueInfo{found->type, found->bytes.size()};
}

void MemoryRegistry::close_key(RegistryKey key) { open_.remove(key); }

RegistryValue MemoryRegistry::string_value(const QString& text) {
    // The zero byte counts in the size: "abc" is stored as 4 bytes.
    QByteArray bytes = text.toLocal8Bit();
    bytes.append('\0');
    return {registry_type::kString, bytes};
}

}  // namespace kitvane
