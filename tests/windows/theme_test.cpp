// The main window under the default and a dark palette, as the eye sees it: the captions on the
// stone pictures read on them, the keyboard focus shows on every picture button and list, and
// the info folder field shows in the error colour while its folder does not exist.
#include "support/dark_palette.h"
#include "windows/main_window_world.h"
#include "windows/widgets/file_list_view.h"
#include "windows/widgets/picture_button.h"
#include "support/waits.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>
#include <optional>

using kitvane::test::MainWindowWorld;
using kitvane::test::ScopedAppPalette;

namespace {

int luma(QRgb pixel) { return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000; }

int channel_distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QImage image_of(const QPixmap& grab) { return grab.toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels of a caption: those that the caption changes (`with` against `without`, the same
// place grabbed without the caption) and that stand clearly apart from the face, whose
// brightness is the middle one of the place without the caption.
int clear_caption_pixels(const QImage& with, const QImage& without) {
    std::vector<int> face;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            face.push_back(luma(without.pixel(x, y)));
    std::nth_element(face.begin(), face.begin() + long(face.size() / 2), face.end());
    const int face_luma = face[face.size() / 2];
    int clear = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y) && std::abs(luma(with.pixel(x, y)) - face_luma) >= 100)
                ++clear;
    return clear;
}

int pixels_apart(const QImage& a, const QImage& b, int threshold) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channel_distance(a.pixel(x, y), b.pixel(x, y)) >= threshold)
                ++apart;
    return apart;
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

private:
    std::optional<ScopedAppPalette> palette_;
    std::unique_ptr<MainWindowWorld> world_;

    void palettes() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark palette") << true;
    }
    // The palette first, then the window, as when the desktop's theme is dark from the start.
    void open_window(bool dark) {
        if (dark)
            palette_.emplace(kitvane::test::dark_palette());
        world_ = std::make_unique<MainWindowWorld>();
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
        world_->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(world_->window.get()));
    }
    // The client area where `control` stands, with the pictures beneath it.
    QImage grab_place(QWidget* control) const {
        return image_of(world_->window->centralWidget()->grab(control->geometry()));
    }

private Q_SLOTS:
    void cleanup() {
        if (world_)
            QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
        palette_.reset();
    }

    void captions_read_on_the_stone_data() { palettes(); }
    void captions_read_on_the_stone() {
        QFETCH(bool, dark);
        open_window(dark);
        MainWindowWorld& w = *world_;
        w.window->apply_options();  // the type buttons show "Any Type"
        const auto buttons = w.window->findChildren<kitvane::PictureButton*>();
        QCOMPARE(buttons.size(), 9);
        for (kitvane::PictureButton* button : buttons) {
            QVERIFY(!button->face().isNull());
            const QString caption = button->text();
            QVERIFY(!caption.isEmpty());
            const QImage with = grab_place(button);
            button->setText(QString());
            const QImage without = grab_place(button);
            button->setText(caption);
            const int clear = clear_caption_pixels(with, without);
            QVERIFY2(clear >= 25, qPrintable(QStringLiteral("%1: %2 clear caption pixels").arg(button->objectName()).arg(clear)));
        }
        for (const char* name : {"RAT", "Frame1"}) {
            auto* frame = w.control<QGroupBox>(name);
            const QString title = frame->title();
            const QRect title_strip(frame->geometry().topLeft(), QSize(frame->width(), frame->fontMetrics().height() + 2));
            auto grab_title = [&] { return image_of(w.window->centralWidget()->grab(title_strip)); };
            const QImage with = grab_title();
            frame->setTitle(QString());
            const QImage without = grab_title();
            frame->setTitle(title);
            const int clear = clear_caption_pixels(with, without);
            QVERIFY2(clear >= 25, qPrintable(QStringLiteral("%1: %2 clear title pixels").arg(name).arg(clear)));
        }
        // The rest follows the palette: the notes are in the palette's text colour.
        QCOMPARE(w.control<QPlainTextEdit>("AINF")->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
    }

    void keyboard_focus_shows_data() { palettes(); }
    void keyboard_focus_shows() {
        QFETCH(bool, dark);
        open_window(dark);
        MainWindowWorld& w = *world_;
        QWidget* elsewhere = w.control("aip");
        QList<QWidget*> controls;
        for (kitvane::PictureButton* button : w.window->findChildren<kitvane::PictureButton*>())
            controls << button;
        for (kitvane::FileListView* list : w.window->findChildren<kitvane::FileListView*>())
            controls << list;
        QCOMPARE(controls.size(), 11);
        for (QWidget* control : controls) {
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage unfocused = image_of(control->grab());
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            const QImage focused = image_of(control->grab());
            // A frame round the control: at least half of the pixels of a line round it.
            const int ring = control->width() + control->height();
            const int apart = pixels_apart(focused, unfocused, 80);
            QVERIFY2(apart >= ring,
                     qPrintable(QStringLiteral("%1: %2 pixels show the focus, want %3").arg(control->objectName()).arg(apart).arg(ring)));
        }
    }

    void info_folder_field_tells_when_its_folder_is_missing_data() { palettes(); }
    void info_folder_field_tells_when_its_folder_is_missing() {
        QFETCH(bool, dark);
        open_window(dark);
        MainWindowWorld& w = *world_;
        QLineEdit* field = w.window->info_folder_field();
        const QColor normal = QApplication::palette(field).color(QPalette::Text);
        const QColor base = QApplication::palette(field).color(QPalette::Base);
        const QString missing = w.program.file(QStringLiteral("info")) + QLatin1Char('/');
        // The folder is looked for away from the window's thread; the field shows the answer.
        const auto checked = [&w] { QVERIFY(kitvane::test::folder_checked(w.workspace.info_pane())); };

        // Typed as this system writes folders, but not made yet.
        field->setText(missing);
        checked();
        const QColor error = field->palette().color(QPalette::Text);
        QCOMPARE(error, kitvane::MainWindow::error_colour(QApplication::palette(field)));
        QVERIFY(channel_distance(error.rgb(), normal.rgb()) >= 80);
        QVERIFY(std::abs(luma(error.rgb()) - luma(base.rgb())) >= 60);  // readable on the box
        QCOMPARE(field->toolTip(),
                 QStringLiteral("The folder %1 does not exist: ratings and notes are not being saved.").arg(missing));

        // The pane's saves stay silent all the while (no box is expected).
        w.settings.set(kitvane::SettingsField::Type1Folder, w.program.make_folder(QStringLiteral("maps")));
        w.program.write(QStringLiteral("maps/a.pak"), "a");
        w.window->show_type(1);
        w.click_addon("A", QStringLiteral("a.pak"));
        QTest::keyClicks(w.control<QPlainTextEdit>("AINF"), QStringLiteral("unsaved"));

        // The folder made while the user was elsewhere: the window sees it when it is active again.
        w.program.make_folder(QStringLiteral("info"));
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(w.window.get(), &activated);
        checked();
        QCOMPARE(field->palette().color(QPalette::Text), normal);
        QCOMPARE(field->toolTip(), QString());

        // A folder written the other system's way names no folder here.
        field->setText(missing + QLatin1Char('\\'));
        checked();
        QCOMPARE(field->palette().color(QPalette::Text), error);
        field->setText(w.program.file(QStringLiteral("info")));
        checked();
        QCOMPARE(field->palette().color(QPalette::Text), normal);
        field->clear();
        checked();
        QCOMPARE(field->palette().color(QPalette::Text), error);
        QCOMPARE(field->toolTip(), QStringLiteral("No folder is given: ratings and notes are not being saved."));

        // The field's text, drawn: its ink is in the error colour, not the normal one. The ink is
        // every pixel far from the box's background (the temporary folder's name varies, and
        // with it how many pixels a small font fills whole).
        field->setText(w.program.file(QStringLiteral("elsewhere/")));
        checked();
        const QImage drawn = image_of(field->grab(field->rect().adjusted(3, 3, -3, -3)));
        int error_ink = 0;
        int normal_ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                if (channel_distance(pixel, base.rgb()) < 60)
                    continue;
                (channel_distance(pixel, error.rgb()) < channel_distance(pixel, normal.rgb()) ? error_ink : normal_ink)++;
            }
        QVERIFY2(error_ink >= 20 && error_ink > 4 * normal_ink,
                 qPrintable(QStringLiteral("%1 error, %2 normal").arg(error_ink).arg(normal_ink)));
    }

    // A palette that changes while the program runs (the desktop's theme switched) brings the
    // error colour for the new background.
    void the_error_colour_follows_a_new_palette() {
        open_window(false);
        QLineEdit* field = world_->window->info_folder_field();
        field->setText(world_->program.file(QStringLiteral("nowhere/")));
        QVERIFY(kitvane::test::folder_checked(world_->workspace.info_pane()));
        QCOMPARE(field->palette().color(QPalette::Text), kitvane::MainWindow::error_colour(QApplication::palette(field)));
        palette_.emplace(kitvane::test::dark_palette());
        const QColor dark_error = kitvane::MainWindow::error_colour(QApplication::palette(field));
        QVERIFY(dark_error != kitvane::MainWindow::error_colour(QPalette(Qt::white)));
        QTRY_COMPARE(field->palette().color(QPalette::Text), dark_error);
        palette_.reset();
        QTRY_COMPARE(field->palette().color(QPalette::Text), kitvane::MainWindow::error_colour(QApplication::palette(field)));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
