#include "platform/sys_info.h"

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

void show_unavailable(MessageBoxes& boxes) { boxes.inform(kSysInfoUnavailable); }

}  // namespace

bool GetKeyValue(Registry& registry, RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal) {
    const std::optional<RegistryKey> opened = registry.open_key(KeyRoot, KeyName, kKeyAccessAll);
    if (!opened) {
        KeyVal.clear();
        registry.close_key(kNoRegistryKey);
        return false;
    }
    const RegistryKey key = *opened;

    QByteArray buffer(kValueBufferSize, '\0');
    const std::optional<RegistryValueInfo> info = registry.query_value(key, SubKeyRef, buffer);
    if (!info) {
        KeyVal.clear();
        registry.close_key(key);
        return false;
    }

    buffer.truncate(std::clamp<qsizetype>(info->size, 0, buffer.size()));
    if (!buffer.isEmpty() && buffer.back() == '\0')
        buffer.chop(1);  // the terminating zero of a string

    switch (info->type) {
    case registry_type::kString:
        KeyVal = QString::fromLocal8Bit(buffer);
        break;
    case registry_type::kNumber32:
        for (qsizetype i = buffer.size() - 1; i >= 0; --i)
            KeyVal += QString::number(uchar(buffer.at(i)), 16).toUpper();
        KeyVal = format_number_text(QStringLiteral("&h") + KeyVal);
        break;
    default:
        break;  // other types leave KeyVal as it came in
    }

    registry.close_key(key);
    return true;
}

bool StartSysInfo(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes) {
    QString SysInfoPath;
    if (GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, SysInfoPath)) {
        // the registry names the program itself
    } else if (GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue,
                           SysInfoPath)) {
        const QString program = join_path(SysInfoPath, kSysInfoProgram);
        if (!QFileInfo(program).isFile()) {
            show_unavailable(boxes);
            return false;
        }
        SysInfoPath = program;
    } else {
        show_unavailable(boxes);
        return false;
    }

    if (!starter.start(SysInfoPath, {}, WindowStyle::Normal)) {
        show_unavailable(boxes);
        return false;
    }
    return true;
}

}  // namespace kitvane
