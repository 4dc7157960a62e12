/*
 * Drives the install window against real files in a temporary folder, with scripted answers
 * standing in for the file, folder and yes/no dialogs. Each test queues the answers it needs,
 * presses a button or calls the handler behind it, then compares the result list, the destination
 * folder or the source file. The fixture is rebuilt before each test, and the check after it fails
 * when the dialogs shown and the answers queued do not match. Tests of modal opening queue their
 * actions first, because the opening call blocks until the window closes.
 */
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "windows/install_window.h"
#include "support/fake_dialogs.h"
#include "support/fake_starter.h"
#include "support/faulty_file_system.h"

#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>

namespace kitvane {
namespace {

using test::FakeDialogs;
using test::TempFolder;

// The single row of a list that has seen no install; finding it again after a cancel or a "no"
// shows that the list was left alone.
const QString kNothingYet = QStringLiteral("No addons have been installed yet");
// Compared as a whole row, so the spelling here has to stay identical to what the window shows.
const QString kInstallError = QStringLiteral(
    "There was an error installing the addon, please insure you provided the correct destination path and addon "
    "filename.");

QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Runs `act` on the install window once its modal loop is running.
void when_open(std::function<void(InstallWindow*)> act) {
    // Call this before InstallWindow::open(): the zero timer waits for the next event loop to run,
    // which is the one inside the modal call. Queued afterwards, it would come too late to close
    // the window.
    QTimer::singleShot(0, [act = std::move(act)] {
        // The cast gives null both when no modal window is up and when it is of another class, so
        // `act` never gets a wrong window.
        auto* window = qobject_cast<InstallWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        act(window);
    });
}

}  // namespace

class InstallWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<FakeDialogs> fake;
    SystemFileSystem fs;
    // A fixed date lets the deleted-addon test expect 2024-03-09 both in the question and in the
    // list file.
    FixedClock clock{QDate(2024, 3, 9)};
    std::unique_ptr<ProgramFiles> files;
    Settings settings;
    test::FakeStarter starter;
    std::unique_ptr<Workspace> workspace;
    QString downloads, maps;

    std::unique_ptr<InstallWindow> make(const QString& destination) {
        return std::make_unique<InstallWindow>(destination, *fake, *workspace);
    }
    // Returns the full path, which tests hand to the fake dialog and look for in the result rows.
    // The default bytes are what a moved file is later compared with.
    QString download(const QString& name, const QByteArray& bytes = "addon bytes") {
        const QString path = downloads + QLatin1Char('/') + name;
        TempFolder::write_file(path, bytes);
        return path;
    }

private Q_SLOTS:
    // The order matters: the folders are made under `dir`, and the workspace is built from
    // `files`, so each has to exist before the next step uses it.
    void init() {
        dir = std::make_unique<TempFolder>();
        fake = std::make_unique<FakeDialogs>();
        downloads = dir->make_folder(QStringLiteral("Down"));
        maps = dir->make_folder(QStringLiteral("Games/Maps"));
        files = std::make_unique<ProgramFiles>(ProgramFolder(dir->make_folder(QStringLiteral("program"))), clock);
        workspace = std::make_unique<Workspace>(settings, *files, starter, fs);
    }
    void cleanup() { QVERIFY2(fake->all_answered(), qPrintable(fake->unexpected.join(QLatin1Char('\n')))); }

    void starts_on_the_destination_given() {
        const auto window = make(maps);
        QCOMPARE(window->windowTitle(), QStringLiteral("Install An Addon"));
        QCOMPARE(window->destination_box()->text(), maps);
        QCOMPARE(items(window->results()), QStringList{kNothingYet});
    }

    // The example destination is written as this system writes folders, under the home folder;
    // the rest of the text stays as it was.
    void the_example_is_a_folder_of_this_system() {
        const auto window = make(maps);
        QCOMPARE(window->findChild<QLabel*>("Label3")->text(),
                 QStringLiteral("(Example) ") + QDir::homePath() + QStringLiteral("/MyGames/MyGame/Addons"));
    }

    void install_moves_the_file_and_names_where_it_went_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trailing_separator");
        QTest::newRow("plain name") << "x.zip" << false;
        QTest::newRow("destination ending in a separator") << "x.zip" << true;
        QTest::newRow("blanks and odd characters") << "my map, v2 & (final) #1.pk3" << false;
        QTest::newRow("no extension") << "README" << false;
    }
    void install_moves_the_file_and_names_where_it_went() {
        QFETCH(QString, name);
        QFETCH(bool, trailing_separator);
        // With the trailing separator the window is given ".../Maps/", yet the target named in the
        // list must still be ".../Maps/x.zip", with one slash.
        const QString source = download(name);
        const auto window = make(trailing_separator ? maps + QLatin1Char('/') : maps);
        fake->expect_open_file(source);
        QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);

        const QString target = maps + QLatin1Char('/') + name;
        QCOMPARE(items(window->results()),
                 (QStringList{" Copied " + source + " succesfuly to " + target, " Deleted " + source + " seccesfuly"}));
        QCOMPARE(TempFolder::read_file(target), QByteArray("addon bytes"));
        QVERIFY(!QFileInfo::exists(source));
    }

    // A download still being written when it is installed across disks (the rename refused, so
    // it is copied): nothing lands at the destination, the download stays whole, and the list
    // says why instead of the usual error.
    void a_file_still_being_written_is_kept_and_the_list_says_so() {
        const QString source = download(QStringLiteral("growing.pak"), QByteArray(1 << 20, 'g'));
        test::FaultyFileSystem disks;
        // EXDEV is the error a rename gives between two file systems; it pushes the move onto its
        // copying path, the only place where `during_copy` can act.
        disks.fail(test::FaultyFileSystem::Step::Rename, 1, EXDEV);
        // As on a file system without leases: the writer is this very process, whose opening of
        // the file would wait for the move's own lease.
        disks.lease_refused = EINVAL;
        bool appended = false;
        disks.during_copy = [&](qint64) {
            // The hook may be called more than once during a copy; the exchange lets only the
            // first call append, so the source grows by exactly 12 bytes.
            if (!std::exchange(appended, true)) {
                QFile more(source);
                QVERIFY(more.open(QIODevice::Append));
                more.write("still coming");
            }
        };
        // The fixture's workspace uses the real file system, so this test needs its own one built
        // on the faulty disks.
        Workspace across(settings, *files, starter, disks);
        InstallWindow window(maps, *fake, across);
        fake->expect_open_file(source);
        QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);

        const QStringList shown = items(window.results());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.constFirst().contains(QStringLiteral("still being written")), qPrintable(shown.constFirst()));
        QVERIFY(!shown.constFirst().contains(QStringLiteral("There was an error")));
        // The file must hold its 1,048,576 original bytes followed by the 12 appended ones:
        // neither cut short nor deleted.
        QCOMPARE(TempFolder::read_file(source), QByteArray(1 << 20, 'g') + "still coming");
        // Hidden and system entries are listed too, so a partial copy left under a dot name would
        // also fail the test.
        QCOMPARE(QDir(maps).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    void a_failed_install_shows_the_error_item_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("source_exists");
        // Destinations are relative to the temporary folder. "Down/other.zip" exists as a file
        // because the test creates it first, while the empty one is passed on as an empty string
        // instead of being resolved to the folder itself.
        QTest::newRow("missing folder") << "Games/NoSuchFolder" << true;
        QTest::newRow("empty destination") << "" << true;
        QTest::newRow("destination is a file") << "Down/other.zip" << true;
        QTest::newRow("source gone") << "Games/Maps" << false;
    }
    void a_failed_install_shows_the_error_item() {
        QFETCH(QString, destination);
        QFETCH(bool, source_exists);
        download(QStringLiteral("other.zip"));
        const QString source = source_exists ? download(QStringLiteral("x.zip")) : downloads + "/gone.zip";
        const auto window = make(destination.isEmpty() ? QString() : dir->file(destination));
        fake->expect_open_file(source);
        window->install_addon();
        // The error replaces the initial row instead of being added below it, so exactly one item
        // is expected.
        QCOMPARE(items(window->results()), QStringList{kInstallError});
        QCOMPARE(QFileInfo::exists(source), source_exists);  // the file is never lost
        QCOMPARE(QDir(maps).entryList(QDir::Files), QStringList());
    }

    // A pipe chosen (or typed) as the add-on fails at once: nothing waits for a writer on it.
    void a_pipe_chosen_as_the_addon_fails_at_once() {
        const QString pipe = downloads + QStringLiteral("/stream.zip");
        kitvane::test::make_fifo(QFile::encodeName(pipe));
        const auto window = make(maps);
        fake->expect_open_file(pipe);
        window->install_addon();
        QCOMPARE(items(window->results()), QStringList{kInstallError});
        // The pipe must still be there as a pipe, neither moved nor replaced by a regular file.
        QVERIFY(kitvane::test::is_fifo(QFile::encodeName(pipe)));
        QCOMPARE(QDir(maps).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void installing_a_file_already_in_place_keeps_it() {
        const QString in_place = maps + "/castle.map";
        TempFolder::write_file(in_place, "castle");
        const auto window = make(maps);
        // Source and target are the same path here, so a move that copied and then deleted its
        // source would destroy the only copy.
        fake->expect_open_file(in_place);
        window->install_addon();
        QCOMPARE(TempFolder::read_file(in_place), QByteArray("castle"));
        QCOMPARE(QDir(maps).entryList(QDir::Files | QDir::Hidden), QStringList{"castle.map"});
    }

    // A cancel ends the handler: nothing is installed and the list keeps the last result.
    void a_cancelled_dialog_installs_nothing() {
        const QString first = download(QStringLiteral("first.zip"));
        const auto window = make(maps);
        fake->expect_open_file(first);
        window->install_addon();
        const QStringList after_first = items(window->results());

        // The first install moved the file away, so the name is filled again with other bytes. If
        // a cancel fell back on the last file chosen, this one would be moved and the copy in
        // `maps` would change.
        TempFolder::write_file(first, "a new download of the same name");
        fake->expect_open_file(std::nullopt);
        window->install_addon();
        QCOMPARE(items(window->results()), after_first);
        QCOMPARE(TempFolder::read_file(first), QByteArray("a new download of the same name"));
        QCOMPARE(TempFolder::read_file(maps + "/first.zip"), QByteArray("addon bytes"));

        // the dialog offered every file at first, "*.*" from then on, and started on the last file chosen
        QCOMPARE(fake->shown[0].request.filter, QString());
        QCOMPARE(fake->shown[0].request.file_name, QString());
        QCOMPARE(fake->shown[1].request.filter, QStringLiteral("*.*"));
        QCOMPARE(fake->shown[1].request.file_name, first);
    }

    // The filter the window asks for from the second use on, "*.*", lists every download in the
    // real dialog, names without a dot too.
    void the_dialog_lists_names_without_a_dot() {
        download(QStringLiteral("README"));
        download(QStringLiteral("mymap"));
        download(QStringLiteral("x.zip"));
        const auto window = make(maps);
        // Both dialogs are cancelled: the switch to "*.*" depends on the dialog having been shown
        // before, not on a file having been installed.
        fake->expect_open_file(std::nullopt);
        fake->expect_open_file(std::nullopt);
        window->install_addon();
        window->install_addon();
        const FileDialogRequest request = fake->shown[1].request;
        QCOMPARE(request.filter, QStringLiteral("*.*"));

        QFileDialog dialog;
        // The native dialog has no Qt child widgets, so the list view looked up below exists only
        // in Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(downloads);
        configure_file_dialog(dialog, request);
        dialog.show();
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        const auto listed = [view] {
            QStringList names;
            // Rows are counted under the view's root index, since the model covers the whole file
            // system and its top level is not the folder shown.
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            // Sorting makes the result independent of the view's order; capitals come before small
            // letters, so README is first.
            names.sort();
            return names;
        };
        // The file system model fills in from another thread, so the comparison is retried until
        // the names arrive.
        QTRY_COMPARE(listed(), (QStringList{"README", "mymap", "x.zip"}));
    }

    void a_cancelled_first_dialog_keeps_the_initial_item() {
        const auto window = make(maps);
        fake->expect_open_file(std::nullopt);
        window->install_addon();
        QCOMPARE(items(window->results()), QStringList{kNothingYet});
    }

    void change_destination_takes_a_folder() {
        const QString other = dir->make_folder(QStringLiteral("Games/Skins"));
        const auto window = make(maps);
        fake->expect_choose_folder(other);
        QTest::mouseClick(window->findChild<QPushButton*>("Command3"), Qt::LeftButton);
        QCOMPARE(fake->shown.last().text, maps);  // the chooser starts on the destination
        QCOMPARE(window->destination_box()->text(), other);

        // a cancel leaves the destination as it was
        fake->expect_choose_folder(std::nullopt);
        window->change_destination();
        QCOMPARE(window->destination_box()->text(), other);

        // and an install then goes into the folder chosen
        const QString source = download(QStringLiteral("suit.zip"));
        fake->expect_open_file(source);
        window->install_addon();
        QVERIFY(QFileInfo::exists(other + "/suit.zip"));
    }

    void typed_destination_is_used_as_typed() {
        // The box starts empty so that the typed keys alone make up the destination.
        const auto window = make(QString());
        QTest::keyClicks(window->destination_box(), maps);
        const QString source = download(QStringLiteral("x.zip"));
        fake->expect_open_file(source);
        window->install_addon();
        QVERIFY(QFileInfo::exists(maps + "/x.zip"));
    }

    // Cancel discards the window; the next opening starts afresh.
    void cancel_discards_the_window() {
        // A QPointer turns null when its widget is destroyed, which is how the test can tell a
        // deleted window from a merely hidden one.
        QPointer<InstallWindow> first;
        when_open([&](InstallWindow* window) {
            first = window;
            QVERIFY(window->isModal());
            QCOMPARE(window->destination_box()->text(), maps);
            const QString source = download(QStringLiteral("x.zip"));
            fake->expect_open_file(source);
            window->install_addon();
            QCOMPARE(window->results()->count(), 2);
            QTest::mouseClick(window->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        });
        // The result is Rejected even though a file was installed meanwhile: the install has
        // already taken effect and closing with Cancel does not undo it.
        QCOMPARE(InstallWindow::open(nullptr, maps, *fake, *workspace), int(QDialog::Rejected));
        QVERIFY(first.isNull());

        QStringList second_items;
        when_open([&](InstallWindow* window) {
            // The texts are copied while the window is up, because it is not available once open()
            // has returned.
            second_items = items(window->results());
            window->close();  // the close box does the same
        });
        QCOMPARE(InstallWindow::open(nullptr, maps, *fake, *workspace), int(QDialog::Rejected));
        QCOMPARE(second_items, QStringList{kNothingYet});
    }

    void an_addon_on_the_deleted_list_asks_before_it_installs_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes installs and takes it off the list") << true;
        QTest::newRow("no changes nothing") << false;
    }
    void an_addon_on_the_deleted_list_asks_before_it_installs() {
        QFETCH(bool, yes);
        QVERIFY(workspace->deleted_addons().add(QStringLiteral("x.zip")));
        // The second entry shows that a "yes" removes only the matching name and leaves the rest
        // of the list in place.
        QVERIFY(workspace->deleted_addons().add(QStringLiteral("other.zip")));
        // Kept as raw bytes so that a "no" can be shown to leave the file exactly as it was.
        const QByteArray list = TempFolder::read_file(files->deleted_list_file());
        const QString source = download(QStringLiteral("x.zip"));
        const auto window = make(maps);
        // Both answers are queued before the call, since the file dialog and then the question
        // come up inside install_addon().
        fake->expect_open_file(source);
        fake->expect_yes_no(yes);
        window->install_addon();

        QCOMPARE(fake->shown.constLast().title, QStringLiteral("Kitvane"));
        QCOMPARE(fake->shown.constLast().text,
                 QStringLiteral("You have already tried this addon (deleted %1). Go on?")
                     .arg(QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat)));
        QCOMPARE(QFileInfo::exists(maps + "/x.zip"), yes);
        QCOMPARE(QFileInfo::exists(source), !yes);
        // A "yes" leaves the copied and deleted rows, while a "no" leaves the single initial row.
        QCOMPARE(items(window->results()).size(), yes ? 2 : 1);
        if (yes) {
            // One line stays per remaining addon: the quoted name, a comma, the date between #
            // signs, and a CRLF ending.
            QCOMPARE(TempFolder::read_file(files->deleted_list_file()), QByteArray("\"other.zip\",#2024-03-09#\r\n"));
        } else {
            QCOMPARE(items(window->results()), QStringList{kNothingYet});
            QCOMPARE(TempFolder::read_file(files->deleted_list_file()), list);
        }
    }

    void enter_presses_no_button_and_escape_cancels() {
        const auto window = make(maps);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // No answer is queued, so if Enter pressed a default button, the dialog it opened would be
        // reported by cleanup() as unexpected.
        QTest::keyClick(window->destination_box(), Qt::Key_Return);  // no install dialog expected
        QVERIFY(window->isVisible());
        QCOMPARE(items(window->results()), QStringList{kNothingYet});
        QTest::keyClick(window->destination_box(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // Escape has to end the dialog with the same result as the Cancel button, not just hide
        // it.
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::InstallWindowTest)
#include "install_window_test.moc"
