// The windows on a 1280 x 1024 screen at the desktop scale of QT_SCALE_FACTOR (the test runs at
// 1, 1.5 and 2): every window, the main window with its extra options row open, lies whole on
// the screen with every control inside it, and the pictures are read from their twice-sized
// twins where the screen is 1.5 or more times as dense, shown at the size of the plain ones.
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/welcome_window.h"
#include "windows/widgets/built_in_picture.h"
#include "windows/widgets/picture_button.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

using kitvane::test::MainWindowWorld;

namespace {

// The desktop scale this run stands at.
double desktop_scale() {
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

bool twins_expected() { return desktop_scale() >= 1.5; }

// The height in screen pixels of the smallest letters a window may show (a font of 7 points).
constexpr double kSmallestReadable = 9;

enum class Which { MainWindow, MainWindowAtBottomRight, OptionsWindow, WelcomeWindow };

// Where a window, frame included, stands past the screen's edge, and where a control that takes
// the keyboard stands past the window's.
QStringList outside(const QWidget* window) {
    QStringList problems;
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!room.contains(frame))
        problems << QStringLiteral("%1 stands at %2,%3 %4x%5 on a screen of %6x%7")
                        .arg(window->objectName())
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                        .arg(room.width()).arg(room.height());
    for (const QWidget* control : window->findChildren<const QWidget*>()) {
        // The controls a user works with; pictures and bars may reach past the edge on purpose.
        if (control->window() != window || !control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus)
            continue;
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(place))
            problems << QStringLiteral("%1 of %2 stands at %3,%4 %5x%6 past the window's edge (%7x%8)")
                            .arg(control->objectName(), window->objectName())
                            .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                            .arg(window->width()).arg(window->height());
    }
    return problems;
}

}  // namespace

class ScaledScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // The screen is 1280 x 1024 device pixels, whatever the scale.
        QVERIFY(std::abs(screen->geometry().width() * screen->devicePixelRatio() - 1280) <= 1);
        QVERIFY(std::abs(screen->geometry().height() * screen->devicePixelRatio() - 1024) <= 1);
        QCOMPARE(screen->devicePixelRatio(), desktop_scale());
    }

    void every_window_lies_whole_on_the_screen_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("main window, extra options open") << int(Which::MainWindow);
        QTest::newRow("main window, extra options open at the bottom right") << int(Which::MainWindowAtBottomRight);
        QTest::newRow("options window") << int(Which::OptionsWindow);
        QTest::newRow("welcome window") << int(Which::WelcomeWindow);
    }

    void every_window_lies_whole_on_the_screen() {
        QFETCH(int, which);
        MainWindowWorld world;
        std::unique_ptr<QWidget> own;
        QWidget* window = nullptr;
        switch (Which(which)) {
        case Which::MainWindow:
        case Which::MainWindowAtBottomRight:
            window = world.window.get();
            if (Which(which) == Which::MainWindowAtBottomRight) {
                const QRect room = window->screen()->availableGeometry();
                window->move(room.bottomRight() - QPoint(window->width() / 2, window->height() / 2));
            }
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            world.window->show_extra_options();
            break;
        case Which::OptionsWindow:
            window = world.window->options_window();
            window->show();
            break;
        case Which::WelcomeWindow:
            own = std::make_unique<kitvane::WelcomeWindow>(world.workspace);
            window = own.get();
            window->show();
            break;
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QStringList problems = outside(window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // A window shrunk to the screen keeps a font that can be read: its letters at least as
        // tall on the screen as those of the smallest desktop font.
        const double letters = QFontInfo(window->font()).pixelSize() * window->devicePixelRatio();
        QVERIFY2(letters >= kSmallestReadable, qPrintable(QStringLiteral("letters %1 pixels tall").arg(letters)));
    }

    // The info folder field, in the extra options row, can be seen whole and typed into.
    void the_info_folder_field_shows_whole_once_the_row_is_open() {
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        world.window->show_extra_options();
        QCoreApplication::processEvents();
        QLineEdit* field = world.window->info_folder_field();
        const QRect place(field->mapToGlobal(QPoint(0, 0)), field->size());
        QVERIFY2(world.window->screen()->availableGeometry().contains(place),
                 qPrintable(QStringLiteral("the field stands at %1,%2 %3x%4")
                                .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
        QVERIFY(field->visibleRegion().boundingRect() == field->rect());
    }

    void pictures_come_at_the_screens_density_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("marble") << ":/kitvane/marble.png" << QSize(256, 128);
        QTest::newRow("sandstone") << ":/kitvane/sandstone.png" << QSize(200, 142);
        QTest::newRow("tiles") << ":/kitvane/tiles.png" << QSize(256, 256);
        QTest::newRow("emblem") << ":/kitvane/emblem.png" << QSize(32, 32);
        QTest::newRow("logo") << ":/kitvane/logo.png" << QSize(161, 61);
        QTest::newRow("picicon") << ":/kitvane/picicon.png" << QSize(36, 33);
        QTest::newRow("welcome picture") << ":/kitvane/ftime_shot.png" << QSize(724, 534);
    }

    void pictures_come_at_the_screens_density() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QPixmap picture = kitvane::built_in_picture(path);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);
        QCOMPARE(picture.devicePixelRatio(), twins_expected() ? 2.0 : 1.0);
        QCOMPARE(picture.size(), size * (twins_expected() ? 2 : 1));
    }

    // The stone buttons of the main window wear the picture of the screen's density.
    void the_stone_buttons_are_sharp() {
        MainWindowWorld world;
        const QList<kitvane::PictureButton*> buttons = world.window->findChildren<kitvane::PictureButton*>();
        QVERIFY(!buttons.isEmpty());
        for (const kitvane::PictureButton* button : buttons) {
            QCOMPARE(button->face().devicePixelRatio(), twins_expected() ? 2.0 : 1.0);
            QCOMPARE(button->face().deviceIndependentSize().toSize(), QSize(256, 128));
        }
    }
};

QTEST_MAIN(ScaledScreenTest)
#include "scaled_screen_test.moc"
