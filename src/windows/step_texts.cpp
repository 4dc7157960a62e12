/*
 * Builds the one-line texts that report which add-ons a step activated, unactivated, deleted or
 * installed, and what became of files of the same name. ran() and installed() make whole lines:
 * each gets its main words from what_it_did() and passes them to with_same_names(), which adds the
 * clauses of same_names(). Names pass through shown_name(), so a control character or a very long
 * name cannot upset the line. Nothing is kept between calls, and an empty text means there is
 * nothing to say.
 */
#include "windows/step_texts.h"

#include "platform/path_bytes.h"

namespace kitvane {

namespace {

// The names shown before "and N more", and the longest a name is shown whole.
constexpr qsizetype kNamesShown = 3;
constexpr qsizetype kLongestName = 48;

// A name as one line shows it: a line break or another control character in it shows as the
// replacement character.
QString shown_name(const QString& name) {
    // Control characters are replaced one for one, so the length tested below is still that of
    // shown_text()'s result.
    QString shown = shown_text(name);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    if (shown.size() <= kLongestName)
        return shown;
    // One place is set aside for the ellipsis: (48 - 1) / 2 is 23, so a name of 60 characters
    // becomes 23 + 1 + 23 = 47. Both ends stay, and with them the file's extension.
    const qsizetype half = (kLongestName - 1) / 2;
    return shown.left(half) + QChar(0x2026) + shown.right(half);
}

using Fate = Outcome::SameName::Fate;

}  // namespace

QString StepTexts::listed_names(const QStringList& names) {
    QStringList shown;
    // Stops at three names, so `shown` holds exactly the entries that the cases below index.
    for (qsizetype i = 0; i < names.size() && i < kNamesShown; ++i)
        shown.push_back(shown_name(names.at(i)));
    switch (names.size()) {
    case 0:
        return {};
    case 1:
        return shown.at(0);
    case 2:
        return tr("%1 and %2").arg(shown.at(0), shown.at(1));
    case 3:
        return tr("%1, %2 and %3").arg(shown.at(0), shown.at(1), shown.at(2));
    default:
        // Five names give the first three "and 2 more". tr() fills in %n before arg() puts the
        // names in.
        return tr("%1, %2, %3 and %n more", nullptr, int(names.size() - kNamesShown)).arg(shown.at(0), shown.at(1), shown.at(2));
    }
}

QString StepTexts::same_names(const std::vector<Outcome::SameName>& same_names, const QString& undo_keys) {
    // Collects the names of one fate in their given order. The clauses therefore follow the order
    // of the blocks below, not that of `same_names`: a trashed, b kept, c trashed gives "a and c
    // replaced, ...; b kept ...".
    const auto named = [&same_names](Fate fate) {
        QStringList names;
        for (const Outcome::SameName& same : same_names) {
            if (same.fate == fate)
                names.push_back(same.name);
        }
        return names;
    };
    QStringList clauses;
    if (const QStringList trashed = named(Fate::Trashed); !trashed.isEmpty()) {
        clauses.push_back(trashed.size() == 1
                              ? tr("%1 replaced, the old one is in the trash: %2 brings it back").arg(listed_names(trashed), undo_keys)
                              : tr("%1 replaced, the old ones are in the trash: %2 brings them back").arg(listed_names(trashed), undo_keys));
    }
    if (const QStringList kept = named(Fate::Kept); !kept.isEmpty()) {
        clauses.push_back(kept.size() == 1
                              ? tr("%1 kept where it was: the trash cannot take the file of that name, so both are kept").arg(listed_names(kept))
                              : tr("%1 kept where they were: the trash cannot take the files of those names, so all are kept").arg(listed_names(kept)));
    }
    if (const QStringList back = named(Fate::PutBack); !back.isEmpty()) {
        clauses.push_back(back.size() == 1 ? tr("the old %1 is back from the trash").arg(listed_names(back))
                                           : tr("the old %1 are back from the trash").arg(listed_names(back)));
    }
    if (const QStringList left = named(Fate::LeftInTrash); !left.isEmpty()) {
        clauses.push_back(left.size() == 1 ? tr("the old %1 stays in the trash").arg(listed_names(left))
                                           : tr("the old %1 stay in the trash").arg(listed_names(left)));
    }
    QString text;
    for (const QString& clause : clauses)
        text = text.isEmpty() ? clause : tr("%1; %2").arg(text, clause);
    return text;
}

QString StepTexts::with_same_names(const QString& line, const std::vector<Outcome::SameName>& same_names,
                                   const QString& undo_keys) {
    // The class name is needed here, as the parameter same_names hides the function.
    const QString same = StepTexts::same_names(same_names, undo_keys);
    return same.isEmpty() ? line : tr("%1; %2").arg(line, same);
}

QString StepTexts::what_it_did(const Step& step, int count) {
    // A name is given only where the step has a single part. If one of five parts was done, the
    // count does not tell which, so the text is "1 add-on activated". The test also keeps front()
    // off an empty list.
    const bool one = count == 1 && step.parts.size() == 1;
    const QString name = one ? shown_name(step.parts.front().name) : QString();
    switch (step.kind) {
    case Step::Kind::Move:
        // `side` is the list the add-ons left: a move out of Disabled activates them.
        if (step.side == Side::Disabled)
            return one ? tr("%1 activated").arg(name) : count == 1 ? tr("1 add-on activated") : tr("%n add-ons activated", nullptr, count);
        return one ? tr("%1 unactivated").arg(name) : count == 1 ? tr("1 add-on unactivated") : tr("%n add-ons unactivated", nullptr, count);
    case Step::Kind::Delete:
        // The singular has its own text because, with no translation loaded, tr() puts the number
        // in for %n but does not choose a plural form.
        return one ? tr("%1 deleted").arg(name) : count == 1 ? tr("1 add-on deleted") : tr("%n add-ons deleted", nullptr, count);
    case Step::Kind::Install:
        if (one)
            return tr("%1 installed").arg(name);
        if (!step.title.isEmpty()) {
            return count == 1 ? tr("1 add-on from %1 installed").arg(shown_name(step.title))
                              : tr("%n add-ons from %1 installed", nullptr, count).arg(shown_name(step.title));
        }
        return count == 1 ? tr("1 add-on installed") : tr("%n add-ons installed", nullptr, count);
    }
    return {};
}

QString StepTexts::ran(const Step& step, const Outcome& outcome, bool back, const QString& undo_keys) {
    if (outcome.kind == Outcome::Kind::Started || outcome.count <= 0)
        return {};
    // Takes the outcome's count, not the step's size, so a step only partly undone reports just
    // that part. The words remain those of the original action, after "Undone:" or "Redone:".
    const QString did = what_it_did(step, outcome.count);
    return with_same_names(back ? tr(" Undone: %1").arg(did) : tr(" Redone: %1").arg(did), outcome.same_names, undo_keys);
}

QString StepTexts::installed(const std::vector<std::shared_ptr<Step>>& steps, const QString& undo_keys) {
    if (steps.empty())
        return {};
    std::vector<Outcome::SameName> replaced;
    int count = 0;
    for (const std::shared_ptr<Step>& step : steps) {
        count += step->done_count();
        // Kept in a local so that begin() and end() belong to the same vector.
        const std::vector<Outcome::SameName> its = step->replaced();
        replaced.insert(replaced.end(), its.begin(), its.end());
    }
    // One step (a file, or the files of one archive) is said as that step; several as a count.
    QString did;
    if (steps.size() == 1)
        did = what_it_did(*steps.front(), count);
    else
        did = tr("%n add-ons installed", nullptr, count);
    // The replaced files of all the steps go in together, giving one clause per fate rather than
    // one per step.
    return with_same_names(QLatin1Char(' ') + did, replaced, undo_keys);
}

}  // namespace kitvane
