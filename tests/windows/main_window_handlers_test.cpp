// The main window's handlers driven through its real controls: type buttons, the info pane with
// the notes box and the rating bar, the delete buttons, the info folder field and Remove All Files.
#include "support/permission_checks.h"
#include "windows/main_window_world.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/waits.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;
using kitvane::test::TempFolder;

// Works the window's controls by mouse, keyboard and object name, then compares what they show,
// which files are on disk and which dialogs came up. Info records are read and saved away from the
// window's event loop, so a test that looks at the files or changes them behind the window's back
// first waits for reads and flushes saves. Answers to dialogs are queued before the action that
// opens them, and cleanup fails a test whose dialogs did not match. The world is built anew around
// each test, so no folder, setting or record carries over.
class MainWindowHandlersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world_;

    // The folders set up and the window shown.
    void set_up_folders(const QStringList& active_files, const QStringList& disabled_files) {
        world_->set_up_folders(active_files, disabled_files);
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
    }
    // The path ends in a slash; the tests append a file name to it directly.
    QString info_folder() const { return world_->info_folder(); }
    QByteArray info_file(const QString& addon) const { return world_->info_file(addon); }
    // Waits for the read first and flushes second. Showing an add-on that has no record writes a
    // default one once the read has come back, so a flush made too early could miss that save and
    // the list of files would come out short.
    QStringList info_files() const {
        if (!kitvane::test::read_shown(world_->workspace.info_pane()))
            QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);
        world_->workspace.info_pane().flush();
        return QDir(info_folder()).entryList(QDir::Files, QDir::Name);
    }

private Q_SLOTS:
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    // A failed check returns before the reset; the next init then replaces the old world.
    void cleanup() {
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void show_type_keeps_lists_on_a_missing_folder_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing folder") << QStringLiteral("nowhere");
        QTest::newRow("empty folder text") << QString();
        // This path exists, since set_up_folders writes a.pak into the active folder, but it is a
        // file, so an existence check alone would not be enough.
        QTest::newRow("a file, not a folder") << QStringLiteral("active/a.pak");
    }
    void show_type_keeps_lists_on_a_missing_folder() {
        QFETCH(QString, folder);
        set_up_folders({QStringLiteral("a.pak")}, {QStringLiteral("b.pak")});
        MainWindowWorld& w = *world_;
        w.settings.set(SettingsField::Type3Name, QStringLiteral("Sounds & more"));
        // An empty text is kept empty: joined to the program folder it would become a real path
        // and the row would test something else.
        w.settings.set(SettingsField::Type3Folder, folder.isEmpty() ? QString() : w.program.file(folder));
        w.window->apply_options();

        QTest::mouseClick(w.control<QPushButton>("SHOWOPT3"), Qt::LeftButton);

        // The lists stay on the folders they had, while the title and the captions below still
        // change to the type clicked.
        QCOMPARE(w.window->active_list().folder(), w.program.file(QStringLiteral("active")));
        QCOMPARE(w.control<QAbstractItemView>("A")->model()->rowCount(), 1);
        QCOMPARE(w.window->disabled_list().folder(), w.program.file(QStringLiteral("off")));
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Kitvane - Sounds & more"));
        // A single ampersand in the text of an action or a button marks a shortcut letter, so it
        // is doubled there to show as one. The window title has no such rule and takes the name as
        // it is.
        QCOMPARE(w.window->findChild<QAction*>(QStringLiteral("INSTALLADDON"))->text(),
                 QStringLiteral("Install Addon - Sounds && more"));
        QCOMPARE(w.control<QPushButton>("SHOWOPT3")->text(), QStringLiteral("Sounds && more"));
    }

    void type_button_shows_its_folder() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        const QString models = w.program.make_folder(QStringLiteral("models"));
        w.program.write(QStringLiteral("models/m1.mdl"), "m");
        w.program.write(QStringLiteral("models/m2.mdl"), "m");
        w.settings.set(SettingsField::Type2Name, QStringLiteral("Models"));
        // No apply_options follows: the button has to take the folder from the settings at the
        // moment it is clicked.
        w.settings.set(SettingsField::Type2Folder, models);
        QTest::mouseClick(w.control<QPushButton>("ShowOPT2"), Qt::LeftButton);
        QCOMPARE(w.window->active_list().names(), (QStringList{QStringLiteral("m1.mdl"), QStringLiteral("m2.mdl")}));
        QCOMPARE(w.control<QAbstractItemView>("A")->model()->rowCount(), 2);
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Kitvane - Models"));
    }

    void clicking_an_addon_shows_and_saves_its_info() {
        set_up_folders({QStringLiteral("a.pak")}, {QStringLiteral("b.pak")});
        MainWindowWorld& w = *world_;
        auto* notes = w.control<QPlainTextEdit>("AINF");
        auto* rating = w.control<QScrollBar>("HScroll1");

        w.click_addon("A", QStringLiteral("a.pak"));
        QCOMPARE(w.control<QGroupBox>("Frame1")->title(), QStringLiteral(" Addon Info - a.pak"));
        // The add-on has no record yet, so it gets the notes "NO INFO" and the rating 50, and
        // these are written to disk at once, before anything is typed.
        QCOMPARE(notes->toPlainText(), QStringLiteral("NO INFO"));
        QCOMPARE(rating->value(), 50);
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFO\"\r\n"));

        // Typing saves at every keystroke; line breaks are stored as CR LF.
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, QStringLiteral("!"));
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFO!\"\r\n"));
        QTest::keyClick(notes, Qt::Key_Return);
        // The comma in the notes is there on purpose: it also separates the rating from the notes
        // in the record, and only the quotes keep the two apart when the record is read back.
        QTest::keyClicks(notes, QStringLiteral("x, y"));
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFO!\r\nx, y\"\r\n"));

        // Arrow and page changes of the rating save and name the rating.
        rating->setFocus();
        // One step of the bar: 50 becomes 51, and the whole record is written again with the notes
        // unchanged.
        QTest::keyClick(rating, Qt::Key_Right);
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("51,\"NO INFO!\r\nx, y\"\r\n"));
        QCOMPARE(w.control<QGroupBox>("RAT")->title(), QStringLiteral("Rating : 51%"));

        // Another add-on, then back: the notes come back whole.
        w.click_addon("UA", QStringLiteral("b.pak"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("NO INFO"));
        QCOMPARE(rating->value(), 50);
        w.click_addon("A", QStringLiteral("a.pak"));
        // The CR LF of the file comes back as the single line feed the notes box uses, so loading
        // and saving again does not add line breaks.
        QCOMPARE(notes->toPlainText(), QStringLiteral("NO INFO!\nx, y"));
        QCOMPARE(rating->value(), 51);
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("51,\"NO INFO!\r\nx, y\"\r\n"));
    }

    void rating_drag_saves_only_when_released() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        w.click_addon("A", QStringLiteral("a.pak"));
        auto* rating = w.control<QScrollBar>("HScroll1");

        // A slider that is down stands for a drag in progress. The position goes to 80, but the
        // pane keeps 50 and the file is untouched until the slider is let go.
        rating->setSliderDown(true);
        rating->setSliderPosition(80);
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFO\"\r\n"));
        QCOMPARE(w.window->info_pane().rating(), 50);
        rating->setSliderDown(false);
        QCOMPARE(w.window->info_pane().rating(), 80);
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("80,\"NO INFO\"\r\n"));
    }

    void clicking_the_shown_addon_again_writes_nothing() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        w.click_addon("A", QStringLiteral("a.pak"));
        // Without this a save still in the queue could land on top of the odd form below and the
        // test would fail for the wrong reason.
        w.workspace.info_pane().flush();  // the click's own saves are done
        // The same values written differently: any save would rewrite them in the program's form.
        const QByteArray odd_form("50 ,\"NO INFO\"   \r\n");
        TempFolder::write_file(info_folder() + QStringLiteral("a.pak.ADF"), odd_form);
        w.click_addon("A", QStringLiteral("a.pak"));
        // The list has a single row, so the key leaves the current row where it is.
        QTest::keyClick(w.control<QAbstractItemView>("A"), Qt::Key_Up);  // nowhere to go: no change
        // Compared byte for byte: the blanks before the comma and after the quote survive only if
        // nothing was saved.
        QCOMPARE(info_file(QStringLiteral("a.pak")), odd_form);
    }

    // A save held up on the disk never holds the window: a click on another add-on returns, the
    // window goes on answering and shows that add-on's notes when they are read, and a click
    // back shows the notes still waiting to be saved.
    void a_click_while_a_save_is_held_up_leaves_the_window_answering() {
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak")}, {});
        MainWindowWorld& w = *world_;
        // b.pak gets a record of its own, so that its notes and its rating 70 cannot be mistaken
        // for the defaults.
        w.program.write(QStringLiteral("info/b.pak.ADF"), "70,\"b notes\"\r\n");
        auto* notes = w.control<QPlainTextEdit>("AINF");
        auto* rating = w.control<QScrollBar>("HScroll1");
        w.click_addon("A", QStringLiteral("a.pak"));
        // The default record of a.pak goes through before the hold begins, so the save held up
        // later is the one from typing.
        w.workspace.info_pane().flush();
        w.saves.hold();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, QStringLiteral(" typed"));
        // The click must come while a save is really stuck; without this wait it could come before
        // the save has begun.
        QVERIFY(w.saves.wait_for_a_held_save());

        // The notes are not expected right after this click, so they are waited for below. The
        // title is: it changes before the read is back.
        w.click_addon("A", QStringLiteral("b.pak"), false);
        QCOMPARE(w.control<QGroupBox>("Frame1")->title(), QStringLiteral(" Addon Info - b.pak"));
        // The read comes back through the window's own event loop while the save is held.
        QTRY_COMPARE(notes->toPlainText(), QStringLiteral("b notes"));
        QCOMPARE(rating->value(), 70);
        QVERIFY(!notes->isReadOnly());
        QVERIFY(rating->isEnabled());
        // Still one: neither the six keys typed nor the showing of b.pak has added to it.
        QCOMPARE(w.saves.waiting(), 1);

        w.click_addon("A", QStringLiteral("a.pak"), false);
        // The file still says "NO INFO" at this point, so the text with " typed" can only come
        // from the save that is waiting, not from the disk.
        QTRY_COMPARE(notes->toPlainText(), QStringLiteral("NO INFO typed"));
        QCOMPARE(w.saves.waiting(), 1);
        // Had the hold ended early, the steps above would have run without a stuck save and proved
        // nothing.
        QVERIFY(!w.saves.went_through_by_itself());
        w.saves.let_through();
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFO typed\"\r\n"));
        QCOMPARE(info_file(QStringLiteral("b.pak")), QByteArray("70,\"b notes\"\r\n"));
    }

    // A read that takes long (a network folder that is slow to answer): the pane names the
    // add-on at once, takes no input until its notes are there, and after a moment the status
    // line says they are being read.
    void a_slow_read_shows_the_addon_as_loading() {
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak")}, {});
        MainWindowWorld& w = *world_;
        w.program.write(QStringLiteral("info/b.pak.ADF"), "70,\"b notes\"\r\n");
        auto* notes = w.control<QPlainTextEdit>("AINF");
        auto* rating = w.control<QScrollBar>("HScroll1");
        auto* status = w.control<QLabel>("INFOBAR");
        w.click_addon("A", QStringLiteral("a.pak"));
        // Kept for the end of the test, where the loading message has to give way to the text it
        // replaced.
        const QString status_before = status->text();
        // Shared, because the read may still be using it when a failed check ends the test early,
        // and atomic, because the reading thread looks at it while the test sets it.
        auto gate = std::make_shared<std::atomic<bool>>(false);
        // Set after a.pak has been shown, so the first read it holds up is that of b.pak.
        w.workspace.info_pane().set_before_read([gate](const QString&) {
            // Looks every 5 ms and gives up after 20000 ms, about 4000 rounds, so a test that
            // fails before opening the gate does not leave the reading thread waiting for good.
            for (int waited = 0; !*gate && waited < 20000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });

        w.click_addon("A", QStringLiteral("b.pak"), false);
        QCOMPARE(w.control<QGroupBox>("Frame1")->title(), QStringLiteral(" Addon Info - b.pak"));
        QVERIFY(notes->isReadOnly());
        const int rating_before = rating->value();
        // The key would move the bar one step; a rating changed now would belong to notes that are
        // not there yet, so the bar returns to its old value.
        QTest::keyClick(rating, Qt::Key_Right);  // put back
        QCOMPARE(rating->value(), rating_before);
        // The message comes with a delay, so it is waited for. QTRY_COMPARE gives up after five
        // seconds by default, well before the gate would open by itself.
        QTRY_COMPARE(status->text(), QStringLiteral(" Reading the notes of b.pak\u2026"));
        QVERIFY(notes->isReadOnly());

        *gate = true;
        QTRY_COMPARE(notes->toPlainText(), QStringLiteral("b notes"));
        QVERIFY(!notes->isReadOnly());
        QVERIFY(rating->isEnabled());
        QCOMPARE(rating->value(), 70);
        // Once the notes are there the message goes and the earlier text returns.
        QCOMPARE(status->text(), status_before);
    }

    void arrow_keys_in_a_list_show_the_next_addon() {
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak")}, {});
        MainWindowWorld& w = *world_;
        w.click_addon("A", QStringLiteral("a.pak"));
        // Moves from the first row to the second, and the pane follows the current row just as it
        // follows a click.
        QTest::keyClick(w.control<QAbstractItemView>("A"), Qt::Key_Down);
        QCOMPARE(w.workspace.selected_name(kitvane::Side::Active), QStringLiteral("b.pak"));
        QCOMPARE(w.control<QGroupBox>("Frame1")->title(), QStringLiteral(" Addon Info - b.pak"));
        // Both records exist although nothing was typed: showing an add-on without a record writes
        // its default one.
        QCOMPARE(info_files(), (QStringList{QStringLiteral("a.pak.ADF"), QStringLiteral("b.pak.ADF")}));
    }

    void typing_before_any_addon_is_shown_writes_nothing() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        // The notes and the rating take no input: nothing would keep it.
        auto* notes = w.control<QPlainTextEdit>("AINF");
        QVERIFY(notes->isReadOnly());
        QVERIFY(!w.control<QScrollBar>("HScroll1")->isEnabled());
        const QString before = notes->toPlainText();
        QTest::keyClicks(notes, QStringLiteral("notes"));
        // Disabling the bar stops the mouse and the keyboard but not setValue, so this reaches the
        // handler, which must ignore it while no add-on is shown.
        w.control<QScrollBar>("HScroll1")->setValue(70);
        QCOMPARE(info_files(), QStringList());
        QCOMPARE(notes->toPlainText(), before);
        // Once an add-on is shown they do.
        w.click_addon("A", QStringLiteral("a.pak"));
        QVERIFY(!notes->isReadOnly());
        QVERIFY(w.control<QScrollBar>("HScroll1")->isEnabled());
    }

    void delete_buttons_delete_the_selected_addon_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("answer");
        QTest::newRow("activated, answered yes") << "DELACTIATEDADDON" << "A" << true;
        QTest::newRow("activated, answered no") << "DELACTIATEDADDON" << "A" << false;
        QTest::newRow("unactivated, answered no") << "DELUNACTIVATEDADDON" << "UA" << false;
    }
    void delete_buttons_delete_the_selected_addon() {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(bool, answer);
        // a.pak is in both folders, so the checks can tell that the file went from the list the
        // button belongs to and not from the other.
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("c.pak")}, {QStringLiteral("a.pak")});
        MainWindowWorld& w = *world_;
        w.click_addon(qPrintable(list), QStringLiteral("a.pak"));
        // The answer decides about the list of deleted add-ons, not about the deletion: the file
        // is gone after a no as well, and the checks below do not look at the answer.
        w.dialogs.expect_yes_no(answer);
        QTest::mouseClick(w.window->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(w.dialogs.shown.constLast().title, QStringLiteral("Add TO Deleted Addons list?"));
        QCOMPARE(w.dialogs.shown.constLast().text,
                 QStringLiteral("Do you wish to add this addon to your 'deleted addons' list. If you disliked this addon "
                                "you may find this feature useful because if you ever try to enable this addon again, "
                                "Kitvane will warn you you have already tried this addon."));
        const bool active = list == QLatin1String("A");
        QCOMPARE(w.program.exists(QStringLiteral("active/a.pak")), !active);
        QCOMPARE(w.program.exists(QStringLiteral("off/a.pak")), active);
        // From the active list a.pak goes and c.pak remains; from the disabled list the active one
        // keeps both names.
        const QStringList expected_active =
            active ? QStringList{QStringLiteral("c.pak")} : QStringList{QStringLiteral("a.pak"), QStringLiteral("c.pak")};
        QCOMPARE(w.window->active_list().names(), expected_active);
        QCOMPARE(w.control<QAbstractItemView>("A")->model()->rowCount(), expected_active.size());
        QCOMPARE(w.window->disabled_list().names().size(), active ? 1 : 0);
    }

    void delete_activated_without_a_selection_reports_it() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        // The question comes before the selection is looked at, so even without a selection it has
        // to be answered first and the error follows.
        w.dialogs.expect_yes_no(true);
        w.dialogs.expect_error();
        QTest::mouseClick(w.control<QPushButton>("DELACTIATEDADDON"), Qt::LeftButton);
        QVERIFY(w.program.exists(QStringLiteral("active/a.pak")));
        QCOMPARE(w.dialogs.shown.constLast().text, QStringLiteral("No add-on is selected in the list of active add-ons."));
    }

    // A name too long for the trash's information file: the window asks before deleting for good.
    void a_delete_the_trash_refuses_asks_first_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("answer");
        QTest::newRow("unactivated, yes deletes for good") << "DELUNACTIVATEDADDON" << "off" << true;
        QTest::newRow("unactivated, no keeps it") << "DELUNACTIVATEDADDON" << "off" << false;
        QTest::newRow("activated, yes deletes for good") << "DELACTIATEDADDON" << "active" << true;
        QTest::newRow("activated, no keeps it") << "DELACTIATEDADDON" << "active" << false;
    }
    void a_delete_the_trash_refuses_asks_first() {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(bool, answer);
        TempFolder home;
        // Points the trash into a temporary folder, away from that of the user running the tests.
        // It is declared after that folder, so the variable is put back before the folder is
        // removed.
        const kitvane::test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home.make_folder("share")));
        // 242 letters and ".pak" make 246 characters, which a file system with the usual limit of
        // 255 accepts. The trash adds ".trashinfo" to the name of its information file, 10 more,
        // and 256 is one too many.
        const QString name = QString(246 - 4, QLatin1Char('m')) + QStringLiteral(".pak");
        const QStringList files{name, QStringLiteral("other.pak")};
        set_up_folders(list == QLatin1String("active") ? files : QStringList(),
                       list == QLatin1String("off") ? files : QStringList());
        MainWindowWorld& w = *world_;
        w.click_addon(list == QLatin1String("active") ? "A" : "UA", name);
        w.dialogs.expect_yes_no(false);   // the warning; its answer changes nothing
        w.dialogs.expect_to_destroy(answer);  // the question, whose Enter says No

        QTest::mouseClick(w.window->findChild<QPushButton*>(button), Qt::LeftButton);

        // Exactly two boxes: the warning and the question, with no error box after either answer.
        QCOMPARE(w.dialogs.shown.size(), 2);
        QCOMPARE(w.dialogs.shown.at(1).title, QStringLiteral("Kitvane"));
        QCOMPARE(w.dialogs.shown.at(1).text,
                 QStringLiteral("The trash cannot take %1: the name is too long. Delete it for good?").arg(name));
        // The list column holds the folder's name here, so it also makes the path. After a yes the
        // file is gone, after a no it is still there.
        QCOMPARE(w.program.exists(list + QLatin1Char('/') + name), !answer);
        QVERIFY(w.program.exists(list + QStringLiteral("/other.pak")));
        const kitvane::AddonList& shown = list == QLatin1String("active") ? w.window->active_list() : w.window->disabled_list();
        QCOMPARE(shown.names().size(), answer ? 1 : 2);
        // Nothing may be left in the trash, whichever the answer: the refused move must not leave
        // a file behind.
        QVERIFY(QDir(home.path() + QStringLiteral("/share/Trash/files")).isEmpty());
    }

    // Before any folder is set (an empty or damaged profile) the lists are empty and the
    // operations say so in the generic error box, touching nothing in the working folder.
    void operations_without_folders_say_so_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<QString>("message");
        const QString disabled = QStringLiteral("No folder is set for the list of disabled add-ons. Choose the folders in Setup.");
        const QString active = QStringLiteral("No folder is set for the list of active add-ons. Choose the folders in Setup.");
        // With both folders unset, the message names the one the add-on would come from: the
        // disabled folder for activating, the active one for unactivating.
        QTest::newRow("activate") << "ActivateAddon" << false << disabled;
        QTest::newRow("unactivate") << "Unactivateaddon" << false << active;
        QTest::newRow("delete unactivated") << "DELUNACTIVATEDADDON" << true << disabled;
        QTest::newRow("delete activated") << "DELACTIATEDADDON" << true << active;
    }
    void operations_without_folders_say_so() {
        QFETCH(QString, button);
        QFETCH(bool, warns);
        QFETCH(QString, message);
        MainWindowWorld& w = *world_;
        // An unset folder taken as a relative path would lead to the working folder, so a file is
        // laid there to show whether an operation touched it.
        w.program.write(QStringLiteral("map.pak"), "in the working folder");
        const kitvane::test::ScopedWorkingFolder cwd(w.program.path());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.control<QAbstractItemView>("A")->model()->rowCount(), 0);
        QCOMPARE(w.control<QAbstractItemView>("UA")->model()->rowCount(), 0);
        // The delete buttons ask their question before they find out that no folder is set, so
        // that answer is queued ahead of the error.
        if (warns)
            w.dialogs.expect_yes_no(true);
        w.dialogs.expect_error();

        QTest::mouseClick(w.window->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(w.dialogs.shown.constLast().text, message);
        QVERIFY(w.program.exists(QStringLiteral("map.pak")));
    }

    // A name that is not valid UTF-8 shows with the replacement character.
    void a_name_that_is_not_utf8_shows_a_replacement_character() {
        MainWindowWorld& w = *world_;
        set_up_folders({}, {QStringLiteral("plain.pak")});
        // The single byte E9 is not valid UTF-8 when a full stop follows it. The name is put
        // together as bytes because a QString cannot carry that byte unchanged.
        kitvane::test::write_bytes_file(QFile::encodeName(w.program.file(QStringLiteral("off"))) + "/caf\xe9.pak", "x");
        // The file was written after the list was filled, so the type is shown again to read the
        // folder anew.
        QTest::mouseClick(w.control<QPushButton>("ShowOPT1"), Qt::LeftButton);
        const QModelIndex first = w.control<QAbstractItemView>("UA")->model()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("caf\uFFFD.pak"));
        w.click_addon("UA", QStringLiteral("caf\uFFFD.pak"));
        QCOMPARE(w.control<QGroupBox>("Frame1")->title(), QStringLiteral(" Addon Info - caf\uFFFD.pak"));
        w.workspace.info_pane().flush();
        // The record is named after the real bytes of the add-on's file name. With the replacement
        // character in its place, two different broken names could end up sharing one record.
        QCOMPARE(kitvane::test::read_bytes_file(QFile::encodeName(info_folder()) + "caf\xe9.pak.ADF"),
                 QByteArray("50,\"NO INFO\"\r\n"));
    }

    void typing_in_the_info_folder_field_rewrites_kvset() {
        MainWindowWorld& w = *world_;
        auto* field = w.window->info_folder_field();
        // Clearing the field counts as a change too and writes an empty pair of quotes.
        field->clear();
        QCOMPARE(w.program.read(QStringLiteral("KVSET.KVD")), QByteArray("\"\"\r\n"));
        QString typed;
        // The file is rewritten whole at each key: after two keys it holds "D:" in quotes, and at
        // the end the full text, with its backslash and comma stored as they are.
        for (const QChar c : QStringLiteral("D:\\x, y")) {
            QTest::keyClick(field, c.toLatin1());
            typed += c;
            QCOMPARE(w.program.read(QStringLiteral("KVSET.KVD")), "\"" + typed.toLatin1() + "\"\r\n");
        }
        QCOMPARE(w.window->info_pane().info_folder(), typed);
    }

    void info_folder_write_failure_shows_the_error_box() {
        MainWindowWorld& w = *world_;
        // With the program's folder gone there is nowhere to write the file, so the next key typed
        // makes the save fail.
        QVERIFY(QDir(w.program.path()).removeRecursively());
        w.dialogs.expect_error();
        QTest::keyClicks(w.window->info_folder_field(), QStringLiteral("x"));
        QCOMPARE(w.window->info_folder_field()->text(), QStringLiteral("C:\\x"));
        QVERIFY(w.dialogs.shown.constLast().text.contains(QStringLiteral("KVSET.KVD")));
    }

    void remove_all_files_reports_and_then_fails() {
        MainWindowWorld& w = *world_;
        w.window->info_folder_field()->setText(QStringLiteral("/info/"));
        // The field above has already written KVSET.KVD; this makes the second file, so the first
        // removal finds both.
        QVERIFY(w.files.write_first_run_record());
        auto* remove = w.window->findChild<QAction*>(QStringLiteral("RAF"));
        w.dialogs.expect_inform();
        remove->trigger();
        QCOMPARE(w.dialogs.shown.constLast().text,
                 QStringLiteral("Removed Files KVSET.KVD and KITVANEUSRD.DAT. You must delete addon info files "
                                "manually in /info/"));
        QVERIFY(!w.program.exists(QStringLiteral("KVSET.KVD")));
        QVERIFY(!w.program.exists(QStringLiteral("KitvaneUSRD.Dat")));
        // Both files are gone by now, so the second run has nothing to remove and ends in the
        // error box.
        w.dialogs.expect_error();
        remove->trigger();
    }

    void launch_starts_the_game_minimized_data() {
        QTest::addColumn<QString>("application_path");
        QTest::addColumn<QString>("program");  // empty: nothing starts, the error box shows
        QTest::addColumn<QString>("error");
        const QString no_path = QStringLiteral("Cannot start the game: no application path is set (Setup).");
        // The application path names one program file, never a program and its arguments.
        QTest::newRow("program file") << "/bin/sh" << "/bin/sh" << QString();
        // The text is looked up whole, blank and argument included, as the error message shows; it
        // is not split at the blank.
        QTest::newRow("program and argument") << "/no/such/game -fast" << "" << "File not found: /no/such/game -fast";
        QTest::newRow("empty path") << "" << "" << no_path;
        // Blanks alone count as no path, with the same message as an empty one.
        QTest::newRow("blanks only") << "   " << "" << no_path;
    }
    void launch_starts_the_game_minimized() {
        QFETCH(QString, application_path);
        QFETCH(QString, program);
        QFETCH(QString, error);
        MainWindowWorld& w = *world_;
        w.settings.set(SettingsField::ApplicationPath, application_path);
        if (program.isEmpty())
            w.dialogs.expect_error();
        w.window->findChild<QAction*>(QStringLiteral("LG"))->trigger();
        // The starter records what it was asked to start, so a failing row can show that it was
        // not called, besides showing the error.
        QCOMPARE(w.starter.started.size(), program.isEmpty() ? 0 : 1);
        if (!program.isEmpty()) {
            QCOMPARE(w.starter.started.constFirst().program, program);
            QVERIFY(w.starter.started.constFirst().style == kitvane::WindowStyle::Minimized);
        } else {
            QCOMPARE(w.dialogs.shown.constLast().text, error);
        }
    }

    // A save that fails shows no box: the status line says so until a save succeeds again.
    void a_failed_save_shows_in_the_status_line_until_a_save_succeeds() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        auto* status = w.control<QLabel>("INFOBAR");
        const QString normal = status->text();
        auto* notes = w.control<QPlainTextEdit>("AINF");
        w.click_addon("A", QStringLiteral("a.pak"));
        // The click's own save of the default record is on the disk before its folder goes.
        w.workspace.info_pane().flush();
        // With the info folder gone, the saves that follow fail.
        QVERIFY(QDir(info_folder()).removeRecursively());

        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, QStringLiteral("ab"));
        // Waits for the saves of both letters, so the failure has reached the status line before
        // it is read.
        w.workspace.info_pane().flush();
        const QString path = info_folder() + QStringLiteral("a.pak.ADF");
        // The message names the folder without the slash that ends the info folder's path.
        QCOMPARE(status->text(), QStringLiteral(" Notes not saved: Cannot write %1: the folder %2 does not exist.")
                                     .arg(path, world_->program.file(QStringLiteral("info"))));

        QVERIFY(QDir().mkpath(info_folder()));
        // A save writes the whole notes, not the last change, so this one also brings the "ab"
        // that failed before: the record reads "NO INFOabc".
        QTest::keyClicks(notes, QStringLiteral("c"));
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"NO INFOabc\"\r\n"));
        QCOMPARE(status->text(), normal);
    }

    // The queued saves are handed over by the event loop too, without anyone waiting for them.
    void the_status_line_follows_without_waiting() {
        set_up_folders({QStringLiteral("a.pak")}, {});
        MainWindowWorld& w = *world_;
        auto* status = w.control<QLabel>("INFOBAR");
        w.click_addon("A", QStringLiteral("a.pak"));
        // The click's own save of the default record is on the disk before its folder goes.
        w.workspace.info_pane().flush();
        QVERIFY(QDir(info_folder()).removeRecursively());
        QTest::keyClicks(w.control<QPlainTextEdit>("AINF"), QStringLiteral("x"));
        // No flush here: the wait just runs the event loop, which has to bring the failure to the
        // status line.
        QTRY_VERIFY(status->text().startsWith(QStringLiteral(" Notes not saved: ")));
    }

    void a_start_up_file_that_cannot_be_read_is_reported_and_kept() {
        MainWindowWorld& w = *world_;
        QVERIFY(w.files.write_last_profile(w.program.file(QStringLiteral("none.KVF"))));
        QVERIFY(w.files.write_info_folder(QStringLiteral("/data/info/")));
        const QString path = w.files.info_folder_file();
        // Write permission alone: the file is there but cannot be opened for reading.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        w.dialogs.expect_error();
        {
            // An account that may read anything, such as root, would open the file in spite of its
            // permissions. Where the checks cannot be made to apply, the test is skipped, since
            // load would find nothing wrong.
            kitvane::test::ScopedPermissionChecks checks;
            if (!checks.active())
                QSKIP(qPrintable(checks.reason()));
            // Just the loading runs inside the block; the file is read back after it, when the
            // checks have ended.
            w.window->load();
        }
        QCOMPARE(w.dialogs.shown.constLast().text,
                 QStringLiteral("These files could not be read and were left as they are; Kitvane starts without "
                                "them:\nCannot read %1: permission denied.").arg(path));
        // The unreadable file keeps its bytes: starting with an empty folder text must not write
        // that empty text over it.
        QCOMPARE(TempFolder::read_file(path), QByteArray("\"/data/info/\"\r\n"));
        QCOMPARE(w.window->info_folder_field()->text(), QString());
        QCOMPARE(w.control<QLabel>("INFOBAR")->text(), QStringLiteral(" Welcome To Kitvane 1.0"));
    }

    void a_large_folder_fills_the_list_in_one_reset() {
        MainWindowWorld& w = *world_;
        const QString big = w.program.make_folder(QStringLiteral("big"));
        constexpr int kFiles = 3000;
        // The number is padded to five digits, so the names run from f00000.pak to f02999.pak, all
        // different.
        for (int i = 0; i < kFiles; ++i)
            TempFolder::write_file(big + QStringLiteral("/f%1.pak").arg(i, 5, 10, QLatin1Char('0')), QByteArray());
        auto* view = w.control<QAbstractItemView>("A");
        // Both spies are in place before show_type, so they count the signals of this one filling.
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(view->model(), &QAbstractItemModel::rowsInserted);
        w.settings.set(SettingsField::Type1Folder, big);
        w.window->show_type(1);
        // One reset for 3000 files. Adding the rows one by one would make the view work again for
        // each of them and slow down large folders.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(view->model()->rowCount(), kFiles);
        QCOMPARE(view->findChildren<QWidget*>().size() < 10, true);  // no widget per row
    }
};

QTEST_MAIN(MainWindowHandlersTest)
#include "main_window_handlers_test.moc"
