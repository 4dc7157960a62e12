// The welcome window: its controls and texts, the info folder its load sets, and Close.
#include "platform/clock.h"
#include "settings/program_files.h"
#include "support/temp_folder.h"
#include "windows/welcome_window.h"
#include "windows/main_window_world.h"
#include "windows/widgets/twips.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using kitvane::WelcomeWindow;
using kitvane::test::TempFolder;

// Checks the welcome window: where its controls stand, what they say, and what opening it does to
// the workspace. Qt Test runs the slots on one object, so the fields below are shared and keep
// their state from test to test. The table test, the size test and the opening test use the shared
// workspace_. The two tests about where the program keeps its files build their own ProgramFiles
// and Workspace, because each needs a different program place.
class WelcomeWindowTest : public QObject {
    Q_OBJECT

private:
    // Fields are initialised in the order they are declared, and files_ takes this folder's path
    // and clock_, so both must stay above it.
    TempFolder program_;
    kitvane::FixedClock clock_{QDate(2024, 3, 9)};
    kitvane::ProgramFiles files_{kitvane::ProgramFolder(program_.path()), clock_};
    kitvane::Settings settings_;
    kitvane::test::FakeStarter starter_;
    kitvane::SystemFileSystem fs_;
    // Built from the four fields before it, so it must stay below them.
    kitvane::Workspace workspace_{settings_, files_, starter_, fs_};

private Q_SLOTS:
    void control_stands_in_its_place_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // in twips
        QTest::addColumn<QString>("text");
        // The control's name serves twice: as the row's tag in the test report and as the key the
        // test looks the control up by.
        const auto row = [](const char* name, QRect place, const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(name) << place << text;
        };
        row("Label1", {120, 120, 9615, 615},
            QStringLiteral("Kitvane has detected this is the fist time you have used Kitvane. Thank you for "
                           "downloading Kitvane."));
        row("Label2", {120, 360, 9375, 495}, QStringLiteral("Here are some instructions to get you started."));
        row("Label3", {120, 600, 9375, 375},
            QStringLiteral("First start by clicking on the Setup Menu in the main window, this options window "
                           "should appear."));
        // The negative x puts the picture's left edge outside the window. The empty text means
        // that only the place is checked for this label.
        row("Image1", {-2040, 600, 10860, 8010}, QString());
        row("Label6", {9000, 960, 2535, 1935},
            QStringLiteral("These are the only options you need to get Kitvane working. I reccomend you also look "
                           "at the install addons option under the menu, as this allows you quickly to instal "
                           "downloaded addons from places such as the desktop to your game."));
        row("Shape1", {6480, 4320, 375, 375}, QString());
        row("Frame1", {5640, 4920, 3135, 1575}, QString());
        // QDir::homePath() makes the expected text follow whoever runs the test. The comparison is
        // exact, so the runs of 17 and 34 spaces count too.
        row("Label5", {120, 0, 2895, 1575},
            QStringLiteral("Please note ALLWAYS make sure you add / after the folder path.") + QString(17, u' ') +
                QStringLiteral("E.g ") + QDir::homePath() + QStringLiteral("/games/ = correct") + QString(34, u' ') +
                QDir::homePath() + QStringLiteral("/games = wrong."));
        row("Command1", {9240, 8160, 1695, 375}, QStringLiteral("Close"));
    }
    void control_stands_in_its_place() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        WelcomeWindow window(workspace_);
        // Looked up as a plain QWidget, so one test body serves labels, buttons and other
        // controls; the casts further down choose which text check applies.
        auto* control = window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), kitvane::twips_rect(place.x(), place.y(), place.width(), place.height()));
        // Labels with an empty expected text are skipped, while a button's text is compared
        // whatever the row holds.
        if (auto* label = qobject_cast<QLabel*>(control); label && !text.isEmpty())
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
    }

    // The warning tells of the button the main window really has and of this start's default
    // info folder; the line at the foot of the picture tells where the program keeps its own
    // files, or that it cannot keep them. Both stand where the window has room for their text.
    void texts_name_this_installation_data() {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("writable");
        QTest::newRow("portable") << true << true;
        QTest::newRow("installed") << false << true;
        QTest::newRow("installed, nowhere to keep the files") << false << false;
    }
    void texts_name_this_installation() {
        QFETCH(bool, portable);
        QFETCH(bool, writable);
        TempFolder home;
        const QString config = home.path() + QStringLiteral("/a rather long configuration folder/kitvane");
        const QString data = home.path() + QStringLiteral("/.local/share/kitvane/");
        // The failure is handed in as a value, so the row without a writable place needs no
        // read-only folder on the disk.
        const kitvane::Status problem =
            writable ? kitvane::Status::success()
                     : kitvane::Status::failure(QStringLiteral("Cannot write in the folder %1: read-only file system.").arg(config));
        // A portable place has the program's folder for both its own files and the default info
        // folder; an installed one has config for the first and data for the second.
        const kitvane::ProgramPlace place{kitvane::ProgramFolder(portable ? program_.path() : config), portable,
                                          portable ? program_.path() + QLatin1Char('/') : data, problem};
        const kitvane::ProgramFiles files(place, clock_);
        kitvane::Workspace workspace(settings_, files, starter_, fs_);
        WelcomeWindow window(workspace);
        // Takes out zero-width spaces (U+200B), which allow a line break without being seen, so
        // that the long paths can be compared as plain text.
        const auto shown = [](QString text) { return text.remove(QChar(0x200B)); };

        auto* warning = window.findChild<QLabel*>(QStringLiteral("Label7"));
        QCOMPARE(shown(warning->text()),
                 QStringLiteral("IT IS VERY IMPORTANT!!! That you click the < Show Extra Options > button on the main "
                                "window, and type in a directory where Kitvane can store addon info files. Default is ") +
                     place.default_info_folder);
        // Position and width must match this rectangle exactly, but its height is only a minimum,
        // since a long path may need more lines.
        const QRect table = kitvane::twips_rect(9000, 5400, 2535, 1455);
        QCOMPARE(warning->pos(), table.topLeft());
        QCOMPARE(warning->width(), table.width());
        QVERIFY(warning->height() >= table.height());
        // heightForWidth gives the height the wrapped text needs at the label's width; a smaller
        // label would cut off its last lines.
        QVERIFY(warning->height() >= warning->heightForWidth(warning->width()));
        // The rectangle ends at 5400 + 1455 = 6855 twips and the Close button starts at 8160, so
        // the label can grow by less than 1305 twips before it reaches the button.
        QVERIFY(warning->geometry().bottom() < window.findChild<QPushButton*>(QStringLiteral("Command1"))->y());

        auto* place_line = window.findChild<QLabel*>(QStringLiteral("FilesPlace"));
        QVERIFY(place_line);
        if (writable) {
            QCOMPARE(shown(place_line->text()),
                     QStringLiteral("Kitvane keeps its own files (KVSET.KVD, KitvaneUSRD.Dat) in ") + place.folder.path());
        } else {
            // Only the start and the end of the text are fixed here: the problem's message first,
            // then what it means for the settings.
            QVERIFY2(shown(place_line->text()).startsWith(problem.message()), qPrintable(place_line->text()));
            QVERIFY(place_line->text().endsWith(QStringLiteral("Your settings will not be kept when Kitvane closes.")));
        }
    }

    // A program folder that cannot take the files (a file stands where the folder should be):
    // typing an info folder tells so once, with what it means, however many keys are typed.
    void told_once_when_the_files_cannot_be_kept() {
        TempFolder home;
        // With a plain file named config, the path config/kitvane has a parent that is no folder,
        // so it cannot be created.
        home.write(QStringLiteral("config"), "a file, not a folder");
        const QString config = home.file(QStringLiteral("config")) + QStringLiteral("/kitvane");
        const kitvane::Status problem =
            kitvane::Status::failure(QStringLiteral("Cannot create the folder %1: not a directory.").arg(config));
        const kitvane::ProgramFiles files(
            kitvane::ProgramPlace{kitvane::ProgramFolder(config), false, home.path() + QLatin1Char('/'), problem}, clock_);
        kitvane::Settings settings;
        kitvane::test::FakeDialogs dialogs;
        kitvane::MemoryRegistry registry;
        kitvane::Workspace workspace(settings, files, starter_, fs_);
        kitvane::MainWindow window(settings, workspace, dialogs, starter_, registry);
        // Must come before the typing, because the error is shown while the keys are being sent.
        dialogs.expect_error();
        // Sends six separate key clicks, so the field changes six times, yet just one dialog may
        // result.
        QTest::keyClicks(window.info_folder_field(), QStringLiteral("/tmp/x"));
        QVERIFY2(dialogs.all_answered(), qPrintable(dialogs.unexpected.join(QLatin1Char('\n'))));
        // Checked before constFirst() is used, which needs a list that is not empty.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.constFirst().text,
                 problem.message() + QStringLiteral(" Your settings will not be kept when Kitvane closes."));
    }

    void window_has_its_caption_size_and_picture() {
        WelcomeWindow window(workspace_);
        QCOMPARE(window.windowTitle(), QStringLiteral("Welcome To Kitvane"));
        QCOMPARE(window.size(), QSize(kitvane::px(11625), kitvane::px(8655)));
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        // The screenshot of the main window, at its natural size.
        const QPixmap picture = window.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap();
        // Agrees with the Image1 row: at 15 twips to a pixel, 10860 by 8010 twips is 724 by 534
        // pixels, so the picture fills its label without scaling.
        QCOMPARE(picture.size(), QSize(724, 534));
    }

    void opening_sets_the_info_folder_and_close_ends_the_wait() {
        QStringList changes;
        connect(&workspace_, &kitvane::Workspace::info_folder_changed, this,
                [&changes](const QString& text) { changes << text; });
        // Arranged before open(), which does not return until the window is closed; without it the
        // test would wait there.
        kitvane::test::close_next_modal_window();
        WelcomeWindow::open(nullptr, workspace_);
        // Compares the whole list, so the folder must be announced exactly once, with its closing
        // slash.
        QCOMPARE(changes, QStringList{program_.path() + QLatin1Char('/')});
        QCOMPARE(workspace_.info_folder(), files_.default_info_folder());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

// Makes the application object that widgets need, then runs the test slots. The .moc include is
// needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WelcomeWindowTest)
#include "welcome_window_test.moc"
