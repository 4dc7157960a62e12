// What the eye needs: the rating bar shows when it has the focus, the pane's caption ends with
// "…" where an add-on's name is too long for it, the options window's boxes stay readable
// under a dark palette, and a screen reader hears the options window as a window.
#include "support/dark_palette.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/widgets/elided_title.h"

#include <QAccessible>
#include <QGroupBox>
#include <QScrollBar>
#include <QtTest>

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;

namespace {

// The contrast ratio of two colours as WCAG counts it, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is made linear first, then weighted by how bright the eye
    // finds it. The weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, and
    // two equal colours give 1.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour is always divided by the darker one, so callers may pass text and
    // background in either order.
    return la > lb ? la / lb : lb / la;
}

}  // namespace

// Each test, and each data row, builds its own MainWindowWorld, so no selection, focus or palette
// state of a window carries over to the next.
class FocusAndCaptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Grabs the same bar without and with the focus and compares the two images, so the test holds
    // for any style of mark as long as it lies at the edge.
    void rating_bar_shows_the_focus() {
        MainWindowWorld world;
        world.set_up_folders({QStringLiteral("a.pak")}, {});
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        world.window->activateWindow();
        // A widget gets the keyboard focus only while its window is the active one, so the focus
        // checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(world.window.get()));
        // The bar is checked to be enabled once an add-on is selected; a disabled widget would not
        // take the focus.
        world.click_addon("A", QStringLiteral("a.pak"));
        auto* bar = world.control<QScrollBar>("HScroll1");
        QVERIFY(bar->isEnabled());

        // The focus is first parked on another control, so that the first image surely shows the
        // bar unfocused.
        world.control("ActivateAddon")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!bar->hasFocus());
        const QImage without = bar->grab().toImage();
        bar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bar->hasFocus());
        const QImage with = bar->grab().toImage();
        QVERIFY(with != without);
        // The mark runs round the edge: a good part of the outermost two rings of pixels changes.
        int ring = 0;
        int changed = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                // Distance to the nearest edge, counted from 0: in a bar 100 wide and 17 high, (0,
                // 5) gives 0, (98, 5) gives 1 and (2, 5) gives 2, which is skipped.
                const int from_edge = std::min({x, y, with.width() - 1 - x, with.height() - 1 - y});
                if (from_edge > 1)
                    continue;
                ++ring;
                changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
            }
        }
        // At least a third of the ring must differ. A 100 x 17 bar has 1700 - 96 * 13 = 452 ring
        // pixels, so 151 changed ones pass and 150 do not. A small change in one spot is therefore
        // not enough.
        QVERIFY2(changed * 3 >= ring, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(ring)));
    }

    void pane_caption_fits_its_frame_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << QStringLiteral("a.pak") << false;
        // A group box reads a single ampersand in its title as a shortcut mark, so this name is
        // whole on screen only if the title doubles it.
        QTest::newRow("with an ampersand") << QStringLiteral("R&D.pak") << false;
        QTest::newRow("long") << QStringLiteral("a_very_long_addon_name_from_a_site_that_likes_long_names_v2_final.pak")
                              << true;
        QTest::newRow("long with spaces") << QStringLiteral("The Big Pack Of Maps For Every Mode Of The Game Vol 2.zip")
                                          << true;
    }
    void pane_caption_fits_its_frame() {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        MainWindowWorld world;
        world.set_up_folders({name}, {});
        world.click_addon("A", name);
        auto* frame = world.control<QGroupBox>("Frame1");
        const QString caption = QStringLiteral(" Addon Info - ") + name;
        QString shown = frame->title();
        // Undoes the doubling to get the text as drawn: "R&&D.pak" counts as "R&D.pak", both for
        // the width and for the comparison.
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        QVERIFY(QFontMetrics(frame->font()).horizontalAdvance(shown) <= kitvane::title_room(frame));
        if (!elided) {
            QCOMPARE(shown, caption);
            QCOMPARE(frame->toolTip(), QString());
            return;
        }
        // The ellipsis is one character, not three dots, which is why chopping one character below
        // leaves just the kept start of the caption.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(caption.startsWith(shown.chopped(1)));
        // The fixed start of the caption takes 14 characters and the ellipsis one, so at least 6
        // characters of the name must remain.
        QVERIFY(shown.size() > 20);  // as much of the name as there is room for
        QCOMPARE(frame->toolTip(), caption);
    }

    // The three boxes at the top and their labels, before and after the palette changes.
    void options_window_stays_readable_data() {
        QTest::addColumn<bool>("dark_first");
        QTest::newRow("dark palette from the start") << true;
        QTest::newRow("dark palette after the window was made") << false;
    }
    void options_window_stays_readable() {
        QFETCH(bool, dark_first);
        // Declared before the world so that it is destroyed after it: the palette object outlives
        // the windows in both rows, whenever it was filled.
        std::optional<kitvane::test::ScopedAppPalette> dark;
        if (dark_first)
            dark.emplace(kitvane::test::dark_palette());
        MainWindowWorld world;
        kitvane::OptionsWindow* options = world.window->options_window();
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options));
        // In this row the window is already on screen with the old palette, so its colours must
        // follow the change and not just be right when it is made.
        if (!dark_first)
            dark.emplace(kitvane::test::dark_palette());
        for (const SettingsField field : {SettingsField::ApplicationPath, SettingsField::DisabledPath, SettingsField::GameName}) {
            const QPalette box = options->box(field)->palette();
            // 4.5 is the WCAG minimum for text of normal size. A box draws its text on Base, so
            // these two roles are the pair to compare.
            QVERIFY2(contrast(box.color(QPalette::Text), box.color(QPalette::Base)) >= 4.5,
                     qPrintable(options->box(field)->objectName()));
        }
        for (const char* name : {"Label1", "Label2", "LABEL3"}) {
            auto* label = options->findChild<QWidget*>(QString::fromLatin1(name));
            // A label is measured against the window's background, using the window's own palette.
            QVERIFY2(contrast(label->palette().color(QPalette::WindowText), options->palette().color(QPalette::Window)) >= 4.5,
                     name);
        }
    }

    void options_window_is_a_window_to_a_screen_reader() {
        MainWindowWorld world;
        QAccessibleInterface* options = QAccessible::queryAccessibleInterface(world.window->options_window());
        QVERIFY(options);
        QCOMPARE(options->role(), QAccessible::Window);
        QCOMPARE(options->text(QAccessible::Name), QStringLiteral("Kitvane Options"));
        QCOMPARE(QAccessible::queryAccessibleInterface(world.window.get())->role(), QAccessible::Window);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included below
// it.
QTEST_MAIN(FocusAndCaptionsTest)
#include "focus_and_captions_test.moc"
