// The deleted add-ons list through the main window: Yes in the delete box puts the add-on on it,
// No does not; a later install by drop or an activate of a name on it asks first, and No there
// changes nothing; Remove All Files removes it.
#include "windows/main_window_world.h"
#include "windows/widgets/file_list_view.h"

#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QtTest>

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;
using kitvane::test::TempFolder;

namespace {

// Works the main window by clicks, drops and an action, then checks what became of the files on
// disk, the panes and the bytes of the deleted list file. init() gives each row a fresh
// MainWindowWorld, and set_up_folders(), where a test uses it, fills the two folders and shows the
// window. Answers are queued with expect_yes_no() or expect_inform() before the step that opens
// the box, and cleanup() then checks that the dialogs were all answered. kToday is the deletion
// date expected both in the question and in the stored line.
const QDate kToday(2024, 3, 9);

// The date follows the system locale's short format, so the expected text differs between
// machines; the list file holds the fixed form #2024-03-09# instead.
QString question() {
    return QStringLiteral("You have already tried this addon (deleted %1). Go on?")
        .arg(QLocale::system().toString(kToday, QLocale::ShortFormat));
}

}  // namespace

class DeletedListTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world_;
    // Both paths are kept without a closing slash; the tests add one before a file name.
    QString active_, disabled_;

    void set_up_folders(const QStringList& active_files, const QStringList& disabled_files) {
        MainWindowWorld& w = *world_;
        active_ = w.program.make_folder(QStringLiteral("active"));
        disabled_ = w.program.make_folder(QStringLiteral("off"));
        for (const QString& name : active_files)
            TempFolder::write_file(active_ + QLatin1Char('/') + name, name.toUtf8());
        for (const QString& name : disabled_files)
            TempFolder::write_file(disabled_ + QLatin1Char('/') + name, name.toUtf8());
        w.settings.set(SettingsField::Type1Folder, active_);
        w.settings.set(SettingsField::DisabledPath, disabled_);
        w.window->info_folder_field()->setText(w.program.make_folder(QStringLiteral("info")) + QLatin1Char('/'));
        w.window->apply_options();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    }
    QByteArray deleted_list() const { return TempFolder::read_file(world_->files.deleted_list_file()); }
    bool has_deleted_list() const { return QFileInfo::exists(world_->files.deleted_list_file()); }

private Q_SLOTS:
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    // Runs after each row, failed ones too; the dialogs are checked before the world that holds
    // them is destroyed.
    void cleanup() {
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void yes_in_the_delete_box_puts_the_addon_on_the_list_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("yes");
        QTest::newRow("unactivated, yes") << "DELUNACTIVATEDADDON" << "UA" << true;
        QTest::newRow("unactivated, no") << "DELUNACTIVATEDADDON" << "UA" << false;
        QTest::newRow("activated, yes") << "DELACTIATEDADDON" << "A" << true;
        QTest::newRow("activated, no") << "DELACTIATEDADDON" << "A" << false;
    }
    void yes_in_the_delete_box_puts_the_addon_on_the_list() {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(bool, yes);
        set_up_folders({QStringLiteral("old map.pak"), QStringLiteral("b.pak")}, {QStringLiteral("old map.pak")});
        MainWindowWorld& w = *world_;
        // An entry already there shows that Yes adds to the list and leaves the earlier line
        // alone, and gives No something to leave unchanged.
        QVERIFY(w.workspace.deleted_addons().add(QStringLiteral("earlier.pak")));
        const QByteArray before = deleted_list();
        w.click_addon(qPrintable(list), QStringLiteral("old map.pak"));
        // Queued before the click, because the box opens and is answered while mouseClick() is
        // still running.
        w.dialogs.expect_yes_no(yes);
        QTest::mouseClick(w.window->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(w.dialogs.shown.constLast().title, QStringLiteral("Add TO Deleted Addons list?"));
        // The file goes whichever answer is given: the box only decides whether its name is
        // remembered.
        QVERIFY(!QFileInfo::exists((list == QLatin1String("A") ? active_ : disabled_) + QStringLiteral("/old map.pak")));
        // Yes appends one line to the earlier bytes: the name in quotes, a comma, the date between
        // # signs and a CR LF; No leaves them identical.
        QCOMPARE(deleted_list(), yes ? before + "\"old map.pak\",#2024-03-09#\r\n" : before);
    }

    void activating_a_name_on_the_list_asks_first_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes activates and takes it off the list") << true;
        QTest::newRow("no changes nothing") << false;
    }
    void activating_a_name_on_the_list_asks_first() {
        QFETCH(bool, yes);
        set_up_folders({}, {QStringLiteral("x.pak")});
        MainWindowWorld& w = *world_;
        QVERIFY(w.workspace.deleted_addons().add(QStringLiteral("x.pak")));
        const QByteArray before = deleted_list();
        w.click_addon("UA", QStringLiteral("x.pak"));
        w.dialogs.expect_yes_no(yes);
        QTest::mouseClick(w.control<QPushButton>("ActivateAddon"), Qt::LeftButton);

        QCOMPARE(w.dialogs.shown.constLast().title, QStringLiteral("Kitvane"));
        QCOMPARE(w.dialogs.shown.constLast().text, question());
        QCOMPARE(QFileInfo::exists(active_ + QStringLiteral("/x.pak")), yes);
        // Together with the line above: the file is in exactly one of the two folders, moved on
        // Yes and untouched on No.
        QCOMPARE(QFileInfo::exists(disabled_ + QStringLiteral("/x.pak")), !yes);
        QCOMPARE(w.window->active_list().names().size(), yes ? 1 : 0);
        QCOMPARE(w.workspace.selected_name(kitvane::Side::Disabled), yes ? QString() : QStringLiteral("x.pak"));
        // x.pak was the only entry, so taking it off leaves no bytes at all; after No the list is
        // as it was.
        QCOMPARE(deleted_list(), yes ? QByteArray() : before);
    }

    // No answer is queued here, so a question would be left for cleanup() to report.
    void unactivating_asks_nothing() {
        set_up_folders({QStringLiteral("x.pak")}, {});
        MainWindowWorld& w = *world_;
        QVERIFY(w.workspace.deleted_addons().add(QStringLiteral("x.pak")));
        w.click_addon("A", QStringLiteral("x.pak"));
        QTest::mouseClick(w.control<QPushButton>("Unactivateaddon"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(disabled_ + QStringLiteral("/x.pak")));
    }

    void a_dropped_file_on_the_list_asks_first_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes installs") << true;
        QTest::newRow("no leaves it where it was") << false;
    }
    void a_dropped_file_on_the_list_asks_first() {
        QFETCH(bool, yes);
        set_up_folders({}, {});
        MainWindowWorld& w = *world_;
        QVERIFY(w.workspace.deleted_addons().add(QStringLiteral("x.pak")));
        const QByteArray before = deleted_list();
        const QString source = w.program.make_folder(QStringLiteral("Downloads")) + QStringLiteral("/x.pak");
        TempFolder::write_file(source, "x");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(source)});
        w.dialogs.expect_yes_no(yes);
        // The drop has to be taken on both rows; the answer decides only whether the file is
        // installed.
        QVERIFY(kitvane::test::drop_on(w.control<kitvane::FileListView>("A"), data));
        QCoreApplication::processEvents();

        QCOMPARE(w.dialogs.shown.constLast().text, question());
        // Installing moves the file and does not copy it: on Yes it has left Downloads.
        QCOMPARE(QFileInfo::exists(source), !yes);
        QCOMPARE(w.window->active_list().names(), yes ? QStringList{QStringLiteral("x.pak")} : QStringList());
        QCOMPARE(deleted_list(), yes ? QByteArray() : before);
    }

    void remove_all_files_removes_the_list_too() {
        MainWindowWorld& w = *world_;
        w.window->info_folder_field()->setText(QStringLiteral("/info/"));
        QVERIFY(w.files.write_first_run_record());
        QVERIFY(w.workspace.deleted_addons().add(QStringLiteral("x.pak")));
        w.dialogs.expect_inform();
        w.window->findChild<QAction*>(QStringLiteral("RAF"))->trigger();
        // The file itself must be gone, which an emptied list would not satisfy.
        QVERIFY(!has_deleted_list());
        QVERIFY(!w.program.exists(QStringLiteral("KVSET.KVD")));
    }
};

QTEST_MAIN(DeletedListTest)
#include "deleted_list_test.moc"
