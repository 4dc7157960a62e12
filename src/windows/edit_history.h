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
// reports goes on a QUndoStack as one step, named for what it did ("Activate x.pak"). The
// workspace does the work of taking a step back or again; the stack moves only where that
// succeeded, so a step that cannot be taken back (its name taken again meanwhile) stays where
// it is and the failure is reported. Undo and Redo wait while a job runs.
class EditHistory : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(const Outcome& outcome)>;

    EditHistory(Workspace& workspace, Report report, QObject* parent = nullptr);

    QAction* undo_action() const { return undo_; }
    QAction* redo_action() const { return redo_; }
    const QUndoStack& stack() const { return stack_; }

    void undo();
    void redo();

private:
    class StepCommand;

    void push(const std::shared_ptr<Step>& step);
    void job_finished(const Outcome& outcome, Workspace::Origin origin);
    void update_actions();
    StepCommand* command_at(int index) const;

    Workspace& workspace_;
    Report report_;
    QUndoStack stack_;
    QAction* undo_;
    QAction* redo_;
    // A step taken back or again as a job: the stack has moved already, and moves back where the
    // job fails.
    int pending_index_ = -1;
    Workspace::Origin pending_origin_ = Workspace::Origin::Forward;
};

}  // namespace kitvane
