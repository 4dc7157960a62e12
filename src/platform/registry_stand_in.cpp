/*
 * Looks through program folders on disk and presents the findings as values of a registry in
 * memory. SystemRegistry forwards its calls to such a registry and rebuilds it only in open_key(),
 * so a query after that reads the findings without searching the disk again.
 */
#include "platform/registry_stand_in.h"
#include "platform/file_path.h"

#include "platform/program_folder.h"
#include "platform/sys_info.h"

#include <QFileInfo>

namespace kitvane {

namespace {

bool is_runnable_file(const QString& path) {
    // Links are followed, so a link to a program counts and a dangling one does not.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The path of the best system information program there is, or empty text.
QString find_system_info_program(const QStringList& program_folders) {
    // Rank goes before folder order: hardinfo in the second folder wins over kinfocenter in the
    // first.
    for (const QString& program : system_info_programs()) {
        for (const QString& folder : program_folders) {
            const QString path = FilePath(folder).joined(program).text();
            if (is_runnable_file(path))
                return path;
        }
    }
    return {};
}

}  // namespace

QStringList usual_program_folders() {
    return {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
}

QStringList system_info_programs() {
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("lshw-gtk"), QStringLiteral("gnome-system-monitor")};
}

MemoryRegistry stand_in_registry(const QStringList& program_folders) {
    MemoryRegistry registry;
    registry.add_key(RegistryRoot::LocalMachine, kSysInfoKey);
    registry.add_key(RegistryRoot::LocalMachine, kSysInfoLocationKey);

    const QString program = find_system_info_program(program_folders);
    if (!program.isEmpty())
        registry.set_value(RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue,
                           MemoryRegistry::string_value(program));

    for (const QString& folder : program_folders) {
        // Being a file is enough here; the execute bit is not asked for.
        if (QFileInfo(FilePath(folder).joined(kSysInfoProgram).text()).isFile()) {
            registry.set_value(RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue,
                               MemoryRegistry::string_value(FilePath(folder).without_trailing_separator().text()));
            // Without this, a later folder would overwrite the value of an earlier one.
            break;
        }
    }
    return registry;
}

SystemRegistry::SystemRegistry(QStringList program_folders) : program_folders_(std::move(program_folders)) {}

std::optional<RegistryKey> SystemRegistry::open_key(RegistryRoot root, const QString& name, quint32 access) {
    // Rebuilding replaces the table of open handles too, so it must wait until none is open.
    // Handle numbers then start again at 1, so a handle kept after closing may name a newly opened
    // key.
    if (found_.open_key_count() == 0)
        found_ = stand_in_registry(program_folders_);
    return found_.open_key(root, name, access);
}

std::optional<RegistryValueInfo> SystemRegistry::query_value(RegistryKey key, const QString& value_name,
                                                             QByteArray& buffer) {
    return found_.query_value(key, value_name, buffer);
}

// A key left open holds back the next search, and later opens keep getting the old findings.
void SystemRegistry::close_key(RegistryKey key) { found_.close_key(key); }

}  // namespace kitvane
