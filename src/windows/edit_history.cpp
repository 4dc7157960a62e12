#include "windows/edit_history.h"

#include "platform/path_bytes.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

namespace kitvane {

// One step on the stack. The stack only keeps the place: the work is done before it moves.
class EditHistory::StepCommand : public QUndoCommand {
public:
    explicit StepCommand(std::shared_ptr<Step> step) : step_(std::move(step)) { setText(describe(*step_)); }
    void undo() override {}
    void redo() override {}
    const std::shared_ptr<Step>& step() const { return step_; }

private:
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

    std::shared_ptr<Step> step_;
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
    connect(&workspace_, &Workspace::job_finished, this,
            [this](const Outcome& outcome, Side, Workspace::Origin origin) { job_finished(outcome, origin); });
    connect(&workspace_.jobs(), &JobRunner::busy_changed, this, &EditHistory::update_actions);
    connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::update_actions);
    update_actions();
}

EditHistory::StepCommand* EditHistory::command_at(int index) const {
    return index >= 0 && index < stack_.count() ? static_cast<StepCommand*>(const_cast<QUndoCommand*>(stack_.command(index)))
                                                : nullptr;
}

void EditHistory::push(const std::shared_ptr<Step>& step) {
    stack_.push(new StepCommand(step));
    update_actions();
}

void EditHistory::undo() {
    StepCommand* command = command_at(stack_.index() - 1);
    if (!command || workspace_.jobs().busy())
        return;
    const Outcome outcome = command->step()->take_back();
    if (outcome.ok() || outcome.kind == Outcome::Kind::Started || outcome.count > 0) {
        stack_.undo();
        if (!outcome.ok() && outcome.kind != Outcome::Kind::Started)
            report_(outcome);
        if (outcome.kind == Outcome::Kind::Started) {
            pending_index_ = stack_.index();
            pending_origin_ = Workspace::Origin::Undo;
        }
        return;
    }
    report_(outcome);
}

void EditHistory::redo() {
    StepCommand* command = command_at(stack_.index());
    if (!command || workspace_.jobs().busy())
        return;
    const Outcome outcome = command->step()->do_again();
    if (outcome.ok() || outcome.kind == Outcome::Kind::Started || outcome.count > 0) {
        stack_.redo();
        if (!outcome.ok() && outcome.kind != Outcome::Kind::Started)
            report_(outcome);
        if (outcome.kind == Outcome::Kind::Started) {
            pending_index_ = stack_.index();
            pending_origin_ = Workspace::Origin::Redo;
        }
        return;
    }
    report_(outcome);
}

void EditHistory::job_finished(const Outcome& outcome, Workspace::Origin origin) {
    if (origin == Workspace::Origin::Forward || origin != pending_origin_)
        return;
    const int expected = pending_index_;
    pending_index_ = -1;
    if (outcome.ok() || outcome.count > 0)
        return;  // done, or done in part (a batch): the stack stays
    // The step was not taken: the stack goes back to where it was, unless it moved on since.
    if (stack_.index() == expected) {
        if (origin == Workspace::Origin::Undo)
            stack_.redo();
        else
            stack_.undo();
    }
}

void EditHistory::update_actions() {
    const bool idle = !workspace_.jobs().busy();
    undo_->setEnabled(idle && stack_.canUndo());
    redo_->setEnabled(idle && stack_.canRedo());
    undo_->setText(stack_.canUndo() ? tr("Undo %1").arg(stack_.undoText()) : tr("Undo"));
    redo_->setText(stack_.canRedo() ? tr("Redo %1").arg(stack_.redoText()) : tr("Redo"));
}

}  // namespace kitvane
