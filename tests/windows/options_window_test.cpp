/*
 * Drives the options window against files in a temporary folder, with scripted dialogs giving the
 * user's answers. Qt Test runs `init` before each test and each data row, so every case gets its
 * own folder, settings and window. A test that reaches a dialog first queues the answers through
 * the fake's `expect_` calls, then calls a handler or clicks a button, and then compares the
 * settings, the boxes and the files left on disk. Queuing has to come first because the handlers
 * ask while they run. `cleanup` then checks that the script was used up and that no record file
 * stayed open.
 */
#include "records/open_files.h"
#include "settings/profile.h"
#include "support/temp_folder.h"
#include "windows/options_window.h"
#include "windows/widgets/long_text.h"
#include "support/fake_dialogs.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace kitvane {
namespace {

using test::FakeDialogs;
using test::TempFolder;
using F = SettingsField;

// Expected after a failed load and after a failed save alike: both handlers show this same text.
const QString kReadError = QStringLiteral("There was an error reading the file");

// Values in `SettingsField` order: two paths, the game name at index 2, then a name and a folder
// for each of the four types. The comma in "Maps, large" would split a record if quoting failed,
// and the ampersand in "Skins & Suits" shows whether captions double it while boxes and files do
// not.
SettingsValues sample_values() {
    return {"/games/Raider/raider.bin", "/games/Raider/disabled", "Raider", "Maps, large", "/games/Raider/maps",
            "Skins & Suits", "/games/Raider/skins", "Sounds", "/games/Raider/sounds", "Mods", "/games/Raider/mods"};
}

}  // namespace

// The members are declared in the order they depend on each other. The window is built on the
// settings, the files and the fake, so it comes last and is destroyed first.
class OptionsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> dir;
    // A fixed day makes the date in the last-profile record predictable: it is written as
    // #2026-12-13#.
    FixedClock clock{QDate(2026, 12, 13)};
    std::unique_ptr<ProgramFiles> files;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<FakeDialogs> fake;
    std::unique_ptr<OptionsWindow> window;

    QString last_profile_record() const { return QString::fromUtf8(dir->read(kLastProfileFileName)); }
    QString profile(const QString& name) const { return dir->file(name); }
    // Every box shows its field, and the fields hold `values`.
    void verify_fields(const SettingsValues& values) {
        // A failing QCOMPARE returns from this helper only. The test is marked as failed, but the
        // calling test goes on with its next line.
        QCOMPARE(settings->values(), values);
        for (int i = 0; i < kSettingsFieldCount; ++i)
            QCOMPARE(window->box(SettingsField(i))->text(), values[std::size_t(i)]);
    }

private Q_SLOTS:
    // The window comes last because its constructor takes the other objects by reference. No test
    // shares state with another, so a test that needs an earlier save or choice has to make it
    // itself.
    void init() {
        dir = std::make_unique<TempFolder>();
        files = std::make_unique<ProgramFiles>(ProgramFolder(dir->path()), clock);
        settings = std::make_unique<Settings>();
        fake = std::make_unique<FakeDialogs>();
        window = std::make_unique<OptionsWindow>(*settings, *files, *fake);
    }
    void cleanup() {
        // Fails when an expected dialog never came, and prints the dialogs that came without being
        // expected, so a test need not check for stray boxes itself.
        QVERIFY2(fake->all_answered(), qPrintable(fake->unexpected.join(QLatin1Char('\n'))));
        // Every load and save, the failed ones included, must have closed its record file by the
        // time the test ends.
        QCOMPARE(open_record_files(), 0);
        // The window has to go here, before the next `init` replaces the settings, files and fake
        // it was built on.
        window.reset();
    }

    // Compares with a default-constructed `Settings`, so the window may not put values of its own
    // into the fields when it is built. With no type names set, each frame falls back to "Any
    // Type".
    void starts_with_the_settings_as_they_are() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Kitvane Options"));
        QVERIFY(window->isHidden());
        verify_fields(Settings().values());
        for (int n = 1; n <= kTypeCount; ++n)
            QCOMPARE(window->frame(n)->title(), QStringLiteral("Any Type"));
    }

    // The list names fourteen stops, eleven boxes and three buttons, and repeats the first at the
    // end. Fourteen Tab presses must therefore come round to APPPATH again, which also shows that
    // nothing else in the window takes the focus. The order is not regular: AT1 comes before AT1P,
    // but at2p before at2.
    void tab_order_follows_the_table() {
        const QStringList expected = {"APPPATH", "DISADDONPATH", "AT1", "AT1P", "at2p", "at2", "at3p", "at3",
                                      "AT4P", "AT4", "Command1", "gAMENAME", "Command2", "Command3", "APPPATH"};
        window->show();
        // `focusWidget` is null while no window of the program is active, so the window must be
        // exposed, activated and focused before the first key goes out.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), window->box(F::ApplicationPath));
        QStringList order = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, expected);
    }

    // One row for each field number. The number is turned back into a `SettingsField` in the test,
    // so a field added to the enum and counted in `kSettingsFieldCount` is covered without a
    // change here.
    void typing_sets_the_field_data() {
        QTest::addColumn<int>("field");
        for (int i = 0; i < kSettingsFieldCount; ++i)
            QTest::newRow(qPrintable(QStringLiteral("field %1").arg(i))) << i;
    }
    void typing_sets_the_field() {
        QFETCH(int, field);
        const auto f = SettingsField(field);
        QLineEdit* box = window->box(f);
        box->clear();
        // Backslash, comma, quotes and ampersand all mean something in paths, records or captions.
        // In the field they must arrive exactly as typed, since any escaping belongs to the step
        // that writes or shows them.
        QTest::keyClicks(box, QStringLiteral("C:\\Odd, \"name\" & more"));
        QCOMPARE(settings->get(f), QStringLiteral("C:\\Odd, \"name\" & more"));
        // and the other way: a field set elsewhere shows at once
        settings->set(f, QStringLiteral("set elsewhere"));
        QCOMPARE(box->text(), QStringLiteral("set elsewhere"));
    }

    // Every type gets its own row, so a name box wired to the wrong frame fails under that type's
    // number.
    void frame_caption_follows_every_keystroke_data() {
        QTest::addColumn<int>("type");
        for (int n = 1; n <= kTypeCount; ++n)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(n))) << n;
    }
    // The caption must change with the text itself and not when the box loses focus, so it is
    // compared after every key: "M", "Ma", "Map", "Maps".
    void frame_caption_follows_every_keystroke() {
        QFETCH(int, type);
        QLineEdit* name = window->box(Settings::name_field(type));
        name->clear();
        // A cleared name gives an empty caption. "Any Type" is where the frames start, not what an
        // emptied box returns to.
        QCOMPARE(window->frame(type)->title(), QString());
        const QString typed = QStringLiteral("Maps");
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(name, typed[i].toLatin1());
            QCOMPARE(window->frame(type)->title(), typed.left(i + 1));
        }
        // an ampersand is shown as it stands, not taken as an access key
        QTest::keyClicks(name, QStringLiteral(" & Skins"));
        QCOMPARE(window->frame(type)->title(), QStringLiteral("Maps && Skins"));
        // The other frames must still have their starting caption, so typing one name may not
        // refresh a neighbour with something else.
        for (int other = 1; other <= kTypeCount; ++other) {
            if (other != type)
                QCOMPARE(window->frame(other)->title(), QStringLiteral("Any Type"));
        }
    }

    void apply_hides_and_tells_the_main_window() {
        // The spy has to be connected before the click, as it counts only signals sent after it
        // was made.
        QSignalSpy applied(window.get(), &OptionsWindow::applied);
        window->show();
        QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QVERIFY(window->isHidden());
    }

    void closing_and_reopening_keeps_the_values() {
        // Becomes null if closing deletes the window. The main window keeps one options window and
        // shows it again, so a close may only hide it.
        QPointer<OptionsWindow> alive(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClicks(window->box(F::GameName), QStringLiteral("Raider"));
        QTest::keyClicks(window->box(F::Type2Folder), QStringLiteral("/games/maps"));
        QVERIFY(window->close());
        QVERIFY(window->isHidden());
        // Gives events posted by the close a chance to run before the pointer is checked.
        QCoreApplication::processEvents();
        QVERIFY(alive);
        window->show();
        QCOMPARE(window->box(F::GameName)->text(), QStringLiteral("Raider"));
        QCOMPARE(window->box(F::Type2Folder)->text(), QStringLiteral("/games/maps"));
        QCOMPARE(settings->game_name(), QStringLiteral("Raider"));
    }

    // Goes the whole way round: save, overwrite every field, load. The last-profile record must
    // hold the same date and path after either step.
    void save_then_load_gives_back_the_eleven_values() {
        settings->set_from(sample_values());
        const QString path = profile(QStringLiteral("raider.KVF"));
        fake->expect_save_file(path);
        fake->expect_inform();
        window->save_settings();
        // After a save that worked, the message shows the path of the file written.
        QCOMPARE(fake->shown.last().text, path);
        QCOMPARE(last_profile_record(), "#2026-12-13#,\"" + path + "\"\r\n");

        // Eleven different short values, so a field the load skips, or fills from its neighbour,
        // shows up in the comparison.
        settings->set_from({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"});
        // Without this the record left by the save would already match, and a load that wrote no
        // record would pass.
        dir->write(kLastProfileFileName, "stale");
        QSignalSpy applied(window.get(), &OptionsWindow::applied);
        fake->expect_open_file(path);
        window->load_settings();
        verify_fields(sample_values());
        QCOMPARE(window->frame(2)->title(), QStringLiteral("Skins && Suits"));
        QCOMPARE(last_profile_record(), "#2026-12-13#,\"" + path + "\"\r\n");
        QCOMPARE(applied.count(), 0);  // loading does not apply
        // Three entries: the save dialog, the message after the save, and the open dialog. A
        // fourth would be a message after the load.
        QCOMPARE(fake->shown.size(), 3);  // no message after a load
    }

    // A loaded value shows in its box as it stands and the field keeps it whole.
    void loaded_values_are_kept_whole_data() {
        // The first row is longer than the 32767 characters a QLineEdit holds by default, so it
        // fails if the boxes keep that limit: the text would be cut and the cut could flow back
        // into the field.
        QTest::addColumn<QString>("value");
        QTest::newRow("longer than a box usually takes") << QString(40000, QLatin1Char('x'));
        QTest::newRow("line break inside") << QStringLiteral("two\nlines");
        QTest::newRow("accents and symbols") << QStringLiteral("Cartes \u00e9t\u00e9 \u00a7 \u20ac, 100%");
    }
    void loaded_values_are_kept_whole() {
        QFETCH(QString, value);
        Settings saved;
        // The same value goes into all the fields, so both the records with one value and those
        // with a pair have to carry it.
        for (int i = 0; i < kSettingsFieldCount; ++i)
            saved.set(SettingsField(i), value);
        const QString path = profile(QStringLiteral("odd.KVF"));
        QVERIFY(write_profile(saved, path));
        // The expectation is read back from the file and not taken from `value`, so this test
        // judges only the way from profile to window, not what the format does to a line break.
        const SettingsValues expected = read_profile(path).values;  // as the record format gives it back

        fake->expect_open_file(path);
        window->load_settings();
        QCOMPARE(settings->values(), expected);
        // Index 2 is the game name. Equal lengths mean that the box dropped nothing.
        QCOMPARE(window->box(F::GameName)->text().size(), expected[2].size());
    }

    // A value far too long to lay out (a damaged profile) shows cut in a read-only box, and the
    // field keeps it whole: the cut text never goes back into the settings, and a save writes
    // the whole value.
    void a_value_too_long_to_show_is_kept_whole() {
        // Seven characters over the limit. The box must end with the last "g", and "the end" may
        // exist only in the field.
        const QString huge = QString(kLongestShownInBox, QLatin1Char('g')) + QStringLiteral("the end");
        SettingsValues values = sample_values();
        values[std::size_t(F::GameName)] = huge;
        // The type name is used as well because it feeds a second display, the frame caption,
        // which has its own shorter limit.
        values[std::size_t(F::Type1Name)] = huge;
        settings->set_from(values);

        QCOMPARE(settings->values(), values);
        for (const F field : {F::GameName, F::Type1Name}) {
            QCOMPARE(window->box(field)->text(), huge.left(kLongestShownInBox));
            // Read-only keeps the user from editing the cut text, which would otherwise replace
            // the whole value in the settings.
            QVERIFY(window->box(field)->isReadOnly());
        }
        // Only boxes that show a cut value are locked; a neighbour with a short value stays open
        // for typing.
        QVERIFY(!window->box(F::Type1Folder)->isReadOnly());
        // The caption is cut to `kLongestCaption` characters and an ellipsis is added, so it is
        // one character longer than the limit.
        QCOMPARE(window->frame(1)->title(), huge.left(kLongestCaption) + QChar(0x2026));

        const QString path = profile(QStringLiteral("huge.KVF"));
        fake->expect_save_file(path);
        fake->expect_inform();
        window->save_settings();
        // Read back from disk, so this covers the settings as the save handler wrote them and not
        // just as they stand in memory.
        QCOMPARE(read_profile(path).values, values);

        // A value that fits is shown whole and can be typed over again.
        settings->set(F::GameName, QStringLiteral("Raider"));
        QCOMPARE(window->box(F::GameName)->text(), QStringLiteral("Raider"));
        QVERIFY(!window->box(F::GameName)->isReadOnly());
    }

    void failed_load_changes_no_field_data() {
        // An empty array means that no file is written, so the "empty file" row holds a lone line
        // break to be told apart from "missing file".
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("only three records") << QByteArray("\"/a\"\r\n\"/b\"\r\n\"c\"\r\n");
        QTest::newRow("empty file") << QByteArray("\r\n");
        // The rows before the last are complete, so ten of the eleven values can be read. The load
        // must still change nothing, which means reading everything before setting the first
        // field.
        QTest::newRow("last record short of a value")
            << QByteArray("\"/a\"\r\n\"/b\"\r\n\"c\"\r\n\"d\",\"e\"\r\n\"f\",\"g\"\r\n\"h\",\"i\"\r\n\"j\"\r\n");
    }
    void failed_load_changes_no_field() {
        QFETCH(QByteArray, content);
        const QString path = profile(QStringLiteral("broken.KVF"));
        if (!content.isEmpty())
            TempFolder::write_file(path, content);
        // The fields need known values before the load; with empty ones, a load that cleared them
        // would go unnoticed.
        settings->set_from(sample_values());
        fake->expect_open_file(path);
        fake->expect_inform();
        window->load_settings();
        QCOMPARE(fake->shown.last().text, kReadError);
        verify_fields(sample_values());
        // A profile that could not be read must not be recorded as the last one used.
        QVERIFY(!dir->exists(kLastProfileFileName));
    }

    void failed_save_reports_it() {
        // The folder in this path is never made, so the file cannot be created there.
        const QString path = dir->file(QStringLiteral("no such folder/raider.KVF"));
        fake->expect_save_file(path);
        fake->expect_inform();
        window->save_settings();
        QCOMPARE(fake->shown.last().text, kReadError);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!dir->exists(kLastProfileFileName));
    }

    // One dialog serves both buttons: it offers no filter the first time and "*.KVF" from then
    // on, and starts on the file chosen last, whichever button chose it.
    void the_dialog_remembers_its_filter_and_file_data() {
        QTest::addColumn<bool>("save_first");
        QTest::newRow("save first") << true;
        QTest::newRow("load first") << false;
    }
    void the_dialog_remembers_its_filter_and_file() {
        QFETCH(bool, save_first);
        const QString path = profile(QStringLiteral("first.KVF"));
        if (save_first) {
            fake->expect_save_file(path);
            fake->expect_inform();
            window->save_settings();
        } else {
            // Written directly and not through the window, so that the load is the first time the
            // dialog is used.
            QVERIFY(write_profile(*settings, path));
            fake->expect_open_file(path);
            window->load_settings();
        }
        QCOMPARE(fake->shown.first().request.filter, QString());
        QCOMPARE(fake->shown.first().request.file_name, QString());

        // Both dialogs are cancelled here. The second one still has to start on `path`, so a
        // cancel may not clear the remembered file.
        fake->expect_open_file(std::nullopt);
        window->load_settings();
        fake->expect_save_file(std::nullopt);
        window->save_settings();
        // Looks at the last two entries only. After a save first there are four, so 2 and 3 are
        // checked; after a load first there are three, so 1 and 2 are.
        for (qsizetype i = fake->shown.size() - 2; i < fake->shown.size(); ++i) {
            QCOMPARE(fake->shown[i].request.filter, QStringLiteral("*.KVF"));
            QCOMPARE(fake->shown[i].request.file_name, path);
        }
        QCOMPARE(window->profile_dialog().file_name, path);
    }

    // A cancelled dialog ends the handler: nothing is saved, loaded or written, and no message
    // is shown, also when an earlier choice is still remembered.
    void cancelled_dialog_changes_nothing_data() {
        // The rows with an earlier choice matter because a file name is then still remembered: a
        // handler that looked at the name and not at the answer would go on and use it.
        QTest::addColumn<bool>("earlier_choice");
        QTest::addColumn<bool>("saving");
        QTest::newRow("first save") << false << true;
        QTest::newRow("first load") << false << false;
        QTest::newRow("save after a save") << true << true;
        QTest::newRow("load after a save") << true << false;
    }
    void cancelled_dialog_changes_nothing() {
        QFETCH(bool, earlier_choice);
        QFETCH(bool, saving);
        const QString path = profile(QStringLiteral("earlier.KVF"));
        if (earlier_choice) {
            fake->expect_save_file(path);
            fake->expect_inform();
            window->save_settings();
        }
        const QByteArray saved = earlier_choice ? TempFolder::read_file(path) : QByteArray();
        const QByteArray last = dir->exists(kLastProfileFileName) ? dir->read(kLastProfileFileName) : QByteArray();
        const qsizetype shown_before = fake->shown.size();

        // Set after the earlier save, so the file holds other values than the window. A save that
        // ran in spite of the cancel would change its bytes.
        settings->set_from(sample_values());
        if (saving) {
            fake->expect_save_file(std::nullopt);
            window->save_settings();
        } else {
            fake->expect_open_file(std::nullopt);
            window->load_settings();
        }
        QCOMPARE(fake->shown.size(), shown_before + 1);  // the dialog and no message
        verify_fields(sample_values());
        QCOMPARE(earlier_choice ? TempFolder::read_file(path) : QByteArray(), saved);
        // With no earlier choice the file must still be absent; with one it must still be there.
        QCOMPARE(QFileInfo::exists(path), earlier_choice);
        QCOMPARE(dir->exists(kLastProfileFileName) ? dir->read(kLastProfileFileName) : QByteArray(), last);
    }

    void saving_over_a_profile_asks_first() {
        const QString path = profile(QStringLiteral("raider.KVF"));
        QVERIFY(write_profile(*settings, path));
        // Holds the default values, while the settings are changed on the next line, so any write
        // to the file would show.
        const QByteArray before = TempFolder::read_file(path);
        settings->set_from(sample_values());

        fake->expect_save_file_refusing_overwrite(path);
        window->save_settings();
        // The question belongs to the file dialog itself: the window asks for it through the
        // request and treats a refusal like a cancel, with no message and no record.
        QVERIFY(fake->shown.last().request.confirm_overwrite);
        QCOMPARE(fake->overwrites_refused, 1);
        QCOMPARE(TempFolder::read_file(path), before);
        QVERIFY(!dir->exists(kLastProfileFileName));

        // a Yes there replaces it
        fake->expect_save_file(path);
        fake->expect_inform();
        window->save_settings();
        QCOMPARE(read_profile(path).values, sample_values());
    }

    // Every box of Save Settings and Load Settings belongs to this window: it opens over it.
    void the_boxes_belong_to_the_options_window() {
        fake->expect_save_file(profile(QStringLiteral("mine.KVF")));
        fake->expect_inform();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        fake->expect_save_file(dir->file(QStringLiteral("no such folder/x.KVF")));
        fake->expect_inform();
        window->save_settings();
        fake->expect_open_file(profile(QStringLiteral("missing.KVF")));
        fake->expect_inform();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(fake->shown.size(), 6);
        // `std::as_const` keeps the range loop from detaching the Qt container, which would copy
        // it.
        for (const FakeDialogs::Shown& shown : std::as_const(fake->shown))
            QCOMPARE(shown.parent, window.get());
    }

    // The labels before the first two boxes are wider than the gap before them; a click on the
    // left end of a box, where a label reaches, still reaches the box.
    void a_click_anywhere_on_a_box_focuses_it_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("x");  // from the box's left edge, in pixels
        // Three boxes at three distances give nine rows. One pixel in lies at the very edge, and
        // 40 is well inside the box.
        for (const char* name : {"APPPATH", "DISADDONPATH", "gAMENAME"}) {
            for (const int x : {1, 10, 40}) {
                QTest::addRow("%s at %d", name, x) << QString::fromLatin1(name) << x;
            }
        }
    }
    void a_click_anywhere_on_a_box_focuses_it() {
        QFETCH(QString, name);
        QFETCH(int, x);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* target = window->findChild<QLineEdit*>(name);
        QVERIFY(target);
        // Puts the focus elsewhere first; APPPATH has it when the window opens, so its rows would
        // pass without any click.
        window->box(F::Type4Name)->setFocus();
        const QPoint at = target->mapTo(window.get(), QPoint(x, target->height() / 2));
        // `childAt` returns the topmost child at that point, so a label lying over the box is
        // reported here before the click is tried.
        QCOMPARE(window->childAt(at), target);
        // Through the window, so that the click goes to whatever lies on top there.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(QApplication::focusWidget(), target);
    }
};

}  // namespace kitvane

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(kitvane::OptionsWindowTest)
#include "options_window_test.moc"
