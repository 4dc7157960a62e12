#pragma once

#include "addons/outcome.h"

#include <QString>

#include <vector>

namespace kitvane {

// What became of one add-on an operation on a list of names could not do: its name and why.
struct NameOutcome {
    QString name;
    Outcome outcome;  // Failed, Busy, Cancelled or TrashRefused
};

// The outcome of an operation asked to act on `asked` names, `done` of which it did: where it
// was asked for one name, that name's own outcome (counting it where it was done); for
// several, Done where each was done, else Failed with the first failure's words, counting those
// done and naming each that was not (Outcome::failures).
Outcome outcome_of(qsizetype asked, int done, std::vector<NameOutcome> failed);

}  // namespace kitvane
