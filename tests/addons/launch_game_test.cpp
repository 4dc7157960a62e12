// Launch on real folders: the application path names one program file, spaces and all, and is
// never split into another program and its arguments.
#include "addons/launch_game.h"
#include "support/case_name.h"
#include "support/fake_starter.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace kitvane {
namespace {

using test::TempFolder;

// A shell script that appends its own name and its arguments, as one line, to the file `marker`.
void write_program(const QString& path, const QString& marker) {
    TempFolder::write_file(path, QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\")\" \"$@\" >> '%1'\n").arg(marker).toUtf8());
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The world of every case: "<temp>/My" is a program, and so is "<temp>/My Game/game.sh".
struct LaunchCase {
    std::string name;
    QString application_path;  // "<temp>" stands for the test's folder
    bool from_game_folder;     // the working folder is "<temp>/My Game"
    Status start_answer;
    std::optional<QString> program;  // what is started, if anything
    Outcome::Kind outcome;
    QString error;  // the whole failure text, with the same stand-in
};

class LaunchTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchTest, RunsTheNamedFileAsItIsOrReportsTheWholePath) {
    const LaunchCase& c = GetParam();
    TempFolder dir;
    const auto fill = [&](QString text) { return text.replace("<temp>", dir.path()); };
    write_program(dir.file("My"), dir.file("marker"));
    write_program(dir.make_folder("My Game") + "/game.sh", dir.file("marker"));
    std::optional<test::ScopedWorkingFolder> cwd;
    if (c.from_game_folder)
        cwd.emplace(dir.file("My Game"));
    test::FakeStarter starter;
    starter.answer = c.start_answer;

    const Outcome outcome = launch_game(fill(c.application_path), starter);

    EXPECT_EQ(outcome.kind, c.outcome);
    EXPECT_EQ(outcome.status.message(), fill(c.error));
    if (c.program) {
        ASSERT_EQ(starter.started.size(), 1);
        EXPECT_EQ(starter.started[0].program, fill(*c.program));
        EXPECT_TRUE(starter.started[0].arguments.isEmpty());
        EXPECT_EQ(starter.started[0].style, WindowStyle::Minimized);
    } else {
        EXPECT_TRUE(starter.started.isEmpty()) << starter.started[0].program.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LaunchTest,
    ::testing::Values(
        LaunchCase{"Empty", "", false, Status::success(), std::nullopt, Outcome::Kind::NoApplicationPath, ""},
        LaunchCase{"Blank", "   ", false, Status::success(), std::nullopt, Outcome::Kind::NoApplicationPath, ""},
        // "<temp>/My" is a program, and would run with "Game/start.sh" if the path were split.
        LaunchCase{"MissingPathWhosePrefixIsAProgram", "<temp>/My Game/start.sh", false, Status::success(), std::nullopt,
                   Outcome::Kind::Failed, "File not found: <temp>/My Game/start.sh"},
        LaunchCase{"MissingFolderWhosePrefixIsAProgram", "<temp>/My Documents/Game/start.sh", false, Status::success(),
                   std::nullopt, Outcome::Kind::Failed, "File not found: <temp>/My Documents/Game/start.sh"},
        LaunchCase{"ExistingPathWithSpaces", "<temp>/My Game/game.sh", false, Status::success(), "<temp>/My Game/game.sh",
                   Outcome::Kind::Done, ""},
        LaunchCase{"QuotedCommandLine", "\"<temp>/My Game/game.sh\" -fast", false, Status::success(), std::nullopt,
                   Outcome::Kind::Failed,
                   "Cannot start \"<temp>/My Game/game.sh\" -fast: the application path must be a full path, starting with /."},
        // A relative path never runs, not even a program that lies in the working folder: a
        // profile from elsewhere would otherwise run whatever file lies where Kitvane started.
        LaunchCase{"RelativeNameInTheWorkingFolder", "game.sh", true, Status::success(), std::nullopt,
                   Outcome::Kind::Failed, "Cannot start game.sh: the application path must be a full path, starting with /."},
        LaunchCase{"RelativeNameWithDot", "./game.sh", true, Status::success(), std::nullopt, Outcome::Kind::Failed,
                   "Cannot start ./game.sh: the application path must be a full path, starting with /."},
        LaunchCase{"RelativePathUpAndDown", "../My Game/game.sh", true, Status::success(), std::nullopt,
                   Outcome::Kind::Failed,
                   "Cannot start ../My Game/game.sh: the application path must be a full path, starting with /."},
        LaunchCase{"HomeShorthand", "~/game.sh", true, Status::success(), std::nullopt, Outcome::Kind::Failed,
                   "Cannot start ~/game.sh: the application path must be a full path, starting with /."},
        // Never a program found on the search path either.
        LaunchCase{"RelativeNameOnlyOnTheSearchPath", "sh", true, Status::success(), std::nullopt, Outcome::Kind::Failed,
                   "Cannot start sh: the application path must be a full path, starting with /."},
        LaunchCase{"RelativeCommandLine", "game.sh -w; rm x", true, Status::success(), std::nullopt,
                   Outcome::Kind::Failed, "Cannot start game.sh -w; rm x: the application path must be a full path, starting with /."},
        LaunchCase{"WindowsPath", "C:\\Games\\game.exe", true, Status::success(), std::nullopt, Outcome::Kind::Failed,
                   "Cannot start C:\\Games\\game.exe: the application path must be a full path, starting with /."},
        LaunchCase{"AFolder", "<temp>/My Game", false, Status::success(), std::nullopt, Outcome::Kind::Failed,
                   "Cannot start <temp>/My Game: it is a folder, not a file."},
        LaunchCase{"StartFails", "<temp>/My Game/game.sh", false, Status::failure("The program could not start."),
                   "<temp>/My Game/game.sh", Outcome::Kind::Failed, "The program could not start."}),
    test::CaseName());

// Waits until the file holds `line`, for a program started without waiting; false after 10 s.
bool wait_for_line(const QString& path, const QByteArray& line) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (TempFolder::read_file(path).split('\n').contains(line))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// With the real starter: the program "<temp>/My" never runs in place of a missing
// "<temp>/My Game/start.sh", and the file of that path runs once it is there.
TEST(LaunchRealTest, TheProgramBeforeTheFirstSpaceNeverRuns) {
    TempFolder dir;
    const QString marker = dir.file("marker");
    write_program(dir.file("My"), marker);
    dir.make_folder("My Game");
    ProcessStarter starter;

    const Outcome missing = launch_game(dir.file("My Game/start.sh"), starter);
    EXPECT_EQ(missing.kind, Outcome::Kind::Failed);
    EXPECT_EQ(missing.status.message(), "File not found: " + dir.file("My Game/start.sh"));

    // The game itself, written now: it runs by its whole path, with no arguments.
    write_program(dir.file("My Game/start.sh"), marker);
    EXPECT_TRUE(launch_game(dir.file("My Game/start.sh"), starter));
    ASSERT_TRUE(wait_for_line(marker, "start.sh")) << "the game did not run";
    // The program "My" last, by hand, as a witness that a run of it would show in the marker.
    ASSERT_TRUE(starter.start(dir.file("My"), {"witness"}, WindowStyle::Normal));
    ASSERT_TRUE(wait_for_line(marker, "My witness")) << "the witness did not run";

    // Never "My Game/start.sh": "My" ran only as the witness.
    EXPECT_EQ(TempFolder::read_file(marker), "start.sh\nMy witness\n");
}

}  // namespace
}  // namespace kitvane
