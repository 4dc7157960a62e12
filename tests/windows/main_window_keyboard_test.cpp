// The two lists of the main window in a person's hands: Tab into a list and the arrow keys,
// Space, a drag and type-ahead, each showing the highlighted add-on's info; the pane after a
// refresh; double click, Enter and Delete on a name; the focus after the extra options buttons.
#include "windows/main_window_world.h"
#include "windows/widgets/file_list_view.h"
#include "support/waits.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;
using kitvane::test::TempFolder;

namespace {

// Names are cut at spaces, so a file name in a data row can't contain one. "a.pak b.pak c.pak"
// gives three names, and an empty text gives an empty list, not one blank name.
QStringList split_names(const QString& spaced) { return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

// Tests drive real focus and key events and then look at three places: the highlight in a list,
// the pane's caption and notes, and the info file on disk. The pane and the lists are separate
// state, so a test that changes one checks that the other followed or stayed.
class MainWindowKeyboardTest : public QObject {
    Q_OBJECT

private:
    // QtTest calls init() and cleanup() around each test function and each data row, so files,
    // settings and selection don't carry over between rows. The helpers below use it unchecked and
    // work only between those two calls.
    std::unique_ptr<MainWindowWorld> world_;

    // The folders set up, the window shown and active.
    void set_up_folders(const QStringList& active_files, const QStringList& disabled_files) {
        world_->set_up_folders(active_files, disabled_files);
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
        world_->window->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so
        // being exposed is not enough for the tests that follow the Tab key.
        QVERIFY(QTest::qWaitForWindowActive(world_->window.get()));
    }
    QString info_folder() const { return world_->info_folder(); }
    QByteArray info_file(const QString& addon) const { return world_->info_file(addon); }
    kitvane::FileListView* list(const char* name) const { return world_->control<kitvane::FileListView>(name); }
    // Once an add-on is shown the title starts with a space, as in " Addon Info - a.pak"; the
    // expected texts in the tests include it.
    QString pane_caption() const { return world_->control<QGroupBox>("Frame1")->title(); }
    QPlainTextEdit* notes() const { return world_->control<QPlainTextEdit>("AINF"); }
    // The rectangle is in viewport coordinates, so a click at its centre has to be sent to
    // view->viewport(); sent to the view itself it would be off by the frame.
    QRect row_rect(QAbstractItemView* view, int row) const {
        return view->visualRect(view->model()->index(row, 0));
    }
    // Gives `control` the focus as the Tab key does, then presses Tab once more.
    QWidget* tab_from(const char* control) const {
        QWidget* from = world_->control(control);
        // The focus reason reaches the control's focus event, where a list may treat arriving by
        // Tab differently from arriving by a click. The widget returned is whatever really has the
        // focus afterwards, and can be null.
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    }
    // The highlighted name of a list view, empty when none.
    static QString highlighted(QAbstractItemView* view) {
        // This reads the selection and not the current index. The two can differ: after Ctrl+Space
        // a row is still current but no longer selected, and the result here is empty.
        const QModelIndexList rows = view->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
    }

private Q_SLOTS:
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    void cleanup() {
        // This check needs world_, so it stands before the reset. The titles or texts of unplanned
        // dialogs become the failure message, one to a line.
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void tab_into_a_list_then_a_key_data() {
        QTest::addColumn<QString>("files");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // A single name is the hard case. Qt's item views make the first row current on focus
        // without selecting it; Down, Up, Home and End would then find no other row to go to, and
        // the only name could never be highlighted.
        const QString one = QStringLiteral("only.pak");
        const QString three = QStringLiteral("a.pak b.pak c.pak");
        QTest::newRow("one name, Down") << one << int(Qt::Key_Down) << "only.pak";
        QTest::newRow("one name, Home") << one << int(Qt::Key_Home) << "only.pak";
        QTest::newRow("one name, End") << one << int(Qt::Key_End) << "only.pak";
        QTest::newRow("one name, Up") << one << int(Qt::Key_Up) << "only.pak";
        // With no row current there is nothing to count from: Down lands on the first name and not
        // the second, and Up lands on the first too. Only End goes to the last.
        QTest::newRow("three names, Down") << three << int(Qt::Key_Down) << "a.pak";
        QTest::newRow("three names, Home") << three << int(Qt::Key_Home) << "a.pak";
        QTest::newRow("three names, End") << three << int(Qt::Key_End) << "c.pak";
        QTest::newRow("three names, Up") << three << int(Qt::Key_Up) << "a.pak";
    }
    void tab_into_a_list_then_a_key() {
        QFETCH(QString, files);
        QFETCH(int, key);
        QFETCH(QString, shown);
        // Both folders get the same names, so one expected name serves for both lists in the loop
        // below.
        set_up_folders(split_names(files), split_names(files));

        // The disabled list comes after the fourth type button, the active list after it.
        for (const char* from : {"SHOWOPT4", "UA"}) {
            QWidget* entered = tab_from(from);
            // The cast gives null for a null widget as well as for one that is no item view, and
            // the message then tells which of the two it was.
            auto* view = qobject_cast<QAbstractItemView*>(entered);
            QVERIFY2(view, qPrintable(entered ? entered->objectName() : QStringLiteral("nothing")));
            QVERIFY(!view->currentIndex().isValid());  // no row current: nothing is half chosen
            QCOMPARE(highlighted(view), QString());

            QTest::keyClick(view, Qt::Key(key));
            // The notes arrive separately from the key press, so the text checks below have to
            // wait for the read. QTest::qFail only records the failure and does not return, so the
            // remaining checks still run.
            if (!kitvane::test::read_shown(world_->workspace.info_pane()))
                QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);  // as the event loop would
            QCOMPARE(highlighted(view), shown);
            QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - ") + shown);
            QCOMPARE(notes()->toPlainText(), QStringLiteral("NO INFO"));
            // The record is the rating, a comma, the notes in quotes and a line end. An add-on
            // without notes of its own stands there with rating 50 and the text NO INFO.
            QCOMPARE(info_file(shown), QByteArray("50,\"NO INFO\"\r\n"));
        }
        // The disabled list was left by Tab during the loop and has to keep its highlight while
        // the other list gets one.
        QCOMPARE(world_->workspace.selected_name(kitvane::Side::Disabled), shown);
        QCOMPARE(world_->workspace.selected_name(kitvane::Side::Active), shown);
    }

    void a_list_entered_with_a_selection_keeps_it() {
        set_up_folders({}, {QStringLiteral("a.pak"), QStringLiteral("b.pak"), QStringLiteral("c.pak")});
        // The click makes b.pak both highlighted and current, at row 1. Entering by Tab must leave
        // both alone; the Down key further on then reaches row 2, c.pak, where a position put back
        // to the top would lead to b.pak.
        world_->click_addon("UA", QStringLiteral("b.pak"));
        QWidget* entered = tab_from("SHOWOPT4");
        QCOMPARE(entered, list("UA"));
        QCOMPARE(highlighted(list("UA")), QStringLiteral("b.pak"));
        QCOMPARE(list("UA")->currentIndex().row(), 1);
        QTest::keyClick(entered, Qt::Key_Down);
        QCOMPARE(highlighted(list("UA")), QStringLiteral("c.pak"));
        // No wait for the info file here: the caption has to name the new add-on at once, before
        // its notes are back.
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - c.pak"));
    }

    void keyboard_path_types_the_note_into_the_highlighted_addon() {
        // The disabled list is left empty on purpose: it still takes the focus, and Tab from it
        // must still lead to the active list.
        set_up_folders({QStringLiteral("only.pak")}, {});
        QWidget* active = tab_from("UA");
        QCOMPARE(active, list("A"));
        QTest::keyClick(active, Qt::Key_Down);
        if (!kitvane::test::read_shown(world_->workspace.info_pane()))
            QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);  // as the event loop would
        QTest::keyClick(active, Qt::Key_Tab);  // the rating
        // The key goes to whichever widget has the focus by now, so the walk from the list over
        // the rating to the notes is tested and not assumed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), notes());
        // With everything selected the first typed letter replaces NO INFO, so the file must end
        // up with "good map" alone.
        notes()->selectAll();
        QTest::keyClicks(notes(), QStringLiteral("good map"));
        QCOMPARE(info_file(QStringLiteral("only.pak")), QByteArray("50,\"good map\"\r\n"));
    }

    // Space selects the current row: the pane shows it, so the notes typed next are its own.
    void space_shows_the_addon_it_highlights() {
        set_up_folders({QStringLiteral("a.pak")}, {QStringLiteral("b.pak")});
        MainWindowWorld& w = *world_;
        // After these two clicks a.pak is highlighted in the active list while the pane shows
        // b.pak. A highlight that is merely still there does not bring the pane back; the Space
        // further down has to.
        w.click_addon("A", QStringLiteral("a.pak"));
        w.click_addon("UA", QStringLiteral("b.pak"));
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - b.pak"));

        kitvane::FileListView* active = list("A");
        active->setFocus(Qt::TabFocusReason);
        QTest::keyClick(active, Qt::Key_Space, Qt::ControlModifier);  // takes the highlight away
        QCOMPARE(highlighted(active), QString());
        // The row stays current without being selected, which gives the plain Space something to
        // select.
        QCOMPARE(active->currentIndex().row(), 0);
        QTest::keyClick(active, Qt::Key_Space);
        QCOMPARE(highlighted(active), QStringLiteral("a.pak"));
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - a.pak"));

        // Kept for the comparison at the end: notes typed for a.pak must leave the file of b.pak,
        // the add-on shown before, byte for byte as it was.
        const QByteArray b_info = info_file(QStringLiteral("b.pak"));
        notes()->selectAll();
        QTest::keyClicks(notes(), QStringLiteral("mine"));
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("50,\"mine\"\r\n"));
        QCOMPARE(info_file(QStringLiteral("b.pak")), b_info);
    }

    // A press on one name and a release on another highlights the second: the pane shows it.
    void a_drag_across_rows_shows_the_addon_it_ends_on() {
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak"), QStringLiteral("c.pak")}, {});
        kitvane::FileListView* active = list("A");
        QWidget* rows = active->viewport();
        const QPoint start = row_rect(active, 0).center();
        const QPoint end = row_rect(active, 2).center();
        QTest::mousePress(rows, Qt::LeftButton, {}, start);
        // The pointer passes over row 1 before it reaches row 2, as a hand would, so the highlight
        // has to follow the drag and settle on the last row.
        for (const QPoint& at : {row_rect(active, 1).center(), end}) {
            // A move event has no button of its own, so that argument is NoButton; the held left
            // button goes in the next one. Without it the view would see a pointer passing over
            // and not a drag.
            QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
        }
        QTest::mouseRelease(rows, Qt::LeftButton, {}, end);
        QCOMPARE(highlighted(active), QStringLiteral("c.pak"));
        QCOMPARE(world_->workspace.selected_name(kitvane::Side::Active), QStringLiteral("c.pak"));
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - c.pak"));

        if (!kitvane::test::read_shown(world_->workspace.info_pane()))
            QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);  // as the event loop would
        notes()->selectAll();
        QTest::keyClicks(notes(), QStringLiteral("dragged"));
        QCOMPARE(info_file(QStringLiteral("c.pak")), QByteArray("50,\"dragged\"\r\n"));
    }

    void typing_the_first_letters_of_a_name_shows_it() {
        set_up_folders({QStringLiteral("alpha.pak"), QStringLiteral("beta.pak"), QStringLiteral("gamma.pak")}, {});
        kitvane::FileListView* active = list("A");
        active->setFocus(Qt::TabFocusReason);
        // The view joins letters typed in quick succession into one search, "ga". Taken one by
        // one, the "a" would go looking for alpha.pak.
        QTest::keyClicks(active, QStringLiteral("ga"));
        QCOMPARE(highlighted(active), QStringLiteral("gamma.pak"));
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - gamma.pak"));
    }

    // A move leaves the pane on the add-on it shows and highlights the moved add-on in its new
    // list: clicked, activated, its rating raised and a note typed, all land in its info file.
    // Another type leaves the pane as it was too.
    void a_move_keeps_the_pane_and_highlights_the_moved_addon() {
        set_up_folders({QStringLiteral("x.pak")}, {QStringLiteral("a.pak"), QStringLiteral("b.pak")});
        MainWindowWorld& w = *world_;
        // x.pak is highlighted in the active list first, so the add-on that moves there has to
        // take the highlight over from it.
        w.click_addon("A", QStringLiteral("x.pak"));
        w.click_addon("UA", QStringLiteral("a.pak"));
        QTest::mouseClick(w.control<QPushButton>("ActivateAddon"), Qt::LeftButton);
        QVERIFY(w.program.exists(QStringLiteral("active/a.pak")));
        // b.pak is still in this list, yet it must not be highlighted in place of the name that
        // left: the next command would then act on a file nobody chose.
        QCOMPARE(highlighted(list("UA")), QString());
        QCOMPARE(highlighted(list("A")), QStringLiteral("a.pak"));
        QCOMPARE(list("A")->currentIndex().data().toString(), QStringLiteral("a.pak"));
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - a.pak"));
        const QByteArray x_info = info_file(QStringLiteral("x.pak"));

        auto* rating = w.control<QScrollBar>("HScroll1");
        rating->setFocus(Qt::TabFocusReason);
        // One step to the right takes the rating from 50 to 51, the number expected in the file
        // below.
        QTest::keyClick(rating, Qt::Key_Right);
        // At the end of the text the typed " kept" is added to NO INFO instead of replacing it or
        // landing before it.
        notes()->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes(), QStringLiteral(" kept"));
        // Writes out what the pane still holds, so that the file can be compared straight away.
        w.workspace.info_pane().flush();
        QCOMPARE(info_file(QStringLiteral("a.pak")), QByteArray("51,\"NO INFO kept\"\r\n"));
        QCOMPARE(info_file(QStringLiteral("x.pak")), x_info);

        // The second type gets a new folder that has no a.pak. Its list therefore can't highlight
        // the shown add-on, and the pane has to keep a.pak without that help.
        w.settings.set(SettingsField::Type2Folder, w.program.make_folder(QStringLiteral("models")));
        QTest::mouseClick(w.control<QPushButton>("ShowOPT2"), Qt::LeftButton);
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - a.pak"));
        QCOMPARE(w.workspace.info_pane().shown_addon(), QString("a.pak"));
    }

    // Another program takes the shown add-on's file away. It stays shown either way (its notes
    // and rating are still its own) and is no longer highlighted where it was; gone from both
    // folders, the status line says so. Nothing is written until the user types.
    void the_pane_when_the_shown_file_leaves_from_outside_data() {
        QTest::addColumn<bool>("to_other_folder");
        QTest::newRow("removed") << false;
        QTest::newRow("moved to the disabled folder") << true;
    }

    void the_pane_when_the_shown_file_leaves_from_outside() {
        QFETCH(bool, to_other_folder);
        set_up_folders({QStringLiteral("x.pak"), QStringLiteral("y.pak")}, {QStringLiteral("a.pak")});
        MainWindowWorld& w = *world_;
        auto* status = w.control<QLabel>("INFOBAR");
        // The text from before any change, to compare with in the case without a message and after
        // another add-on is shown.
        const QString welcome = status->text();
        w.click_addon("A", QStringLiteral("x.pak"));
        notes()->selectAll();
        QTest::keyClicks(notes(), QStringLiteral("mine"));
        const QByteArray x_info = info_file(QStringLiteral("x.pak"));
        // A list of what is in the info folder, taken before the file leaves. Compared again
        // later, it shows that no info file was added or taken away, which comparing the contents
        // of one file would miss.
        const QStringList info_before = kitvane::test::TempFolder::everything_below(w.info_folder());

        const QString x_path = w.program.file(QStringLiteral("active/x.pak"));
        if (to_other_folder)
            QVERIFY(QFile::rename(x_path, w.program.file(QStringLiteral("off/x.pak"))));
        else
            QVERIFY(QFile::remove(x_path));
        // The lists learn of the change only while the event loop runs, so both checks repeat
        // until the value fits or time runs out. The second waits for x.pak to turn up in the
        // disabled list in the "moved" row; in the "removed" row it is false from the start.
        QTRY_COMPARE(w.window->active_list().lists(QStringLiteral("x.pak")), false);
        QTRY_COMPARE(w.window->disabled_list().lists(QStringLiteral("x.pak")), to_other_folder);

        // y.pak remains in the list and must not inherit the highlight.
        QCOMPARE(highlighted(list("A")), QString());
        QCOMPARE(info_file(QStringLiteral("x.pak")), x_info);
        QCOMPARE(kitvane::test::TempFolder::everything_below(w.info_folder()), info_before);
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - x.pak"));
        if (to_other_folder) {
            // Moved to the disabled folder, the file is still in one of the two folders, so there
            // is nothing to report.
            QCOMPARE(status->text(), welcome);
        } else {
            QCOMPARE(status->text(),
                     QStringLiteral(" x.pak is no longer in either add-on folder; its notes and rating are still shown "
                                    "and kept."));
            // Typed notes are still its own.
            QTest::keyClicks(notes(), QStringLiteral(" too"));
            // The cursor still stands behind "mine", so " too" is added to it and the file reads
            // "mine too".
            QCOMPARE(info_file(QStringLiteral("x.pak")), QByteArray("50,\"mine too\"\r\n"));
            // Showing another add-on gives the status line back.
            w.click_addon("A", QStringLiteral("y.pak"));
            QCOMPARE(status->text(), welcome);
        }
    }

    void double_click_and_enter_move_the_name_data() {
        QTest::addColumn<QString>("list_name");
        QTest::addColumn<bool>("double_click");
        QTest::newRow("double click, disabled list") << "UA" << true;
        QTest::newRow("Enter, disabled list") << "UA" << false;
        QTest::newRow("double click, active list") << "A" << true;
        QTest::newRow("Enter, active list") << "A" << false;
    }
    void double_click_and_enter_move_the_name() {
        QFETCH(QString, list_name);
        QFETCH(bool, double_click);
        // One more name in each folder keeps the lists from running empty, and gives the Down key
        // at the end of the test rows to move among.
        set_up_folders({QStringLiteral("on.pak"), QStringLiteral("zon.pak")}, {QStringLiteral("a.pak"), QStringLiteral("off.pak")});
        MainWindowWorld& w = *world_;
        // Also the expected result below: a name that starts disabled must end in the active
        // folder, and the other way round. For off.pak that is true for "active/" and false for
        // "off/".
        const bool disabled = list_name == QLatin1String("UA");
        const QString name = disabled ? QStringLiteral("off.pak") : QStringLiteral("on.pak");
        kitvane::FileListView* view = list(qPrintable(list_name));
        w.click_addon(qPrintable(list_name), name);
        if (double_click) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row_rect(view, view->list().row_of(name)).center());
        } else {
            view->setFocus(Qt::TabFocusReason);
            QTest::keyClick(view, Qt::Key_Return);
        }
        QCOMPARE(w.program.exists(QStringLiteral("active/") + name), disabled);
        QCOMPARE(w.program.exists(QStringLiteral("off/") + name), !disabled);
        QCOMPARE(w.window->active_list().names().contains(name), disabled);
        // The moved name is highlighted in its new list, the keyboard position there, and the
        // pane still shows it.
        kitvane::FileListView* other = list(disabled ? "A" : "UA");
        QCOMPARE(highlighted(other), name);
        QCOMPARE(highlighted(view), QString());
        QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - ") + name);
        if (!double_click) {
            // The focus went with the name: Down goes on from it.
            QVERIFY(other->hasFocus());
            // In name order, off.pak arrives before on.pak and zon.pak, so Down goes to on.pak.
            // on.pak arrives behind a.pak and off.pak as the last row; the name after it is empty
            // and Down has to stay where it is.
            const QString next = other->list().name_at(other->list().row_of(name) + 1);
            QTest::keyClick(other, Qt::Key_Down);
            QCOMPARE(highlighted(other), next.isEmpty() ? name : next);
            QCOMPARE(pane_caption(), QStringLiteral(" Addon Info - ") + (next.isEmpty() ? name : next));
        }
    }

    void enter_on_a_list_without_a_highlight_does_nothing() {
        set_up_folders({QStringLiteral("on.pak")}, {QStringLiteral("off.pak")});
        QWidget* view = tab_from("SHOWOPT4");
        // Key_Enter with the keypad modifier is the key on the number pad; the moving test above
        // uses Key_Return, so both keys are covered.
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(world_->program.exists(QStringLiteral("off/off.pak")));
        // Not even an error is shown, unlike the Delete key, which reports that nothing is
        // selected.
        QCOMPARE(world_->dialogs.shown.size(), 0);
    }

    void delete_key_asks_what_the_lists_delete_button_asks_data() {
        QTest::addColumn<QString>("list_name");
        QTest::addColumn<QString>("button");
        QTest::newRow("disabled list") << "UA" << "DELUNACTIVATEDADDON";
        QTest::newRow("active list") << "A" << "DELACTIATEDADDON";
    }
    void delete_key_asks_what_the_lists_delete_button_asks() {
        QFETCH(QString, list_name);
        QFETCH(QString, button);
        set_up_folders({QStringLiteral("on.pak"), QStringLiteral("on2.pak")}, {QStringLiteral("off.pak"), QStringLiteral("off2.pak")});
        MainWindowWorld& w = *world_;
        const bool disabled = list_name == QLatin1String("UA");
        const QString folder = disabled ? QStringLiteral("off/") : QStringLiteral("active/");
        const QStringList files = disabled ? QStringList{QStringLiteral("off.pak"), QStringLiteral("off2.pak")}
                                           : QStringList{QStringLiteral("on.pak"), QStringLiteral("on2.pak")};
        kitvane::FileListView* view = list(qPrintable(list_name));

        // The button first, on the first name; then the key, on the second.
        w.click_addon(qPrintable(list_name), files[0]);
        // The answer has to be in place before the press, since the dialog is answered while the
        // click is still being handled.
        w.dialogs.expect_yes_no(true);
        QTest::mouseClick(w.window->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(!w.program.exists(folder + files[0]));
        // A copy, because the next dialog becomes the last entry of this list.
        const auto asked_by_button = w.dialogs.shown.constLast();

        w.click_addon(qPrintable(list_name), files[1]);
        view->setFocus(Qt::TabFocusReason);
        w.dialogs.expect_yes_no(false);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(!w.program.exists(folder + files[1]));
        const auto asked_by_key = w.dialogs.shown.constLast();
        QCOMPARE(asked_by_key.kind, asked_by_button.kind);
        QCOMPARE(asked_by_key.title, asked_by_button.title);
        // The two questions were asked about different files, so equal texts also mean that the
        // question does not name the file.
        QCOMPARE(asked_by_key.text, asked_by_button.text);
        QCOMPARE(asked_by_key.parent, w.window.get());

        // With nothing highlighted the key reports it, as the button does.
        w.dialogs.expect_yes_no(true);
        w.dialogs.expect_error();
        QTest::keyClick(view, Qt::Key_Delete);
        // Two dialogs come here, the question and then the error, so the last one shown is the
        // error.
        QCOMPARE(w.dialogs.shown.constLast().text,
                 QStringLiteral("No add-on is selected in the list of %1 add-ons.")
                     .arg(disabled ? QStringLiteral("disabled") : QStringLiteral("active")));
    }

    // Space on "< Show Extra Options >" leaves the focus on "<Hide Extra Options >" in the same
    // place, and Space again goes back: nothing else is pressed.
    void focus_stays_on_the_extra_options_buttons() {
        set_up_folders({QStringLiteral("on.pak")}, {QStringLiteral("off.pak")});
        MainWindowWorld& w = *world_;
        // off.pak is highlighted as a tell-tale: if the focus slipped to the Activate button, the
        // next Space would move the file, which the check after the loop would notice.
        w.click_addon("UA", QStringLiteral("off.pak"));
        auto* show = w.control<QPushButton>("Command2");
        auto* hide = w.control<QPushButton>("Command3");
        show->setFocus(Qt::TabFocusReason);
        for (int round = 0; round < 2; ++round) {
            QTest::keyClick(show, Qt::Key_Space);
            QVERIFY(hide->isVisible());
            // Qt passes the focus to the next control when the focused one is hidden, so it stays
            // in this place only if the other button is given it explicitly.
            QCOMPARE(QApplication::focusWidget(), hide);
            QTest::keyClick(hide, Qt::Key_Space);
            QVERIFY(show->isVisible());
            QCOMPARE(QApplication::focusWidget(), show);
        }
        QVERIFY(w.program.exists(QStringLiteral("off/off.pak")));  // Activate was never pressed
        // With the mouse too.
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), hide);
    }
};

QTEST_MAIN(MainWindowKeyboardTest)
#include "main_window_keyboard_test.moc"
