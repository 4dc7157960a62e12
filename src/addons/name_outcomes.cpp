/*
 * Folds what failed in an operation on a list of names into one Outcome: a single asked name hands
 * its own through unchanged but for the count, while a longer list gets one line per failed name,
 * the first lending its words to the whole.
 */
#include "addons/name_outcomes.h"

#include <QCoreApplication>

namespace kitvane {

namespace {

// One name's outcome as a line among several.
Outcome::Failure failure_of(NameOutcome failed) {
    const QString& name = failed.name;
    Outcome& outcome = failed.outcome;
    switch (outcome.kind) {
    case Outcome::Kind::Busy:
        return {name, Status::failure(QCoreApplication::translate("kitvane", "%1 is still being copied: nothing was done with it.").arg(name)), {}, Outcome::Kind::Failed, {}};
    case Outcome::Kind::Cancelled:
        return {name, Status::failure(QCoreApplication::translate("kitvane", "The copy of %1 was cancelled: it is where it was, whole.").arg(name)), {}, Outcome::Kind::Failed, {}};
    // The words go into the refused field and the status stays a success, which is why outcome_of
    // looks at that field before the status.
    case Outcome::Kind::TrashRefused:
        return {name, Status::success(), std::move(outcome.reason), Outcome::Kind::Failed, {}};
    case Outcome::Kind::NameTaken:
        return {name, Status::success(), {}, Outcome::Kind::NameTaken, std::move(outcome.folder)};
    default:
        return {name, std::move(outcome.status), {}, Outcome::Kind::Failed, {}};
    }
}

}  // namespace

Outcome outcome_of(qsizetype asked, int done, std::vector<NameOutcome> failed) {
    // With one name asked, a Busy outcome stays Busy; with three asked and one failed, it becomes
    // a line of kind Failed.
    if (asked == 1 && failed.size() == 1) {
        Outcome own = std::move(failed.front().outcome);
        own.count = done;
        return own;
    }
    Outcome outcome = Outcome::done();
    if (!failed.empty()) {
        outcome.kind = Outcome::Kind::Failed;
        outcome.failures.reserve(failed.size());
        for (NameOutcome& one : failed)
            outcome.failures.push_back(failure_of(std::move(one)));
        const Outcome::Failure& first = outcome.failures.front();
        outcome.status = first.refused.isEmpty() ? first.status : Status::failure(first.refused);
    }
    outcome.count = done;
    return outcome;
}

}  // namespace kitvane
