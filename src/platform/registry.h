#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kitvane {

// The root keys a registry key name is given under.
enum class RegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
};

// The types of registry value the program tells apart; other codes are passed on as they come.
namespace registry_type {
constexpr quint32 kString = 1;          // text, normally with a terminating zero byte
constexpr quint32 kExpandString = 2;    // text naming environment variables
constexpr quint32 kBinary = 3;          // raw bytes
constexpr quint32 kNumber32 = 4;        // a 32-bit number, lowest byte first
}  // namespace registry_type

// Query value, set value, create subkey, enumerate subkeys, notify, create link and read control.
constexpr quint32 kKeyAccessAll = 0x2003F;

// A handle to an open key; 0 is no key at all.
using RegistryKey = quint32;
constexpr RegistryKey kNoRegistryKey = 0;

// What a value query tells: the value's type and its size in bytes.
struct RegistryValueInfo {
    quint32 type = 0;
    qsizetype size = 0;
};

// The system's registry, reduced to the three calls the program makes: open a key, read one of
// its values into a buffer, and close the key again. Key names are paths of key names separated by
// backslashes ("SOFTWARE\Shared"); key and value names are matched without regard to case.
class Registry {
public:
    virtual ~Registry() = default;

    // Opens the key `name` under `root` for `access`; nothing when there is no such key
    // or the access is refused.
    virtual std::optional<RegistryKey> open_key(RegistryRoot root, const QString& name, quint32 access) = 0;

    // Copies the bytes of the value `value_name` of an open key to the start of `buffer`, which
    // keeps its size, and tells the value's type and size. Nothing when the key is not open, the
    // value is missing or its bytes do not fit in the buffer.
    virtual std::optional<RegistryValueInfo> query_value(RegistryKey key, const QString& value_name,
                                                         QByteArray& buffer) = 0;

    // Closes an open key. Closing kNoRegistryKey or a key that is not open does nothing.
    virtual void close_key(RegistryKey key) = 0;
};

// One stored value: its type and its bytes exactly as they are kept.
struct RegistryValue {
    quint32 type = registry_type::kString;
    QByteArray bytes;
};

// A registry kept in memory. Values are added in code; the program's stand-in for the system's
// registry is one of these (platform/registry_stand_in.h).
class MemoryRegistry final : public Registry {
public:
    // Adds the key and every key above it, without values.
    void add_key(RegistryRoot root, const QString& name);
    // Adds the key if needed and sets one of its values.
    void set_value(RegistryRoot root, const QString& key_name, const QString& value_name, RegistryValue value);

    std::optional<RegistryKey> open_key(RegistryRoot root, const QString& name, quint32 access) override;
    std::optional<RegistryValueInfo> query_value(RegistryKey key, const QString& value_name,
                                                 QByteArray& buffer) override;
    void close_key(RegistryKey key) override;

    // How many keys are open now.
    qsizetype open_key_count() const { return open_.size(); }

    // A string value as the system stores it: the text in the system's 8-bit encoding followed by
    // a terminating zero byte.
    static RegistryValue string_value(const QString& text);

private:
    // Keys are kept under their root and their lower-case path, values under their lower-case name.
    using KeyPath = QString;
    static KeyPath key_path(RegistryRoot root, const QString& name);

    QHash<KeyPath, QHash<QString, RegistryValue>> keys_;
    QHash<RegistryKey, KeyPath> open_;
    RegistryKey next_key_ = 1;
};

}  // namespace kitvane
