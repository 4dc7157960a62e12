// A step taken back or done again while another program puts a file at the name it goes to:
// on one disk just before the rename, across two disks (a small tmpfs and the disk of the
// temporary folders) in the middle of the copy. The newcomer is never moved aside: the step
// says the name is taken (as data: the add-on and the folder), the add-on stays whole where it
// was, no copy is left, and the step stays where it was.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "support/case_name.h"
#include "support/fake_starter.h"
#include "support/faulty_file_system.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kitvane {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;

constexpr qint64 kMiB = 1 << 20;

QByteArray addon_bytes() {
    QByteArray bytes(3 * kMiB, Qt::Uninitialized);  // three pieces of a copy
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + i / 8192);
    return bytes;
}
const QByteArray kAddon = addon_bytes();
const QByteArray kNewcomer = "a file another program put there";

QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The disabled folder on a tmpfs (across disks) or beside the type's folder (one disk).
class NewcomerWorld {
public:
    explicit NewcomerWorld(bool across) {
        if (across) {
            disk_.emplace(dir.file("tmpfs"), 16 * kMiB);
            if (!disk_->mounted()) {
                skip_reason = "needs a tmpfs as the second file system: " + disk_->reason().toStdString();
                return;
            }
            disabled_folder = disk_->path() + "/off";
            QDir().mkpath(disabled_folder);
        } else {
            disabled_folder = dir.make_folder("off");
        }
        active_folder = dir.make_folder("maps");
        fs.use_trash = true;
        settings.set_from({"/g/game", disabled_folder, "Quake", "Maps", active_folder, "", "", "", "", "", ""});
        workspace = std::make_unique<Workspace>(settings, files, starter, fs);
        workspace->show_type(1);
        QObject::connect(workspace.get(), &Workspace::step_done, [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
        QObject::connect(workspace.get(), &Workspace::job_finished,
                         [this](const Outcome& outcome, Side, Workspace::Origin, Step::Kind) { finished.push_back(outcome); });
    }

    // What the step did, at once or as a job.
    std::optional<Outcome> outcome_of(const Outcome& answered) {
        if (answered.kind != Outcome::Kind::Started)
            return answered;
        if (!test::jobs_done(workspace->jobs()) || finished.empty())
            return std::nullopt;
        return finished.back();
    }

    // From now on, the next rename or piece copied first puts the newcomer at `path`.
    void arm(const QString& path) {
        const auto put = [this, path] {
            if (std::exchange(armed_, false))
                TempFolder::write_file(path, kNewcomer);
        };
        armed_ = true;
        fs.before_step = [put](FaultyFileSystem::Step step) {
            if (step == FaultyFileSystem::Step::Rename)
                put();
        };
        fs.during_copy = [put](qint64) { put(); };
    }

    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder dir;  // before the disk, so that the disk is unmounted before its folder goes

private:
    std::optional<test::SmallDisk> disk_;
    bool armed_ = false;

public:
    std::string skip_reason;
    QString disabled_folder, active_folder;
    FixedClock clock{QDate(2026, 12, 14)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    test::FakeStarter starter;
    FaultyFileSystem fs;
    std::unique_ptr<Workspace> workspace;
    std::vector<std::shared_ptr<Step>> steps;
    std::vector<Outcome> finished;
};

struct NewcomerCase {
    std::string name;
    bool across;  // the two folders on two disks
    bool redo;    // the newcomer comes while the step is done again (else while it is taken back)
};

const NewcomerCase kCases[] = {
    {"UndoOnOneDisk", false, false},
    {"RedoOnOneDisk", false, true},
    {"UndoAcrossDisks", true, false},
    {"RedoAcrossDisks", true, true},
};

class UndoNewcomerTest : public ::testing::TestWithParam<NewcomerCase> {};

TEST_P(UndoNewcomerTest, LeavesTheNewcomerAndSaysTheNameIsTaken) {
    const NewcomerCase& c = GetParam();
    NewcomerWorld world(c.across);
    if (!world.skip_reason.empty())
        GTEST_SKIP() << world.skip_reason;
    Workspace& workspace = *world.workspace;
    TempFolder::write_file(world.disabled_folder + "/big.pak", kAddon);
    workspace.list(Side::Disabled).refresh();
    ASSERT_TRUE(select_name(workspace.selection(Side::Disabled), "big.pak"));
    const std::optional<Outcome> activated = world.outcome_of(workspace.move(Side::Disabled));
    ASSERT_TRUE(activated && activated->ok());
    ASSERT_EQ(world.steps.size(), 1u);
    const std::shared_ptr<Step> step = world.steps.front();
    if (c.redo) {
        const std::optional<Outcome> back = world.outcome_of(step->take_back());
        ASSERT_TRUE(back && back->ok());
    }
    // Where the step would put the add-on now, and where it is.
    const QString goes_to = c.redo ? world.active_folder : world.disabled_folder;
    const QString lies_in = c.redo ? world.disabled_folder : world.active_folder;
    const bool done_before = step->parts.front().done;
    world.arm(goes_to + "/big.pak");

    const std::optional<Outcome> refused = world.outcome_of(c.redo ? step->do_again() : step->take_back());

    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind, Outcome::Kind::NameTaken);
    EXPECT_EQ(refused->name, "big.pak");
    EXPECT_EQ(refused->folder, goes_to);
    EXPECT_EQ(TempFolder::read_file(goes_to + "/big.pak"), kNewcomer);
    EXPECT_EQ(TempFolder::read_file(lies_in + "/big.pak"), kAddon);
    // Nothing else in either folder (no copy left), and nothing went into the trash.
    EXPECT_EQ(entries(goes_to), QStringList{"big.pak"});
    EXPECT_EQ(entries(lies_in), QStringList{"big.pak"});
    EXPECT_TRUE(entries(world.home.path() + "/.local/share/Trash/files").isEmpty());
    EXPECT_EQ(step->parts.front().done, done_before);
    EXPECT_EQ(workspace.list(c.redo ? Side::Disabled : Side::Active).names(), QStringList{"big.pak"});
}

INSTANTIATE_TEST_SUITE_P(Disks, UndoNewcomerTest, ::testing::ValuesIn(kCases), test::CaseName());

}  // namespace
}  // namespace kitvane
