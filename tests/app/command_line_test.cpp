// The real program, started with --help, --version or an unknown option where there is no
// display: it answers and ends without making a window or a file.
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

// Copies the built program into a temporary tree, runs it there with one row's arguments, and
// checks how it ended, what each output stream holds and that the tree lists the same entries as
// before. Rows that end with 0 expect their answer on standard output; rows that end with 2 expect
// the complaint and the usage on standard error, and nothing on the other stream.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exit_code;
    QStringList out;  // texts standard output holds; none: it stays empty
    QStringList err;  // the same for standard error
};

const QString kVersionLine = QStringLiteral("kitvane " KITVANE_VERSION "\n");
const QStringList kUsage = {"Usage: ", "Keeps a game's add-on files tidy.", "-h, --help", "-v, --version", "[FILE...]"};

// An empty list is the strict case, allowing no output at all. Otherwise each part must occur
// somewhere, in any order and with other text around it.
void expect_holds(const QString& stream_name, const QString& text, const QStringList& parts) {
    if (parts.isEmpty()) {
        EXPECT_EQ(text.toStdString(), "") << stream_name.toStdString();
    }
    for (const QString& part : parts)
        EXPECT_TRUE(text.contains(part)) << stream_name.toStdString() << " lacks \"" << part.toStdString()
                                         << "\":\n" << text.toStdString();
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplayAndLeavesNoFile) {
    // An installed copy: no marker beside it, its user folders in a fresh home.
    TempFolder root;
    const QString binary = root.make_folder("bin") + "/kitvane";
    ASSERT_TRUE(QFile::copy(KITVANE_BINARY, binary));
    const QString home = root.make_folder("home");
    const QString runtime = root.make_folder("runtime");
    const QString work = root.make_folder("work");
    // Taken once the binary and the folders are in place, so that only what the program adds or
    // removes makes a difference.
    const QStringList before = TempFolder::everything_below(root.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the XDG variables the user folders fall back to places below HOME, which is inside
    // the watched tree. QT_QPA_PLATFORM goes too, as a value such as offscreen would let a window
    // be made without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(name);
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work);
    program.start(binary, GetParam().arguments);
    ASSERT_TRUE(program.waitForFinished(30000)) << program.errorString().toStdString();

    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), GetParam().exit_code);
    expect_holds("standard output", QString::fromLocal8Bit(program.readAllStandardOutput()), GetParam().out);
    expect_holds("standard error", QString::fromLocal8Bit(program.readAllStandardError()), GetParam().err);
    EXPECT_EQ(TempFolder::everything_below(root.path()), before);
}

// An unknown option wins over --version beside it, and is named without its dashes: --tidy-up
// gives 'tidy-up'. Qt's own -platform is accepted, but only with a value after it.
INSTANTIATE_TEST_SUITE_P(
    Kitvane, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"version", {"--version"}, 0, {kVersionLine}, {}},
        CommandLineCase{"version_short", {"-v"}, 0, {kVersionLine}, {}},
        CommandLineCase{"help", {"--help"}, 0, kUsage, {}},
        CommandLineCase{"help_short", {"-h"}, 0, kUsage, {}},
        CommandLineCase{"help_all", {"--help-all"}, 0, kUsage + QStringList{"Qt options", "-platform <value>", "-reverse\n"}, {}},
        CommandLineCase{"unknown_option", {"--tidy-up"}, 2, {}, QStringList{"Unknown option 'tidy-up'."} + kUsage},
        CommandLineCase{"unknown_short_option", {"-x"}, 2, {}, QStringList{"Unknown option 'x'."} + kUsage},
        CommandLineCase{"unknown_option_beside_version", {"--version", "--tidy-up"}, 2, {},
                        QStringList{"Unknown option 'tidy-up'."} + kUsage},
        CommandLineCase{"qt_option_left_for_qt", {"-platform", "offscreen", "--version"}, 0, {kVersionLine}, {}},
        CommandLineCase{"qt_option_without_its_value", {"-platform"}, 2, {},
                        QStringList{"Missing value after '-platform'."} + kUsage}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
