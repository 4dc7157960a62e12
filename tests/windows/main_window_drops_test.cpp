// Drops on the main window's two lists: files from a file manager install into the list's
// folder, folders and other things are refused, and a name dragged from one list to the other
// moves as the Activate and Unactivate buttons move it.
#include "windows/main_window_world.h"
#include "windows/widgets/file_list_view.h"

#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using kitvane::FileListView;
using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;
using kitvane::test::TempFolder;
using kitvane::test::drop_on;

// Drives drops on the two list views and checks what they did to the folders on disk, to the
// lists' names and to the dialogs shown. A test starts with set_up_folders, which fills the
// folders and shows the window, then hands drag data to a view through drop_on, lets the event
// loop run with settle, and compares. Dialogs are answered from expectations queued beforehand, so
// an expectation has to stand before the drop that opens the dialog. The world is built anew
// around each test, and cleanup fails a test whose dialogs did not match.
class MainWindowDropsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world_;
    // Filled by set_up_folders and empty until then. The paths carry no trailing slash, so the
    // tests put one in front of a file name themselves.
    QString active_, disabled_, downloads_;

    // A file's content is its own name, so a test can tell after a move that the right file
    // arrived and arrived whole.
    void set_up_folders(const QStringList& active_files, const QStringList& disabled_files) {
        MainWindowWorld& w = *world_;
        active_ = w.program.make_folder(QStringLiteral("active"));
        disabled_ = w.program.make_folder(QStringLiteral("off"));
        downloads_ = w.program.make_folder(QStringLiteral("Downloads"));
        for (const QString& name : active_files)
            TempFolder::write_file(active_ + QLatin1Char('/') + name, name.toUtf8());
        for (const QString& name : disabled_files)
            TempFolder::write_file(disabled_ + QLatin1Char('/') + name, name.toUtf8());
        // The settings are filled in first and apply_options hands them to the window afterwards;
        // the other way round the window would be shown without these folders.
        w.settings.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        w.settings.set(SettingsField::Type1Folder, active_);
        w.settings.set(SettingsField::DisabledPath, disabled_);
        // Unlike the three paths above, the info folder is given with a slash at its end.
        w.window->info_folder_field()->setText(w.program.make_folder(QStringLiteral("info")) + QLatin1Char('/'));
        w.window->apply_options();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    }
    FileListView* view(const QString& name) const { return world_->control<FileListView>(qPrintable(name)); }

    // What a drag of `name` from the list carries.
    static std::unique_ptr<QMimeData> dragged_from(FileListView* list, const QString& name) {
        // The row in the name list serves as the row in the model too, which holds as long as both
        // keep the same order.
        const int row = list->list().row_of(name);
        // The model itself makes the drag data, so the test drops what a real drag would carry.
        // The caller owns the object mimeData returns, hence the unique_ptr.
        return std::unique_ptr<QMimeData>(list->model()->mimeData({list->model()->index(row, 0)}));
    }
    // Handles the events already waiting, so that work a drop leaves to the event loop is done
    // before the checks look.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    // When the check fails it returns before the reset, and the next init replaces the old world
    // instead.
    void cleanup() {
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void dropped_files_install_and_a_folder_is_refused_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("on the active list") << "A";
        QTest::newRow("on the disabled list") << "UA";
    }
    void dropped_files_install_and_a_folder_is_refused() {
        QFETCH(QString, list);
        set_up_folders({QStringLiteral("a.pak")}, {QStringLiteral("d.pak")});
        MainWindowWorld& w = *world_;
        const QString one = downloads_ + QStringLiteral("/one.pak");
        const QString two = downloads_ + QStringLiteral("/Two, final.pk3");
        const QString folder = w.program.make_folder(QStringLiteral("Downloads/unpacked"));
        TempFolder::write_file(one, "1");
        TempFolder::write_file(two, "2");
        QMimeData data;
        // The folder stands between the two files: refusing it must not keep the file after it
        // from being installed.
        data.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(two)});
        w.dialogs.expect_error();

        // The drop counts as taken although one of its three items is refused.
        QVERIFY(drop_on(view(list), data));
        settle();

        const bool active = list == QLatin1String("A");
        const QString into = active ? active_ : disabled_;
        QCOMPARE(TempFolder::read_file(into + QStringLiteral("/one.pak")), QByteArray("1"));
        QCOMPARE(TempFolder::read_file(into + QStringLiteral("/Two, final.pk3")), QByteArray("2"));
        // Installing moves the file: the downloaded one is gone from where it was, while the
        // refused folder stays.
        QVERIFY(!QFileInfo::exists(one));
        QVERIFY(!QFileInfo::exists(two));
        QVERIFY(QFileInfo(folder).isDir());
        const QString error = w.dialogs.shown.constLast().text;
        QVERIFY2(error.contains(folder) && !error.contains(one) && !error.contains(two), qPrintable(error));
        // The order is not that of the character codes, where the capital T of "Two" would come
        // before the small letters of the other names.
        const QStringList with_both = active ? QStringList{QStringLiteral("a.pak"), QStringLiteral("one.pak"),
                                                           QStringLiteral("Two, final.pk3")}
                                             : QStringList{QStringLiteral("d.pak"), QStringLiteral("one.pak"),
                                                           QStringLiteral("Two, final.pk3")};
        QCOMPARE((active ? w.window->active_list() : w.window->disabled_list()).names(), with_both);
        QCOMPARE(view(list)->model()->rowCount(), 3);
        // The list that was not dropped on still has the one name it started with.
        QCOMPARE((active ? w.window->disabled_list() : w.window->active_list()).names().size(), 1);
    }

    void a_failed_file_is_named_and_the_others_still_install() {
        set_up_folders({}, {});
        MainWindowWorld& w = *world_;
        // This file is never written, so its address is a local one that leads to nothing.
        const QString gone = downloads_ + QStringLiteral("/gone.pak");
        const QString kept = downloads_ + QStringLiteral("/kept.pak");
        TempFolder::write_file(kept, "k");
        QMimeData data;
        // Two different failures come before the good file: a path that does not exist and an
        // address that is not a local file. The good one, last, must still be reached.
        data.setUrls({QUrl::fromLocalFile(gone), QUrl(QStringLiteral("https://example.org/map.pak")),
                      QUrl::fromLocalFile(kept)});
        // One expected error for two failures: both are named in the same box.
        w.dialogs.expect_error();
        QVERIFY(drop_on(view(QStringLiteral("A")), data));
        settle();
        QCOMPARE(w.window->active_list().names(), QStringList{QStringLiteral("kept.pak")});
        const QString error = w.dialogs.shown.constLast().text;
        QVERIFY2(error.contains(gone) && error.contains(QStringLiteral("https://example.org/map.pak")), qPrintable(error));
    }

    void a_drop_of_anything_else_is_not_taken() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        // The text is the name of a real add-on, yet plain text is not the data a list makes for a
        // drag, so the drop is refused.
        QMimeData text;
        text.setText(QStringLiteral("a.pak"));
        QVERIFY(!drop_on(view(QStringLiteral("UA")), text));
        // A name dropped back on its own list.
        QVERIFY(!drop_on(view(QStringLiteral("A")), *dragged_from(view(QStringLiteral("A")), QStringLiteral("a.pak"))));
        settle();
        QCOMPARE(world_->window->active_list().names(), QStringList{QStringLiteral("a.pak")});
    }

    void a_name_dragged_to_the_other_list_moves_like_the_buttons_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("disabled to active activates") << "UA" << "A";
        QTest::newRow("active to disabled unactivates") << "A" << "UA";
    }
    void a_name_dragged_to_the_other_list_moves_like_the_buttons() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // m.pak lies in both folders and is selected in the source list. If the drop moved the
        // selection instead of the dragged name, the checks on z.pak or a.pak below would fail.
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("m.pak")}, {QStringLiteral("m.pak"), QStringLiteral("z.pak")});
        MainWindowWorld& w = *world_;
        // Another name is selected in the list dragged from: the drag moves the name dragged.
        w.click_addon(qPrintable(from), QStringLiteral("m.pak"));
        // The dragged name is missing from the target folder, so no file is in its way. From "UA",
        // z.pak leaves the disabled folder and joins a.pak and m.pak in the active one.
        const QString name = from == QLatin1String("UA") ? QStringLiteral("z.pak") : QStringLiteral("a.pak");

        QVERIFY(drop_on(view(to), *dragged_from(view(from), name)));
        settle();

        const QString source_folder = from == QLatin1String("UA") ? disabled_ : active_;
        const QString target_folder = from == QLatin1String("UA") ? active_ : disabled_;
        QVERIFY(!QFileInfo::exists(source_folder + QLatin1Char('/') + name));
        QCOMPARE(TempFolder::read_file(target_folder + QLatin1Char('/') + name), name.toUtf8());
        // Both lists are compared with a fresh reading of their folders, which catches a list that
        // was not refreshed after the move.
        QCOMPARE(w.window->active_list().names(), kitvane::list_addon_files(active_));
        QCOMPARE(w.window->disabled_list().names(), kitvane::list_addon_files(disabled_));
        QVERIFY(view(to)->list().row_of(name) >= 0);
    }
};

QTEST_MAIN(MainWindowDropsTest)
#include "main_window_drops_test.moc"
