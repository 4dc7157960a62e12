// Installs from an archive through the workspace, on real folders: the readme becomes the notes
// of the add-ons that have no info file yet, a name already there goes into the trash first, the
// files of one archive are one step taken back and done again together, and a large archive is
// unpacked as a job.
#include "addons/workspace.h"
#include "records/record_reader.h"
#include "support/archive_maker.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "support/waits.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

namespace kitvane {
namespace {

using test::MadeEntry;
using test::MadeFormat;
using test::TempFolder;

// A started workspace that shows type 1, with a separate folder for the archives. steps collects
// what step_done announces, so a test can count the steps and then call take_back and do_again on
// them as an undo history would.
class ArchiveWorld : public test::WorkspaceWorld, public ::testing::Test {
protected:
    // The connection is made before start_up so that no step is missed, and save_last_start comes
    // before start_up, which must then not report a first run. A constructor cannot use the ASSERT
    // macros, because they return.
    ArchiveWorld() {
        QObject::connect(&workspace, &Workspace::step_done,
                         [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
        save_last_start();
        EXPECT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
        downloads = dir.make_folder("downloads");
    }

    // The path is the same for every archive, so a test cannot keep two of them side by side.
    QString make(const std::vector<MadeEntry>& entries) {
        const QString path = downloads + "/pack.zip";
        EXPECT_TRUE(test::make_archive(path, MadeFormat::Zip, entries));
        return path;
    }

    // The notes of an add-on's info file as written, or nothing where it has none.
    std::optional<QString> notes_of(const QString& name) {
        // The flush comes before the look at the disk, so that a write still pending is not taken
        // for a missing info file.
        workspace.flush();
        const QString path = info_folder + info_file_name(name);
        if (!QFile::exists(path))
            return std::nullopt;
        // The record has two values and the notes are the second, at index 1. A file that cannot
        // be read gives a word of its own, so a failing comparison tells it apart from a missing
        // file.
        const RecordFileRead read = read_record_file_checked(path, 2);
        if (read.result != RecordFileRead::Result::Read)
            return QString("unreadable");
        return read.values.at(1).as_text();
    }

    // Reads the disk and not the list, hidden files included, so a temporary file left by the
    // unpacking would show up.
    QStringList maps() const { return QDir(active_folder).entryList(QDir::Files | QDir::Hidden); }

    QString downloads;
    std::vector<std::shared_ptr<Step>> steps;
};

TEST_F(ArchiveWorld, ReadmeBecomesNotesOnlyWhereNoInfoFileIs) {
    // kept.pak has an info file before its add-on arrives; new.pak has none. That is the only
    // difference between the two.
    TempFolder::write_file(info_folder + info_file_name("kept.pak"), "\"77\",\"my own notes\"\r\n");
    const QString archive = make({{"readme.txt", "Great maps\r\nby someone"}, {"new.pak", "n"}, {"kept.pak", "k"}});
    // The readme is not among the names asked for. Its text is used for the notes, but the file
    // itself must not land in the folder, which the check of maps shows.
    const ArchiveInstallResult result = workspace.install_archive(archive, {"new.pak", "kept.pak"}, active_folder);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    EXPECT_EQ(result.placed(), 2);
    EXPECT_EQ(notes_of("new.pak"), QString("Great maps\r\nby someone"));
    EXPECT_EQ(notes_of("kept.pak"), QString("my own notes"));
    EXPECT_EQ(maps(), (QStringList{"kept.pak", "new.pak"}));
    EXPECT_TRUE(workspace.active_list().lists("new.pak"));
}

TEST_F(ArchiveWorld, ReadmeShownAtOnceAndCutAt64KiB) {
    TempFolder::write_file(active_folder + "/big.pak", "old");
    workspace.active_list().refresh();
    // big.pak has to be the add-on shown in the pane when the archive arrives, so that the notes
    // can be seen to change there without a new pick.
    ASSERT_TRUE(select_name(workspace.selection(Side::Active), "big.pak"));
    workspace.pick(Side::Active);
    ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    QFile::remove(info_folder + info_file_name("big.pak"));  // the pane wrote the default
    // The flush may write the info file out again, so it is removed a second time. A file left
    // there would keep the readme from becoming the notes.
    workspace.flush();
    QFile::remove(info_folder + info_file_name("big.pak"));
    // A readme in Windows-1252 with an accented letter, longer than the notes take.
    QByteArray readme = "Caf\xe9 ";
    // With the 5 bytes at the start this makes 71685 bytes, more than the 65536 that are kept.
    readme += QByteArray(70 * 1024, 'x');
    const QString archive = make({{"README", readme}, {"big.pak", "new"}});
    const ArchiveInstallResult result = workspace.install_archive(archive, {"big.pak"}, active_folder);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    // The pane is checked before the info file, because the new notes have to appear in it without
    // the add-on being picked again.
    ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    // The 5 characters at the start and 65531 times x make 65536. The count is of characters; as
    // UTF-8 the accented letter takes two bytes, and the text would be one byte longer.
    const QString expected = QString::fromUtf8("Caf\u00e9 ") + QString(64 * 1024 - 5, 'x');
    EXPECT_EQ(workspace.info_pane().notes(), expected);
    EXPECT_EQ(notes_of("big.pak"), expected);
}

TEST_F(ArchiveWorld, NameThatExistsGoesToTrashAndUndoTakesTheWholeArchiveBack) {
    TempFolder::write_file(active_folder + "/a.pak", "older a");
    const QString archive = make({{"a.pak", "new a"}, {"b.pak", "new b"}, {"notes.txt", "hello"}});
    const ArchiveInstallResult result = workspace.install_archive(archive, {"a.pak", "b.pak"}, active_folder);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    ASSERT_EQ(result.installed.size(), 2u);
    // Only a.pak had a file to replace. The result names the place in the trash where that file
    // can be found again.
    EXPECT_FALSE(result.installed[0].replaced_in_trash.isEmpty());
    EXPECT_EQ(TempFolder::read_file(result.installed[0].replaced_in_trash), "older a");
    EXPECT_EQ(TempFolder::read_file(active_folder + "/a.pak"), "new a");
    EXPECT_TRUE(QFile::exists(archive));  // the archive stays where it was

    ASSERT_EQ(steps.size(), 1u);  // one step for the whole archive
    EXPECT_EQ(steps[0]->kind, Step::Kind::Install);
    EXPECT_EQ(steps[0]->parts.size(), 2u);
    // Taking the step back has to do two different things: b.pak simply leaves, while a.pak leaves
    // and the older file returns under its name.
    EXPECT_TRUE(steps[0]->take_back().ok());
    EXPECT_EQ(maps(), QStringList{"a.pak"});
    EXPECT_EQ(TempFolder::read_file(active_folder + "/a.pak"), "older a");
    // Doing it again meets the older a.pak in the folder once more and has to replace it a second
    // time.
    EXPECT_TRUE(steps[0]->do_again().ok());
    EXPECT_EQ(maps(), (QStringList{"a.pak", "b.pak"}));
    EXPECT_EQ(TempFolder::read_file(active_folder + "/a.pak"), "new a");
    EXPECT_EQ(TempFolder::read_file(active_folder + "/b.pak"), "new b");
}

TEST_F(ArchiveWorld, LargeArchiveIsAJobAndNothingIsPlacedFromADamagedOne) {
    // 6 MiB of random bytes hardly compress, so the archive stays large as well and the
    // installation runs as a job. The array starts uninitialized because the loop below fills all
    // of it.
    QByteArray big(6 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& c : big)
        c = char(random.bounded(256));
    const QString archive = make({{"big.pak", big}});
    std::optional<ArchiveInstallResult> finished;
    QObject::connect(&workspace, &Workspace::archive_install_finished,
                     [&finished](const ArchiveInstallResult& done) { finished = done; });
    // The value returned here only says that a job was started. What was installed comes with the
    // signal, which is connected beforehand so that it cannot be missed.
    const ArchiveInstallResult started = workspace.install_archive(archive, {"big.pak"}, active_folder);
    EXPECT_TRUE(started.started);
    ASSERT_TRUE(test::jobs_done(workspace.jobs()));
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(finished->status) << finished->status.message().toStdString();
    EXPECT_EQ(TempFolder::read_file(active_folder + "/big.pak"), big);

    // The same archive cut short: no file from it, no step.
    QFile::remove(active_folder + "/big.pak");
    QByteArray cut = TempFolder::read_file(archive);
    // A zip keeps its central directory at the end, so the cut takes that away together with the
    // tail of the packed data.
    cut.truncate(cut.size() - 100000);
    TempFolder::write_file(archive, cut);
    // Without the reset, the result and the step of the first installation would pass for those of
    // the second.
    finished.reset();
    steps.clear();
    EXPECT_TRUE(workspace.install_archive(archive, {"big.pak"}, active_folder).started);
    ASSERT_TRUE(test::jobs_done(workspace.jobs()));
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(finished->status);
    EXPECT_TRUE(maps().isEmpty()) << maps().join(",").toStdString();
    EXPECT_TRUE(steps.empty());
}

// The undo of an archive's files, few of them at once, many as one job away from the window's
// thread: either way one step, each file into the trash and the file it had replaced back.
struct ManyUndoCase {
    std::string name;
    int files;
    // Whether take_back must answer Started and finish later, or be finished when it returns.
    bool as_job;
};

class ManyUndoTest : public ArchiveWorld, public ::testing::WithParamInterface<ManyUndoCase> {};

TEST_P(ManyUndoTest, TakesTheWholeArchiveBackAsOneStep) {
    const ManyUndoCase& c = GetParam();
    std::vector<MadeEntry> entries;
    QStringList names;
    for (int i = 0; i < c.files; ++i) {
        // The number is padded to four digits, so 7 gives m0007.pak. With equal lengths the order
        // by name is the order by number, and names can be compared with sorted lists as it
        // stands.
        names.push_back(QStringLiteral("m%1.pak").arg(i, 4, 10, QLatin1Char('0')));
        // The content of a file is its own name, so the final check can tell the file of the
        // archive from the older one.
        entries.push_back({names.back().toStdString(), names.back().toUtf8()});
    }
    TempFolder::write_file(active_folder + "/m0000.pak", "older");
    const QString archive = make(entries);
    std::optional<ArchiveInstallResult> installed;
    QObject::connect(&workspace, &Workspace::archive_install_finished,
                     [&installed](const ArchiveInstallResult& done) { installed = done; });
    ArchiveInstallResult result = workspace.install_archive(archive, names, active_folder);
    // The installation may itself be a job. The result from the signal then replaces the first
    // answer, so the checks below serve both sizes.
    if (result.started) {
        ASSERT_TRUE(test::jobs_done(workspace.jobs()));
        ASSERT_TRUE(installed.has_value());
        result = *installed;
    }
    ASSERT_EQ(result.placed(), c.files);
    ASSERT_EQ(steps.size(), 1u);
    std::vector<Outcome> finished;
    // Connected only after the installation has finished, so that a job of the installation is not
    // counted among those of the undo.
    QObject::connect(&workspace, &Workspace::job_finished, [&finished](const Outcome& outcome, Side, Workspace::Origin origin, Step::Kind what) {
        EXPECT_EQ(origin, Workspace::Origin::Undo);
        EXPECT_EQ(what, Step::Kind::Install);
        finished.push_back(outcome);
    });

    Outcome back = steps[0]->take_back();

    EXPECT_EQ(back.kind == Outcome::Kind::Started, c.as_job);
    if (c.as_job) {
        // The list changes when the job is done, not before.
        EXPECT_EQ(workspace.active_list().names(), names);
        ASSERT_TRUE(test::jobs_done(workspace.jobs()));
        ASSERT_EQ(finished.size(), 1u);
        // From here on the outcome of the job stands in for the Started answer, and the same
        // checks hold for both ways.
        back = finished.front();
    }
    EXPECT_TRUE(back.ok()) << back.status.message().toStdString();
    EXPECT_EQ(back.count, c.files);
    EXPECT_EQ(maps(), QStringList{"m0000.pak"});
    EXPECT_EQ(TempFolder::read_file(active_folder + "/m0000.pak"), "older");
    EXPECT_EQ(workspace.active_list().names(), QStringList{"m0000.pak"});
    EXPECT_EQ(steps[0]->done_count(), 0);
    // Taking a step back must not announce a new step, or the history would grow with each undo.
    EXPECT_EQ(steps.size(), 1u);

    // The checks follow without waiting for the jobs, so do_again has to be finished when it
    // returns, even with 600 files.
    EXPECT_TRUE(steps[0]->do_again().ok());
    EXPECT_EQ(maps(), names);
    EXPECT_EQ(TempFolder::read_file(active_folder + "/m0000.pak"), "m0000.pak");
    EXPECT_EQ(workspace.active_list().names(), names);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ManyUndoTest,
                         ::testing::Values(ManyUndoCase{"FewAtOnce", 3, false}, ManyUndoCase{"ManyAsOneJob", 600, true}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace kitvane
