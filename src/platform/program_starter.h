#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kitvane {

// How the started program's window first appears, where the system has such a notion.
enum class WindowStyle {
    Normal = 1,     // normal window with the focus
    Minimized = 2,  // minimized window with the focus
};

// Starts another program without waiting for it and without a shell, so nothing in the
// program path or the arguments is ever interpreted as a command.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual Status start(const QString& program, const QStringList& arguments, WindowStyle style) = 0;
};

class ProcessStarter final : public ProgramStarter {
public:
    Status start(const QString& program, const QStringList& arguments, WindowStyle style) override;
};

}  // namespace kitvane
