#include "platform/sys_info.h"
#include "platform/file_path.h"

#include "platform/program_folder.h"

#include <QFileInfo>

#include <algorithm>

namespace kitvane {

namespace {

// The size of the buffer a value is read into; a longer value cannot be read.
constexpr qsizetype kValueBufferSize = 1024;

// "&h" and one to eight hexadecimal digits become the number in decimal; other text is kept.
QString format_number_text(const QString& text) {
    if (!text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        return text;
    const QString digits = text.mid(2);
    if (digits.isEmpty() || digits.size() > 8)
        return text;
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    return ok ? QString::number(number) : text;
}

}  // namespace

bool GetKeyValue(Registry& registry, RegistryRoot key_root, const QString& key_name, const QString& sub_key_ref,
                 QString& key_value) {
    const std::optional<RegistryKey> opened = registry.open_key(key_root, key_name, kKeyAccessAll);
    if (!opened) {
        key_value.clear();
        registry.close_key(kNoRegistryKey);
        return false;
    }
    const RegistryKey key = *opened;

    QByteArray buffer(kValueBufferSize, '\0');
    const std::optional<RegistryValueInfo> info = registry.query_value(key, sub_key_ref, buffer);
    if (!info) {
        key_value.clear();
        registry.close_key(key);
        return false;
    }

    buffer.truncate(std::clamp<qsizetype>(info->size, 0, buffer.size()));
    if (!buffer.isEmpty() && buffer.back() == '\0')
        buffer.chop(1);  // the terminating zero of a string

    switch (info->type) {
    case registry_type::kString:
        key_value = QString::fromLocal8Bit(buffer);
        break;
    case registry_type::kNumber32:
        for (qsizetype i = buffer.size() - 1; i >= 0; --i)
            key_value += QString::number(uchar(buffer.at(i)), 16).toUpper();
        key_value = format_number_text(QStringLiteral("&h") + key_value);
        break;
    default:
        break;  // other types leave key_value as it came in
    }

    registry.close_key(key);
    return true;
}

bool StartSysInfo(Registry& registry, ProgramStarter& starter) {
    QString sys_info_path;
    if (GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, sys_info_path)) {
        // the registry names the program itself
    } else if (GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue,
                           sys_info_path)) {
        const QString program = FilePath(sys_info_path).joined(kSysInfoProgram).text();
        if (!QFileInfo(program).isFile()) {
            return false;
        }
        sys_info_path = program;
    } else {
        return false;
    }

    if (!starter.start(sys_info_path, {}, WindowStyle::Normal)) {
        return false;
    }
    return true;
}

}  // namespace kitvane
