// The main window as it stands: its controls, menus and tab order, the extra options row, and
// what the start-up leaves in it on a first and on a normal run.
#include "records/record_writer.h"
#include "settings/profile.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/widgets/twips.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using kitvane::MainWindow;
using kitvane::test::MainWindowWorld;

namespace {

// The kinds of control tested for do not derive from one another, so their order is free. A list
// or a scroll bar matches none of them and gives an empty text, which is what its data row
// expects.
QString text_of(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        return frame->title();
    if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
        return notes->toPlainText();
    return QString();
}

}  // namespace

// The window is only built by init(), not loaded. Tests of the start-up call load() themselves
// after preparing the files it reads; the others see the controls as they are before any settings
// arrive.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private:
    // A fresh window and program folder for each test function and data row, so a row shown, a
    // size changed or a file written by one can't affect the next.
    std::unique_ptr<MainWindowWorld> world_;

private Q_SLOTS:
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    void cleanup() {
        // Fails the test on a dialog left unanswered and names the ones nobody expected; this has
        // to come before the world is taken down.
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void control_stands_in_its_place_data() {
        QTest::addColumn<QString>("name");
        // A twip is 1/1440 of an inch, 15 to a pixel at 96 dots per inch: a width of 2415 is then
        // 161 pixels.
        QTest::addColumn<QRect>("place");  // in twips
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        // The control's name doubles as the name of the data row, so a failure says which control
        // is out of place. The last argument is left out for controls that are visible at the
        // start.
        const auto row = [](const char* name, QRect place, const QString& text, bool visible = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << place << text << visible;
        };
        row("ShowOPT1", {120, 120, 2415, 375}, QString());
        row("ShowOPT2", {2760, 120, 2415, 375}, QString());
        row("SHOWOPT3", {5400, 120, 2415, 375}, QString());
        row("SHOWOPT4", {8040, 120, 2415, 375}, QString());
        row("UA", {120, 720, 3255, 4575}, QString());
        row("Frame1", {3840, 720, 3255, 3255}, QStringLiteral("Addon Info"));
        // Places are relative to the parent control. The notes box at 120, 480 therefore lies
        // inside the frame of the row before, and the scroll bar further down inside the rating
        // frame.
        row("AINF", {120, 480, 3015, 2535}, QStringLiteral("There is no current info about this addon \nrecorded.\n"));
        row("RAT", {3840, 4080, 3255, 855}, QStringLiteral("Rating"));
        row("HScroll1", {50, 360, 3015, 255}, QString());
        row("Command1", {3840, 5040, 3255, 375}, QStringLiteral("Erase Info"));
        row("A", {7440, 720, 3255, 4575}, QString());
        row("ActivateAddon", {120, 5760, 3255, 375}, QStringLiteral("Activate Addon"));
        row("DELACTIATEDADDON", {120, 6240, 3255, 375}, QStringLiteral("Delete Activated Addon"));
        row("Unactivateaddon", {7440, 5760, 3255, 375}, QStringLiteral("Unactivate Addon"));
        row("DELUNACTIVATEDADDON", {7440, 6240, 3255, 375}, QStringLiteral("Delete Unactivated Addon"));
        // The bar sticks out on both sides: it starts 120 twips left of the window and ends at
        // 10935, 120 past the width of 10815.
        row("INFOBAR", {-120, 7320, 11055, 255}, QString());
        row("Command2", {4080, 7680, 2175, 195}, QStringLiteral("< Show Extra Options >"));
        // The same rectangle as the button before it. The two take turns, so exactly one may be
        // visible.
        row("Command3", {4080, 7680, 2175, 195}, QStringLiteral("<Hide Extra Options >"), false);
        // This row begins at 8040 twips, below the client height of 8010. Its controls lie outside
        // the window at first but still count as visible, since isVisible() knows nothing of
        // clipping.
        row("Label1", {120, 8040, 3015, 375}, QStringLiteral("Addon Info Path:"));
        row("aip", {3240, 8040, 7455, 375}, QStringLiteral("C:\\"));
    }
    void control_stands_in_its_place() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        world_->window->show();
        // isVisible() is false for a child of a window that is not shown, so the window has to be
        // up before the last check means anything.
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
        auto* control = world_->window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), kitvane::twips_rect(place.x(), place.y(), place.width(), place.height()));
        QCOMPARE(text_of(control), text);
        QCOMPARE(control->isVisible(), visible);
    }

    void window_has_its_caption_size_and_border() {
        MainWindow& window = *world_->window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Kitvane"));
        // The size is that of the central widget, because the menu bar and the window frame lie
        // outside it and vary with the desktop.
        QCOMPARE(window.centralWidget()->size(), QSize(kitvane::px(10815), kitvane::px(8010)));
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window.windowIcon().isNull());
        // The rating bar runs from 1 to 100 in steps of 1, at 50.
        auto* rating = world_->control<QScrollBar>("HScroll1");
        QCOMPARE(rating->minimum(), 1);
        QCOMPARE(rating->maximum(), 100);
        QCOMPARE(rating->singleStep(), 1);
        // A page is a single step too, so a click beside the slider changes the rating by 1 and
        // can't jump over values.
        QCOMPARE(rating->pageStep(), 1);
        QCOMPARE(rating->value(), 50);
    }

    void menu_bar_holds_its_items_in_order() {
        QStringList seen;
        for (QAction* item : world_->window->menuBar()->actions()) {
            // An entry is written as object name, "=" and text. A menu without a name starts with
            // "=", an item inside a menu is indented by two spaces, and a separator has neither
            // name nor text and comes out as "  =". Order, nesting and names are thus compared in
            // one list.
            seen << item->objectName() + QLatin1Char('=') + item->text();
            if (item->menu()) {
                for (QAction* sub : item->menu()->actions())
                    seen << QStringLiteral("  ") + sub->objectName() + QLatin1Char('=') + sub->text();
            }
        }
        const QStringList expected = {
            QStringLiteral("=File"),         QStringLiteral("  LG=Launch "), QStringLiteral("  INSTALLADDON=Install Addon"),
            QStringLiteral("  ="),           QStringLiteral("  QUIT=Quit"),
            QStringLiteral("=Edit"),         QStringLiteral("  UNDO=Undo"),  QStringLiteral("  REDO=Redo"),
            QStringLiteral("  ="),           QStringLiteral("  FINDACTION=Find"),
            QStringLiteral("=View"),         QStringLiteral("  SORTNAME=Sort by Name"),
            QStringLiteral("  SORTMODIFIED=Sort by Date Modified"), QStringLiteral("  SORTSIZE=Sort by Size"),
            QStringLiteral("  SORTRATING=Sort by Rating"), QStringLiteral("  ="),
            QStringLiteral("  PREVIEWITEM=Preview"),
            QStringLiteral("Options=Setup"), QStringLiteral("=Help"),        QStringLiteral("  About=About"),
            QStringLiteral("  WN=Whats New?"), QStringLiteral("RAF=Remove All Files"),
        };
        QCOMPARE(seen, expected);
    }

    void tab_goes_through_the_controls_in_order() {
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
        // Follows Qt's ring of widgets from the first button. The ring also holds labels, frames
        // and hidden controls, so the inner loop goes on until it finds one that is visible and
        // takes the focus by Tab. It moves before it tests, so the walk never stops on the control
        // it stands on.
        const auto chain = [this](int length) {
            QWidget* control = world_->control("ActivateAddon");
            QStringList seen;
            for (int i = 0; i < length; ++i) {
                seen << control->objectName();
                do
                    control = control->nextInFocusChain();
                while ((control->focusPolicy() & Qt::TabFocus) == 0 || !control->isVisible());
            }
            return seen;
        };
        QStringList expected = {
            QStringLiteral("ActivateAddon"), QStringLiteral("Unactivateaddon"), QStringLiteral("DELACTIATEDADDON"),
            QStringLiteral("DELUNACTIVATEDADDON"), QStringLiteral("ShowOPT1"), QStringLiteral("ShowOPT2"),
            QStringLiteral("SHOWOPT3"), QStringLiteral("SHOWOPT4"), QStringLiteral("UA"), QStringLiteral("A"),
            QStringLiteral("HScroll1"), QStringLiteral("AINF"), QStringLiteral("Command1"), QStringLiteral("Command2"),
        };
        // Command3 is hidden at start, and the info folder field lies below the window's edge:
        // the chain skips both.
        QCOMPARE(chain(int(expected.size())), expected);
        world_->window->show_extra_options();
        // The list has 14 names, the last at index 13. The field is inserted before it, which
        // makes 15, and the last name then changes from the "show" button to the "hide" button.
        expected.insert(13, QStringLiteral("aip"));
        expected.last() = QStringLiteral("Command3");
        QCOMPARE(chain(int(expected.size())), expected);
        world_->window->hide_extra_options();
        // Being below the window's edge does not make the field invisible to Qt, so only its focus
        // policy can keep Tab away from it.
        QVERIFY(world_->control("aip")->focusPolicy() == Qt::NoFocus);

        // The Tab key moves on from the notes box rather than typing into it.
        auto* notes = world_->control<QPlainTextEdit>("AINF");
        notes->setFocus();
        // A plain text box normally takes Tab as a character, so this fails unless the notes box
        // is told to pass the key on.
        QTest::keyClick(notes, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), world_->control("Command1"));
        QVERIFY(!notes->toPlainText().contains(QLatin1Char('\t')));
    }

    // Tab round the whole window, twice, with the extra options row hidden: the info folder
    // field never has the focus, and a key typed on the way changes nothing there.
    void tab_never_reaches_the_hidden_info_folder_field() {
        world_->window->show();
        world_->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(world_->window.get()));
        auto* field = world_->control<QLineEdit>("aip");
        const QString before = field->text();
        world_->control("ActivateAddon")->setFocus(Qt::TabFocusReason);
        // With 14 stops in the ring, two rounds take 28 presses; 40 leaves some to spare.
        for (int i = 0; i < 40; ++i) {
            // The key goes to the control that has the focus at that moment, so one that kept Tab
            // for itself would bring the walk to a halt there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() != field, qPrintable(QString::number(i)));
        }
        QCOMPARE(field->text(), before);
    }

    void extra_options_row_shows_and_hides_repeatedly() {
        MainWindow& window = *world_->window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* show = world_->control<QPushButton>("Command2");
        auto* hide = world_->control<QPushButton>("Command3");
        QWidget* field = world_->control("aip");
        // Several rounds, so that a height that fails to return exactly, or a button left hidden,
        // shows up in a later one.
        for (int round = 0; round < 3; ++round) {
            QTest::mouseClick(show, Qt::LeftButton);
            QVERIFY(hide->isVisible());
            QVERIFY(!show->isVisible());
            QCOMPARE(window.centralWidget()->height(), MainWindow::client_height_for_outer(9300));
            // The plain number guards the conversion itself, which the line before uses on its own
            // side. The two outer heights, 9300 and 8745, differ by 555 twips, or 37 pixels at 15
            // twips each: 571 less 37 is 534, which is 8010 twips.
            QCOMPARE(window.centralWidget()->height(), 571);
            QVERIFY(window.centralWidget()->rect().contains(field->geometry()));

            QTest::mouseClick(hide, Qt::LeftButton);
            QVERIFY(show->isVisible());
            QVERIFY(!hide->isVisible());
            QCOMPARE(window.centralWidget()->height(), MainWindow::client_height_for_outer(8745));
            QCOMPARE(window.centralWidget()->height(), kitvane::px(8010));
            // The field is not hidden but left below the edge again; the smaller window alone puts
            // it out of sight.
            QVERIFY(field->geometry().top() >= window.centralWidget()->height());
        }
    }

    void first_run_shows_welcome_and_leaves_type_buttons_blank() {
        // load() shows a modal window on a first run and doesn't return until it is closed, so the
        // closing has to be arranged beforehand.
        kitvane::test::close_next_modal_window();
        const kitvane::StartUpResult result = world_->window->load();
        QVERIFY(result.first_run);

        // Without a stored info folder the program's own folder is used, with a slash at the end.
        // The same text must stand in the field and, in quotes, in the file.
        const QString info_folder = world_->program.path() + QLatin1Char('/');
        QCOMPARE(world_->control<QLineEdit>("aip")->text(), info_folder);
        QCOMPARE(world_->program.read(QStringLiteral("KVSET.KVD")), "\"" + info_folder.toLocal8Bit() + "\"\r\n");
        QCOMPARE(world_->program.read(QStringLiteral("KitvaneUSRD.Dat")), QByteArray("#2024-03-09#,\"J\"\r\n"));
        for (const char* name : {"ShowOPT1", "ShowOPT2", "SHOWOPT3", "SHOWOPT4"})
            QCOMPARE(world_->control<QPushButton>(name)->text(), QString());
        QCOMPARE(world_->control<QLabel>("INFOBAR")->text(), QString());
        QCOMPARE(world_->window->windowTitle(), QStringLiteral("Kitvane"));
        // The item ends in a space because the game's name follows it, and there is none yet.
        QCOMPARE(world_->window->findChild<QAction*>(QStringLiteral("LG"))->text(), QStringLiteral("Launch "));
    }

    void normal_start_shows_the_last_profile() {
        const QString games = world_->program.make_folder(QStringLiteral("maps"));
        const QString disabled = world_->program.make_folder(QStringLiteral("off"));
        world_->program.write(QStringLiteral("maps/a.pak"), "a");
        // The values go by position: the game's program, the disabled folder, the game's name,
        // then four pairs of type name and folder. Only the first type has a folder here.
        world_->settings.set_from({QStringLiteral("/bin/true"), disabled, QStringLiteral("Q & A"), QStringLiteral("Maps"),
                                   games, QStringLiteral("Models"), QString(), QStringLiteral("Sounds"), QString(),
                                   QStringLiteral("Skins"), QString()});
        const QString profile = world_->program.file(QStringLiteral("mine.KVF"));
        QVERIFY(kitvane::write_profile(world_->settings, profile));
        // The settings are emptied after the profile is written, so that what the window shows
        // later can only have come from the file.
        world_->settings.set_from({});
        QVERIFY(world_->files.write_last_profile(profile));
        QVERIFY(world_->files.write_info_folder(QStringLiteral("/info/")));

        QVERIFY(!world_->window->load().first_run);

        QCOMPARE(world_->control<QLineEdit>("aip")->text(), QStringLiteral("/info/"));
        QCOMPARE(world_->control<QLabel>("INFOBAR")->text(), QStringLiteral(" Welcome To Kitvane 1.0"));
        QCOMPARE(world_->control<QPushButton>("ShowOPT1")->text(), QStringLiteral("Maps"));
        QCOMPARE(world_->control<QPushButton>("SHOWOPT4")->text(), QStringLiteral("Skins"));
        // A "&" in the game name shows as it stands, not as an access key.
        QCOMPARE(world_->window->findChild<QAction*>(QStringLiteral("LG"))->text(), QStringLiteral("Launch Q && A"));
        QCOMPARE(world_->window->windowTitle(), QStringLiteral("Kitvane - Maps"));
        // Of the four types the first is shown at the start, so its folder fills the active list
        // and its name the window title.
        QCOMPARE(world_->window->active_list().folder(), games);
        QCOMPARE(world_->window->active_list().names(), QStringList{QStringLiteral("a.pak")});
        QCOMPARE(world_->window->disabled_list().folder(), disabled);
    }

    // The info folder field is written back to KVSET.KVD at each change, so a long text read at
    // start must reach the file whole after the next keystroke.
    void a_long_info_folder_survives_start_up_and_typing() {
        // 40002 characters are more than the 32767 a QLineEdit accepts by default. A field left at
        // that limit would cut the text, and the next key would write the cut text to the file.
        const QString long_folder = QStringLiteral("/") + QString(40000, QLatin1Char('d')) + QStringLiteral("/");
        QVERIFY(world_->files.write_info_folder(long_folder));
        // The profile named here doesn't exist. The record alone makes this a normal start, and no
        // settings come with it.
        QVERIFY(world_->files.write_last_profile(world_->program.file(QStringLiteral("none.KVF"))));

        QVERIFY(!world_->window->load().first_run);
        auto* field = world_->control<QLineEdit>("aip");
        QCOMPARE(field->text(), long_folder);
        // The cursor goes behind the closing slash, so the file must hold the whole folder with
        // the "x" at its very end.
        field->end(false);
        QTest::keyClick(field, 'x');

        QCOMPARE(world_->program.read(QStringLiteral("KVSET.KVD")), "\"" + (long_folder + "x").toUtf8() + "\"\r\n");
    }

    // A text far longer than any folder name is shown cut, in a field that takes no keystroke,
    // and stays whole in KVSET.KVD.
    void an_info_folder_too_long_to_show_is_kept_whole() {
        // 3 << 20 is 3145728, so with the slash the text is a little over three million characters
        // long.
        const QString huge = QStringLiteral("/") + QString(3 << 20, QLatin1Char('d'));
        QVERIFY(world_->files.write_info_folder(huge));
        QVERIFY(world_->files.write_last_profile(world_->program.file(QStringLiteral("none.KVF"))));
        const QByteArray stored = world_->program.read(QStringLiteral("KVSET.KVD"));

        QVERIFY(!world_->window->load().first_run);
        auto* field = world_->control<QLineEdit>("aip");
        // A field that holds only part of the text must not be edited, because any change would be
        // written back and replace the whole text with the part.
        QVERIFY(field->isReadOnly());
        QVERIFY(huge.startsWith(field->text()));
        QVERIFY(field->text().size() < huge.size());
        field->end(false);
        QTest::keyClick(field, 'x');

        // The workspace keeps the full folder by itself, so the shortened text in the field is for
        // display and is not read back from there.
        QCOMPARE(world_->workspace.info_folder(), huge);
        QCOMPARE(world_->program.read(QStringLiteral("KVSET.KVD")), stored);
    }

    // Last: the close asks the program to end, which means nothing outside its event loop.
    void closing_the_main_window_closes_every_other_window() {
        MainWindow& window = *world_->window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.open_options();
        // The pointer is used again after the main window has closed, so the test relies on the
        // options window being hidden by then and not destroyed.
        QWidget* options = window.options_window();
        QVERIFY(options->isVisible());
        // close() gives true only when the window accepted the request.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QVERIFY(!options->isVisible());
    }
};

// QtTest runs the slots in the order they are declared, so the closing test stays last only as
// long as new tests are put above it.
QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
