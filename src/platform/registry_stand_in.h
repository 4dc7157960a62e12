#pragma once

#include "platform/registry.h"

#include <QStringList>

namespace kitvane {

// This system has no registry of its own, so the program answers the few registry values it reads
// from what the system has.

// The folders searched for programs, in this order. The search path of the environment is not
// read: the program reads no environment variables.
QStringList usual_program_folders();

// The system information programs looked for, best first: a full hardware and system report, then
// the desktops' own information centres, then a hardware lister, then a system monitor.
QStringList system_info_programs();

// A registry holding only the two keys the System Info button reads, under the local machine:
// - "SOFTWARE\Microsoft\Shared Tools\MSINFO", value "PATH" (string): the path of the first of
//   system_info_programs() found as a runnable file in the first of `program_folders` holding it;
// - "SOFTWARE\Microsoft\Shared Tools Location", value "MSINFO" (string): the first of
//   `program_folders` that holds a file named exactly MSINFO32.EXE, which this system normally
//   does not have.
// Both keys are always there; each value only when something was found.
MemoryRegistry stand_in_registry(const QStringList& program_folders);

// The registry the program reads: the stand-in, looked for afresh whenever a key is opened while
// no other key is open, so that a program installed while Kitvane runs is found.
class SystemRegistry final : public Registry {
public:
    explicit SystemRegistry(QStringList program_folders = usual_program_folders());

    std::optional<RegistryKey> open_key(RegistryRoot root, const QString& name, quint32 access) override;
    std::optional<RegistryValueInfo> query_value(RegistryKey key, const QString& value_name,
                                                 QByteArray& buffer) override;
    void close_key(RegistryKey key) override;

private:
    QStringList program_folders_;
    MemoryRegistry found_;
};

}  // namespace kitvane
