#pragma once

#include "platform/status.h"

#include <vector>

namespace kitvane {

// What an operation of the add-on folders did: done, or why not. A failure of a file step
// carries the system's words for it, naming the file and the reason; the other kinds are for
// the windows to put into words.
struct [[nodiscard]] Outcome {
    enum class Kind {
        Done,
        NothingSelected,    // the list the operation works on has no selected add-on
        NoFolder,           // a list the operation works on has no folder set yet
        TrashRefused,       // Delete: the trash would not take the add-on `name` (`reason`); it is kept
        NoApplicationPath,  // Launch: the application path is empty or blank
        Failed,             // a file step or the program start failed: see status
        Started,            // the work runs as a job: its outcome comes when it is done
        Busy,               // a job still works on the add-on `name`: nothing was done
        Cancelled,          // the job was cancelled: the add-on `name` is where it was, whole
        NameTaken,          // a step taken back or done again: another file has the name `name` in `folder`; nothing was done
    };

    Kind kind = Kind::Done;
    Status status = Status::success();
    QString name;    // TrashRefused: the add-on, as shown
    QString reason;  // TrashRefused: why, in plain words ("the name is too long")

    // An operation on several add-ons at once: how many it did, and each it could not do (its
    // name, and why). A failure stops none of the others; the outcome is Done only where every
    // one was done.
    struct Failure {
        QString name;
        Status status = Status::success();
        QString refused;  // the trash would not take it: why, in plain words (status then says nothing)
        Kind kind = Kind::Failed;  // NameTaken: another file has its name in `folder` (status then says nothing)
        QString folder;
    };
    int count = 0;
    std::vector<Failure> failures;
    QString folder;  // NameTaken: the folder where another file has the name

    // A file that stood at the name an add-on went to (a move, or an install), and what became
    // of it; for a step taken back, what became of the file the step had put into the trash.
    struct SameName {
        enum class Fate {
            Trashed,      // it went into the trash (at in_trash) and the add-on took its place
            Kept,         // the trash would not take it: it stays, and so does the add-on (a failure says why)
            PutBack,      // taken back: it came back from the trash to its place
            LeftInTrash,  // taken back, but it could not come back from the trash (at in_trash; a failure says why)
        };
        QString name;  // the add-on's file name, which is that file's too
        Fate fate = Fate::Trashed;
        QString in_trash;  // Trashed, LeftInTrash: where the trash holds it
    };
    std::vector<SameName> same_names;  // in the order of the add-ons

    static Outcome done() { return {}; }
    static Outcome because(Kind kind) { return {kind, Status::success(), {}, {}, 0, {}, {}, {}}; }
    static Outcome failed(Status status) { return {Kind::Failed, std::move(status), {}, {}, 0, {}, {}, {}}; }
    static Outcome trash_refused(QString name, QString reason) {
        return {Kind::TrashRefused, Status::success(), std::move(name), std::move(reason), 0, {}, {}, {}};
    }

    static Outcome about(Kind kind, QString name) { return {kind, Status::success(), std::move(name), {}, 0, {}, {}, {}}; }
    static Outcome name_taken(QString name, QString folder) {
        return {Kind::NameTaken, Status::success(), std::move(name), {}, 0, {}, std::move(folder), {}};
    }

    bool ok() const { return kind == Kind::Done; }
    explicit operator bool() const { return ok(); }
};

}  // namespace kitvane
