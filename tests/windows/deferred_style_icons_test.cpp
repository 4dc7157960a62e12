// The application's style with the bars' overflow icons made when first drawn: those icons, and
// every other picture, size and colour of the style, are the style's own.
#include "windows/widgets/deferred_style_icons.h"

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Checks the application's style, once defer_style_icons() has run, against a second instance of
// the same style that is left alone. initTestCase() makes that reference and notes the palette
// before the change, and the tests that follow compare the two. Icons are compared as rendered
// images at given sizes, since icons built in different ways can only be matched by what they
// draw.
QImage picture(const QIcon& icon, int side) { return icon.pixmap(QSize(side, side)).toImage(); }

}  // namespace

class DeferredStyleIconsTest : public QObject {
    Q_OBJECT

private:
    // The reference style, owned here and never given to the application; the expected icons and
    // sizes come from it.
    std::unique_ptr<QStyle> plain_;
    QPalette palette_before_;

private Q_SLOTS:
    void initTestCase() {
        // The name is read before defer_style_icons() runs, while the application's style is still
        // the one it started with.
        plain_.reset(QStyleFactory::create(QApplication::style()->name()));
        QVERIFY(plain_);
        palette_before_ = QApplication::palette();
        kitvane::defer_style_icons(*qApp);
    }

    void icons_are_the_styles_own_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("right_to_left");
        QTest::newRow("horizontal overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
        // The direction travels in the style option, so an icon made later has to remember it from
        // the request.
        QTest::newRow("horizontal overflow, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << true;
        QTest::newRow("vertical overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton) << false;
        QTest::newRow("another icon, made at once") << int(QStyle::SP_ArrowUp) << false;
        QTest::newRow("the clear button") << int(QStyle::SP_LineEditClearButton) << false;
    }
    void icons_are_the_styles_own() {
        QFETCH(int, which);
        QFETCH(bool, right_to_left);
        QStyleOption option;
        option.direction = right_to_left ? Qt::RightToLeft : Qt::LeftToRight;
        const auto standard = QStyle::StandardPixmap(which);
        const QIcon deferred = QApplication::style()->standardIcon(standard, &option, nullptr);
        const QIcon own = plain_->standardIcon(standard, &option, nullptr);
        QCOMPARE(deferred.isNull(), own.isNull());
        for (const int side : {8, 16, 32}) {
            // QIcon may give a pixmap smaller than asked for, so the size is checked at each side
            // as well as the picture.
            QCOMPARE(deferred.actualSize(QSize(side, side)), own.actualSize(QSize(side, side)));
            QCOMPARE(picture(deferred, side), picture(own, side));
        }
        // A copy draws the same.
        const QIcon copy = deferred;
        QCOMPARE(picture(copy, 16), picture(own, 16));
    }

    // Everything else is the style's: its name, its palette, its sizes.
    void the_style_is_otherwise_the_same() {
        QCOMPARE(QApplication::palette(), palette_before_);
        QCOMPARE(QApplication::style()->standardPalette(), plain_->standardPalette());
        QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent),
                 plain_->pixelMetric(QStyle::PM_ToolBarExtensionExtent));
        QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin), plain_->pixelMetric(QStyle::PM_ButtonMargin));
    }

    // A menu bar too narrow for its menus shows its overflow button with the style's picture.
    void a_narrow_menu_bar_shows_the_overflow_picture() {
        QMenuBar bar;
        // Eight menus titled "A long menu 0" to "A long menu 7" cannot fit in 120 pixels, which
        // makes the bar bring out its overflow button.
        for (int i = 0; i < 8; ++i)
            bar.addMenu(QStringLiteral("A long menu %1").arg(i));
        bar.resize(120, bar.sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The button is internal to QMenuBar, so it is found by the object name Qt gives it.
        auto* overflow = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        QTRY_VERIFY(overflow->isVisible());
        QStyleOption option;
        option.direction = Qt::LeftToRight;
        const QIcon own = plain_->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option, nullptr);
        QCOMPARE(picture(overflow->icon(), 16), picture(own, 16));
    }
};

QTEST_MAIN(DeferredStyleIconsTest)
#include "deferred_style_icons_test.moc"
