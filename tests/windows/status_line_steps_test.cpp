// The status line after a move, a drag, a batch and an install over files of the same name, and
// after Undo and Redo of each: it names the files replaced and where the old ones are, and
// Undo and Redo say what they took back or did again.
#include "main_window_world.h"
#include "windows/edit_history.h"
#include "windows/step_texts.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

namespace kitvane {
namespace {

using test::MainWindowWorld;
using test::TempFolder;

// Drives the main window through one file operation per data row and reads back the status line
// after the operation, after Undo and after Redo. Each row gives the files in the two folders, the
// files waiting to be dropped, the act and the three expected lines; the test sets up the folders,
// performs the act through real clicks or drops, and waits for the history to hold the finished
// steps before it undoes anything. A second test checks on its own how a list of names is
// shortened for that line. Both run in a world built afresh for each row.
enum class Act { Activate, Unactivate, Drag, DropFiles, Delete };

class StatusLineStepsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowWorld> world_;

    QLabel* status() const { return world_->control<QLabel>("INFOBAR"); }
    QAbstractItemView* list(const char* name) const { return world_->control<QAbstractItemView>(name); }
    // Selects several files as a user would: a plain click on the first name drops any earlier
    // selection, then a Ctrl+click on the middle of each further row adds it. `names` must not be
    // empty, and the view's model must be an AddonList, which turns a name into its row.
    void pick(const char* list_name, const QStringList& names) {
        world_->click_addon(list_name, names.constFirst());
        QAbstractItemView* view = list(list_name);
        const auto* model = qobject_cast<AddonList*>(view->model());
        for (const QString& name : names.mid(1)) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              view->visualRect(model->index(model->row_of(name))).center());
        }
    }
    // Waits until the status line reads `expected` (a line said once the operation is over) and
    // compares it.
    void expect_status(const QString& expected) {
        (void)test::wait_until([&] { return status()->text() == expected; }, std::chrono::seconds(5));
        // The result of the wait is thrown away on purpose: after a timeout this comparison fails
        // and prints the line that was really there beside the expected one.
        QCOMPARE(status()->text(), expected);
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup round each data row, so no files, history or queued dialog
    // answers carry over from one row to the next.
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    void cleanup() {
        // Read before the reset, because the record of dialogs lives in the world. It fails both
        // for a dialog nobody expected and for an expected one that never came.
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void the_status_line_says_what_was_replaced_and_what_undo_and_redo_did_data() {
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("downloads");
        // An Act travels through the table as an int and is cast back in the test's switch.
        QTest::addColumn<int>("act");
        QTest::addColumn<QStringList>("names");  // the names acted on
        // An empty text means that the line after the act is not checked.
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("undone");
        QTest::addColumn<QString>("redone");
        // Which of the two texts applies depends on how many files were replaced, not on how many
        // were moved: two files moved over one old file still use the singular.
        const QString trash_one = QStringLiteral("%1 replaced, the old one is in the trash: Ctrl+Z brings it back");
        const QString trash_several = QStringLiteral("%1 replaced, the old ones are in the trash: Ctrl+Z brings them back");

        QTest::newRow("activate one over a file of that name")
            << QStringList{"a.pak", "m.pak"} << QStringList{"a.pak"} << QStringList{} << int(Act::Activate)
            << QStringList{"a.pak"} << " 1 add-on activated; " + trash_one.arg("a.pak")
            << " Undone: a.pak activated; the old a.pak is back from the trash"
            << " Redone: a.pak activated; " + trash_one.arg("a.pak");
        // a.pak is moved too but meets no file of its name, so it counts among the 3 activated and
        // is not listed as replaced.
        QTest::newRow("activate several, two over files of their names")
            << QStringList{"b.pak", "c.pak"} << QStringList{"a.pak", "b.pak", "c.pak"} << QStringList{} << int(Act::Activate)
            << QStringList{"a.pak", "b.pak", "c.pak"} << " 3 add-ons activated; " + trash_several.arg("b.pak and c.pak")
            << " Undone: 3 add-ons activated; the old b.pak and c.pak are back from the trash"
            << " Redone: 3 add-ons activated; " + trash_several.arg("b.pak and c.pak");
        QTest::newRow("activate five over files of their names: the first three named")
            << QStringList{"a.pak", "b.pak", "c.pak", "d.pak", "e.pak"} << QStringList{"a.pak", "b.pak", "c.pak", "d.pak", "e.pak"}
            << QStringList{} << int(Act::Activate) << QStringList{"a.pak", "b.pak", "c.pak", "d.pak", "e.pak"}
            << " 5 add-ons activated; " + trash_several.arg("a.pak, b.pak, c.pak and 2 more")
            << " Undone: 5 add-ons activated; the old a.pak, b.pak, c.pak and 2 more are back from the trash"
            << " Redone: 5 add-ons activated; " + trash_several.arg("a.pak, b.pak, c.pak and 2 more");
        QTest::newRow("activate several, none over a file of its name")
            << QStringList{"m.pak"} << QStringList{"a.pak", "b.pak"} << QStringList{} << int(Act::Activate)
            << QStringList{"a.pak", "b.pak"} << " 2 add-ons activated" << " Undone: 2 add-ons activated"
            << " Redone: 2 add-ons activated";
        // Here the replaced file lies in the disabled folder, the place the file moves to; z.pak
        // only stands by.
        QTest::newRow("unactivate one over a file of that name")
            << QStringList{"m.pak"} << QStringList{"m.pak", "z.pak"} << QStringList{} << int(Act::Unactivate)
            << QStringList{"m.pak"} << " 1 add-on unactivated; " + trash_one.arg("m.pak")
            << " Undone: m.pak unactivated; the old m.pak is back from the trash"
            << " Redone: m.pak unactivated; " + trash_one.arg("m.pak");
        QTest::newRow("two dragged to the other list, one over a file of its name")
            << QStringList{"b.pak"} << QStringList{"a.pak", "b.pak"} << QStringList{} << int(Act::Drag)
            << QStringList{"a.pak", "b.pak"} << " 2 add-ons activated; " + trash_one.arg("b.pak")
            << " Undone: 2 add-ons activated; the old b.pak is back from the trash"
            << " Redone: 2 add-ons activated; " + trash_one.arg("b.pak");
        QTest::newRow("one file dropped over a file of that name")
            << QStringList{"d.pak"} << QStringList{} << QStringList{"d.pak"} << int(Act::DropFiles)
            << QStringList{"d.pak"} << " d.pak installed; " + trash_one.arg("d.pak")
            << " Undone: d.pak installed; the old d.pak is back from the trash"
            << " Redone: d.pak installed; " + trash_one.arg("d.pak");
        // Each dropped file is a step of its own in the history, while the line after the drop
        // sums up both. One Undo therefore takes back only the last file, e.pak, and its text
        // names that file alone.
        QTest::newRow("two files dropped, one over a file of its name")
            << QStringList{"e.pak"} << QStringList{} << QStringList{"d.pak", "e.pak"} << int(Act::DropFiles)
            << QStringList{"d.pak", "e.pak"} << " 2 add-ons installed; " + trash_one.arg("e.pak")
            << " Undone: e.pak installed; the old e.pak is back from the trash"
            << " Redone: e.pak installed; " + trash_one.arg("e.pak");
        QTest::newRow("one file dropped over nothing")
            << QStringList{} << QStringList{} << QStringList{"d.pak"} << int(Act::DropFiles)
            << QStringList{"d.pak"} << " d.pak installed" << " Undone: d.pak installed" << " Redone: d.pak installed";
        QTest::newRow("one deleted")
            << QStringList{"m.pak"} << QStringList{} << QStringList{} << int(Act::Delete)
            << QStringList{"m.pak"} << QString() << " Undone: m.pak deleted" << " Redone: m.pak deleted";
    }
    void the_status_line_says_what_was_replaced_and_what_undo_and_redo_did() {
        QFETCH(QStringList, active);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, downloads);
        QFETCH(int, act);
        QFETCH(QStringList, names);
        QFETCH(QString, done);
        QFETCH(QString, undone);
        QFETCH(QString, redone);
        MainWindowWorld& w = *world_;
        w.set_up_folders(active, disabled);
        const QString from_downloads = w.program.make_folder(QStringLiteral("downloads"));
        for (const QString& name : downloads)
            TempFolder::write_file(from_downloads + QLatin1Char('/') + name, "new");
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

        switch (Act(act)) {
        case Act::Activate:
            pick("UA", names);
            w.control<QPushButton>("ActivateAddon")->click();
            break;
        case Act::Unactivate:
            pick("A", names);
            w.control<QPushButton>("Unactivateaddon")->click();
            break;
        case Act::Drag: {
            QAbstractItemView* from = list("UA");
            const auto* model = qobject_cast<AddonList*>(from->model());
            QModelIndexList rows;
            for (const QString& name : names)
                rows.push_back(model->index(model->row_of(name)));
            // mimeData() hands over a new object that the caller owns, hence the unique_ptr.
            const std::unique_ptr<QMimeData> data(model->mimeData(rows));
            QVERIFY(test::drop_on(list("A"), *data));
            break;
        }
        case Act::DropFiles: {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString& name : names)
                urls.push_back(QUrl::fromLocalFile(from_downloads + QLatin1Char('/') + name));
            data.setUrls(urls);
            QVERIFY(test::drop_on(list("A"), data));
            break;
        }
        case Act::Delete:
            pick("A", names);
            // The answer has to be queued before the click, since the fake dialogs reply at once
            // and record a question without a queued answer as unexpected. With No as the answer
            // the file is still deleted, as the row's Undo text shows.
            w.dialogs.expect_yes_no(false);
            w.control<QPushButton>("DELACTIATEDADDON")->click();
            break;
        }
        if (!done.isEmpty())
            expect_status(done);
        // A move, drag or delete makes one step however many files it takes; a drop makes one per
        // file, so the row with d.pak and e.pak waits for 2. For the delete, whose line is not
        // checked, this is the only wait before Undo.
        QVERIFY(test::wait_until([&] { return w.window->history()->stack().count() == int(downloads.isEmpty() ? 1 : names.size()); }));
        // Each old file the line names is in the trash.
        const QStringList& target = Act(act) == Act::Unactivate ? disabled : active;
        // Checked in both directions: with b.pak and c.pak in the target folder and a.pak, b.pak
        // and c.pak moved, the trash must hold b.pak and c.pak but not a.pak. A delete is left
        // out, as it replaces nothing. This must come before Undo, which brings the old files
        // back.
        for (const QString& name : names) {
            if (Act(act) != Act::Delete)
                QCOMPARE(QFileInfo::exists(w.home.path() + QStringLiteral("/.local/share/Trash/files/") + name), target.contains(name));
        }

        w.window->history()->undo();
        expect_status(undone);
        w.window->history()->redo();
        expect_status(redone);
    }

    // The names are listed one line long however many there are, a very long one cut.
    void the_names_are_listed_briefly_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("listed");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{"a.pak"} << "a.pak";
        QTest::newRow("two") << QStringList{"a.pak", "b.pak"} << "a.pak and b.pak";
        QTest::newRow("three") << QStringList{"a.pak", "b.pak", "c.pak"} << "a.pak, b.pak and c.pak";
        // Three names are the most that are spelled out; the rest become a number, here 4 - 3 = 1.
        QTest::newRow("four") << QStringList{"a.pak", "b.pak", "c.pak", "d.pak"} << "a.pak, b.pak, c.pak and 1 more";
        // Equal names are neither merged nor skipped: 1000 - 3 leaves 997.
        QTest::newRow("a thousand") << QStringList(1000, "x.pak") << "x.pak, x.pak, x.pak and 997 more";
        // The cut is made in the middle, so the start of the name and its ending with the
        // extension both stay readable.
        QTest::newRow("a long name") << QStringList{QString(100, 'l') + "-end.pak"}
                                     << QString(23, 'l') + QChar(0x2026) + "lllllllllllllll-end.pak";
        // The line break becomes the replacement character U+FFFD, which keeps the status text on
        // one line.
        QTest::newRow("a line break in a name") << QStringList{"a\nb.pak"} << QStringLiteral("a\uFFFDb.pak");
    }
    void the_names_are_listed_briefly() {
        QFETCH(QStringList, names);
        QFETCH(QString, listed);
        QCOMPARE(StepTexts::listed_names(names), listed);
    }
};

}  // namespace
}  // namespace kitvane

QTEST_MAIN(kitvane::StatusLineStepsTest)
#include "status_line_steps_test.moc"
