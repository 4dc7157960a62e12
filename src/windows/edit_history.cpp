#include "windows/edit_history.h"

#include "platform/path_bytes.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

#include <utility>

namespace kitvane {

// One step on the stack: undo() takes it back, redo() does it again, each through the step
// itself. The operation has done the step before it comes here, so the redo() of the push finds
// every part done and does nothing.
class EditHistory::StepCommand : public QUndoCommand {
public:
    StepCommand(EditHistory& history, std::shared_ptr<Step> step) : history_(history), step_(std::move(step)) {
        setText(describe(*step_));
    }
    ~StepCommand() override {
        if (history_.running_ == this)
            history_.running_ = nullptr;  // its job goes on; the step learns where the files went
    }
    void undo() override { run(true); }
    void redo() override { run(false); }

    const std::shared_ptr<Step>& step() const { return step_; }
    // The outcome of the last undo() or redo(), and whether it changed anything yet.
    const Outcome& outcome() const { return outcome_; }
    bool changed() const { return step_->done_count() != done_before_; }
    // The stack goes back to where the step stays: the next undo() or redo() does nothing.
    void hold() { holding_ = true; }

private:
    void run(bool back) {
        if (std::exchange(holding_, false))
            return;
        done_before_ = step_->done_count();
        outcome_ = back ? step_->take_back() : step_->do_again();
    }

    // "Activate x.pak" for one add-on, "Activate 12 add-ons" for several; the files of one
    // archive are named by the archive.
    static QString describe(const Step& step) {
        const int n = int(step.parts.size());
        QString name = shown_text(!step.title.isEmpty() ? step.title : n > 0 ? step.parts.front().name : QString());
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no mnemonic in a menu item
        switch (step.kind) {
        case Step::Kind::Move:
            if (n == 1)
                return (step.side == Side::Disabled ? QCoreApplication::translate("kitvane::EditHistory", "Activate %1") : QCoreApplication::translate("kitvane::EditHistory", "Unactivate %1")).arg(name);
            return step.side == Side::Disabled ? QCoreApplication::translate("kitvane::EditHistory", "Activate %n add-ons", nullptr, n)
                                               : QCoreApplication::translate("kitvane::EditHistory", "Unactivate %n add-ons", nullptr, n);
        case Step::Kind::Delete:
            if (n == 1)
                return QCoreApplication::translate("kitvane::EditHistory", "Delete %1").arg(name);
            return QCoreApplication::translate("kitvane::EditHistory", "Delete %n add-ons", nullptr, n);
        case Step::Kind::Install:
            return QCoreApplication::translate("kitvane::EditHistory", "Install %1").arg(name);
        }
        return name;
    }

    EditHistory& history_;
    std::shared_ptr<Step> step_;
    Outcome outcome_ = Outcome::done();
    int done_before_ = 0;
    bool holding_ = false;
};

EditHistory::EditHistory(Workspace& workspace, Report report, QObject* parent)
    : QObject(parent), workspace_(workspace), report_(std::move(report)), undo_(new QAction(this)), redo_(new QAction(this)) {
    undo_->setObjectName(QStringLiteral("UNDO"));
    redo_->setObjectName(QStringLiteral("REDO"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, &EditHistory::undo);
    connect(redo_, &QAction::triggered, this, &EditHistory::redo);
    connect(&workspace_, &Workspace::step_done, this, &EditHistory::push);
    // A step taken back or again as a job: the window reports what became of it; the stack
    // comes back where the job changed nothing.
    connect(&workspace_, &Workspace::job_finished, this, [this](const Outcome& outcome, Side, Workspace::Origin origin) {
        if (origin == Workspace::Origin::Forward || !running_)
            return;
        StepCommand* command = std::exchange(running_, nullptr);
        const std::shared_ptr<Step> step = command->step();  // the stack may drop the command as it settles
        settle(command, running_back_);
        Q_EMIT step_ran(*step, outcome, running_back_);
    });
    connect(&workspace_.jobs(), &JobRunner::busy_changed, this, &EditHistory::update_actions);
    connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::update_actions);
    update_actions();
}

EditHistory::~EditHistory() {
    running_ = nullptr;
    stack_.clear();
}

EditHistory::StepCommand* EditHistory::command_at(int index) const {
    return index >= 0 && index < stack_.count() ? static_cast<StepCommand*>(const_cast<QUndoCommand*>(stack_.command(index)))
                                                : nullptr;
}

void EditHistory::push(const std::shared_ptr<Step>& step) {
    stack_.push(new StepCommand(*this, step));
    update_actions();
}

void EditHistory::undo() {
    StepCommand* command = command_at(stack_.index() - 1);
    if (!command || workspace_.jobs().busy())
        return;
    stack_.undo();
    ran(command, true);
}

void EditHistory::redo() {
    StepCommand* command = command_at(stack_.index());
    if (!command || workspace_.jobs().busy())
        return;
    stack_.redo();
    ran(command, false);
}

void EditHistory::ran(StepCommand* command, bool back) {
    const Outcome& outcome = command->outcome();
    if (outcome.kind == Outcome::Kind::Started) {
        running_ = command;
        running_back_ = back;
        return;
    }
    if (!outcome.ok())
        report_(outcome);
    const std::shared_ptr<Step> step = command->step();
    const Outcome ran = outcome;
    settle(command, back);
    Q_EMIT step_ran(*step, ran, back);
}

void EditHistory::settle(StepCommand* command, bool back) {
    if (command->changed())
        return;  // taken back or again, whole or in part
    // Nothing of the step was taken back or done again: it stays where it was (unless the stack
    // has moved on since, a new step dropping it).
    if (command_at(back ? stack_.index() : stack_.index() - 1) != command)
        return;
    command->hold();
    if (back)
        stack_.redo();
    else
        stack_.undo();
}

void EditHistory::update_actions() {
    const bool idle = !workspace_.jobs().busy();
    undo_->setEnabled(idle && stack_.canUndo());
    redo_->setEnabled(idle && stack_.canRedo());
    undo_->setText(stack_.canUndo() ? tr("Undo %1").arg(stack_.undoText()) : tr("Undo"));
    redo_->setText(stack_.canRedo() ? tr("Redo %1").arg(stack_.redoText()) : tr("Redo"));
}

}  // namespace kitvane
