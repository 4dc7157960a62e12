#pragma once

#include "platform/registry.h"

#include <QList>
#include <QStringList>

namespace kitvane::test {

// A registry held in memory that records every call: which keys were asked for (whether they are
// there or not), which values were read and which handles were closed.
class FakeRegistry final : public Registry {
public:
    struct Opened {
        RegistryRoot root;
        QString name;
        quint32 access;
    };

    std::optional<RegistryKey> open_key(RegistryRoot root, const QString& name, quint32 access) override {
        opened.push_back({root, name, access});
        return values.open_key(root, name, access);
    }
    std::optional<RegistryValueInfo> query_value(RegistryKey key, const QString& value_name,
                                                 QByteArray& buffer) override {
        queried.push_back(value_name);
        buffer_sizes.push_back(buffer.size());
        return values.query_value(key, value_name, buffer);
    }
    void close_key(RegistryKey key) override {
        closed.push_back(key);
        values.close_key(key);
    }

    // The names of the keys asked for, in order.
    QStringList opened_names() const {
        QStringList names;
        for (const Opened& key : opened)
            names.push_back(key.name);
        return names;
    }
    qsizetype open_key_count() const { return values.open_key_count(); }

    MemoryRegistry values;  // what the registry holds
    QList<Opened> opened;
    QStringList queried;
    QList<qsizetype> buffer_sizes;
    QList<RegistryKey> closed;
};

}  // namespace kitvane::test
