#pragma once

#include "platform/program_starter.h"

#include <QList>
#include <QStringList>

namespace kitvane::test {

// Records every program it is asked to start, starts nothing, and answers with `answer`.
class FakeStarter final : public ProgramStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
        WindowStyle style;
    };

    Status start(const QString& program, const QStringList& arguments, WindowStyle style) override {
        started.push_back({program, arguments, style});
        return answer;
    }

    Status answer = Status::success();
    QList<Start> started;
};

}  // namespace kitvane::test
