#pragma once

#include "addons/outcome.h"
#include "addons/step.h"
#include "addons/workspace.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

class QAction;

namespace kitvane {

// The Edit menu's Undo and Redo for the session: each move, delete and install the workspace
// reports goes on a QUndoStack as one command, named for what it did ("Activate x.pak",
// "Activate 12 add-ons"), however many add-ons it did. The command's undo() takes its step back
// and its redo() does it again (Step); a step nothing of which could be taken back or done
// again (its name taken again meanwhile) stays where it is, and the failure is reported. Where
// the work runs as a job, the stack has moved at once and comes back once the job is done, if
// the job changed nothing. Undo and Redo wait while a job runs.
class EditHistory : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(const Outcome& outcome)>;

    EditHistory(Workspace& workspace, Report report, QObject* parent = nullptr);
    ~EditHistory() override;

    QAction* undo_action() const { return undo_; }
    QAction* redo_action() const { return redo_; }
    const QUndoStack& stack() const { return stack_; }

    void undo();
    void redo();

Q_SIGNALS:
    // A step has been taken back (`back`) or done again, at once or as a job now done: what
    // became of it.
    void step_ran(const kitvane::Step& step, const kitvane::Outcome& outcome, bool back);

private:
    class StepCommand;

    void push(const std::shared_ptr<Step>& step);
    // The command has taken its step back (`back`) or done it again: a failure is reported, a
    // job followed until it is done.
    void ran(StepCommand* command, bool back);
    // Where the command changed nothing, the stack goes back to where it was.
    void settle(StepCommand* command, bool back);
    void update_actions();
    StepCommand* command_at(int index) const;

    Workspace& workspace_;
    Report report_;
    QUndoStack stack_;
    QAction* undo_;
    QAction* redo_;
    // The command whose step a job takes back or does again, while it runs.
    StepCommand* running_ = nullptr;
    bool running_back_ = false;
};

}  // namespace kitvane
