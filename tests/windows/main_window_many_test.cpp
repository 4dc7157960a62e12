// The main window with several add-ons at once: a selection built with Ctrl+click activated in
// one step and said in one line, a delete of several asking one question, and the find field.
#include "main_window_world.h"
#include "windows/edit_history.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

namespace kitvane {
namespace {

using test::MainWindowWorld;
using test::TempFolder;

QStringList on_disk(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

class MainWindowManyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowWorld> world_;

    QAbstractItemView* list(const char* name) { return world_->control<QAbstractItemView>(name); }
    void ctrl_click(const char* list_name, const QString& name) {
        QAbstractItemView* view = list(list_name);
        const auto* model = qobject_cast<AddonList*>(view->model());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(model->index(model->row_of(name))).center());
    }

private Q_SLOTS:
    void init() {
        world_ = std::make_unique<MainWindowWorld>();
        world_->set_up_folders({"m1.pak"}, {"a.pak", "b.pak", "c.pak", "d.pak"});
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
    }
    void cleanup() {
        QVERIFY(world_->dialogs.all_answered());
        world_.reset();
    }

    void ctrl_click_then_activate_moves_both_as_one_step() {
        world_->click_addon("UA", "b.pak");
        ctrl_click("UA", "d.pak");
        world_->control<QPushButton>("ActivateAddon")->click();

        QCOMPARE(on_disk(world_->program.file("off")), (QStringList{"a.pak", "c.pak"}));
        QCOMPARE(on_disk(world_->program.file("active")), (QStringList{"b.pak", "d.pak", "m1.pak"}));
        QCOMPARE(world_->workspace.selected_names(Side::Active), (QStringList{"b.pak", "d.pak"}));
        QCOMPARE(world_->window->history()->stack().count(), 1);
        QVERIFY(world_->control<QLabel>("INFOBAR")->text().contains("2 add-ons activated"));
        // The pane keeps the add-on picked last.
        QCOMPARE(world_->workspace.info_pane().shown_addon(), QStringLiteral("d.pak"));

        world_->window->history()->undo();
        QCOMPARE(on_disk(world_->program.file("off")), (QStringList{"a.pak", "b.pak", "c.pak", "d.pak"}));
    }

    // Undo of a step of several whose one name is taken again: the others go back and the menu
    // offers Redo, which does again only those; the name left goes back with the next Undo.
    // Where nothing at all can be taken back, the step stays in the menu as it was.
    void an_undo_in_part_moves_the_menu_and_one_of_nothing_keeps_it() {
        const QString off = world_->program.file("off");
        const QString active = world_->program.file("active");
        world_->click_addon("UA", "b.pak");
        ctrl_click("UA", "d.pak");
        world_->control<QPushButton>("ActivateAddon")->click();
        EditHistory* history = world_->window->history();
        QAction* undo = world_->control<QAction>("UNDO");
        QCOMPARE(undo->text(), QStringLiteral("Undo Activate 2 add-ons"));

        TempFolder::write_file(off + "/d.pak", "another");
        world_->dialogs.expect_error();
        history->undo();
        QVERIFY(world_->dialogs.shown.constLast().text.contains("d.pak"));
        QCOMPARE(on_disk(off), (QStringList{"a.pak", "b.pak", "c.pak", "d.pak"}));
        QCOMPARE(on_disk(active), (QStringList{"d.pak", "m1.pak"}));
        QCOMPARE(history->stack().index(), 0);
        QCOMPARE(world_->control<QAction>("REDO")->text(), QStringLiteral("Redo Activate 2 add-ons"));

        history->redo();  // b.pak again; d.pak is still done
        QCOMPARE(on_disk(active), (QStringList{"b.pak", "d.pak", "m1.pak"}));
        QCOMPARE(TempFolder::read_file(off + "/d.pak"), QByteArray("another"));
        QCOMPARE(history->stack().index(), 1);

        // Both names taken at their old places: nothing can go back, and the step stays.
        TempFolder::write_file(off + "/b.pak", "another");
        world_->dialogs.expect_error();
        history->undo();
        QCOMPARE(on_disk(active), (QStringList{"b.pak", "d.pak", "m1.pak"}));
        QCOMPARE(history->stack().index(), 1);
        QCOMPARE(undo->text(), QStringLiteral("Undo Activate 2 add-ons"));

        // The way free, the next Undo takes both back.
        QVERIFY(QFile::remove(off + "/b.pak"));
        QVERIFY(QFile::remove(off + "/d.pak"));
        history->undo();
        QCOMPARE(on_disk(off), (QStringList{"a.pak", "b.pak", "c.pak", "d.pak"}));
        QCOMPARE(history->stack().index(), 0);
    }

    void a_delete_of_several_asks_once_naming_how_many() {
        world_->click_addon("UA", "a.pak");
        ctrl_click("UA", "c.pak");
        ctrl_click("UA", "d.pak");
        world_->dialogs.expect_yes_no(true);
        world_->control<QPushButton>("DELUNACTIVATEDADDON")->click();

        QCOMPARE(world_->dialogs.shown.size(), 1);
        QVERIFY(world_->dialogs.shown.constFirst().text.contains("3"));
        QCOMPARE(on_disk(world_->program.file("off")), (QStringList{"b.pak"}));
        QCOMPARE(world_->window->history()->stack().count(), 1);
        QVERIFY(world_->control<QLabel>("INFOBAR")->text().contains("3 add-ons deleted"));
    }

    void find_narrows_the_lists_and_escape_closes_it() {
        QLabel* status = world_->control<QLabel>("INFOBAR");
        const QRect status_place = status->geometry();
        QTest::keyClick(world_->window.get(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* field = world_->window->find_field();
        QVERIFY(field->isVisible());
        QVERIFY(field->hasFocus());
        QVERIFY(!field->accessibleName().isEmpty());
        // Nothing of the window is hidden: the status line keeps the left of its row.
        QVERIFY(status->isVisible());
        QVERIFY(!status->geometry().intersects(field->geometry()));
        QVERIFY(!status->geometry().intersects(world_->window->find_counts()->geometry()));

        QTest::keyClicks(field, "C.P");
        QCOMPARE(list("UA")->model()->rowCount(), 1);
        QCOMPARE(list("A")->model()->rowCount(), 0);
        QVERIFY(world_->window->find_counts()->text().contains("1 of 4"));
        QVERIFY(world_->window->find_counts()->text().contains("0 of 1"));

        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QCOMPARE(field->text(), QString());
        QCOMPARE(list("UA")->model()->rowCount(), 4);
        QCOMPARE(status->geometry(), status_place);
    }

    // View > Sort by Size: the lists take the order at once, and a window made anew on the same
    // program folder (the next start) shows it again; nothing but the view file is written.
    void a_sort_order_is_kept_for_the_next_start() {
        world_->program.write("active/big.pak", QByteArray(5000, 'x'));
        world_->workspace.list(Side::Active).refresh();
        const QByteArray kvset = test::TempFolder::read_file(world_->program.file("KVSET.KVD"));
        auto* by_size = world_->window->findChild<QAction*>("SORTSIZE");
        QVERIFY(by_size);
        QVERIFY(world_->window->findChild<QAction*>("SORTNAME")->isChecked());
        by_size->trigger();
        QCOMPARE(world_->workspace.list(Side::Active).names(), (QStringList{"big.pak", "m1.pak"}));
        QVERIFY(QFile::exists(world_->program.file("KitvaneVIEW.ini")));
        QCOMPARE(test::TempFolder::read_file(world_->program.file("KVSET.KVD")), kvset);

        world_->workspace.set_sort(SortOrder::Name);
        MainWindow again(world_->settings, world_->workspace, world_->dialogs, world_->starter, world_->registry);
        QCOMPARE(world_->workspace.sort(), SortOrder::Size);
        QVERIFY(again.findChild<QAction*>("SORTSIZE")->isChecked());
    }
};

}  // namespace
}  // namespace kitvane

QTEST_MAIN(kitvane::MainWindowManyTest)
#include "main_window_many_test.moc"
