// Every window under the program's own font and under desktop fonts of 9, 10 and 11 points:
// each label's and button's text is whole in the room it has (its place less what stands in
// front of it), no text runs under another control, and with the program's own font the places
// are those of the layout tables.
#include "support/fake_registry.h"
#include "windows/about_window.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/welcome_window.h"
#include "windows/whats_new_window.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/text_fit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using kitvane::test::MainWindowWorld;

namespace {

// The windows, each made under the application's font of the moment.
struct Windows {
    MainWindowWorld world;
    kitvane::MemoryRegistry registry;
    std::vector<std::unique_ptr<QWidget>> own;

    std::vector<QWidget*> all() {
        world.set_up_folders({QStringLiteral("castle.map")}, {QStringLiteral("old.map")});
        std::vector<QWidget*> windows{world.window.get(), world.window->options_window()};
        own.push_back(std::make_unique<kitvane::InstallWindow>(world.program.path(), world.dialogs, world.workspace));
        own.push_back(std::make_unique<kitvane::WelcomeWindow>(world.workspace));
        own.push_back(std::make_unique<kitvane::AboutWindow>(registry, world.starter, world.dialogs));
        own.push_back(std::make_unique<kitvane::WhatsNewWindow>());
        for (const auto& window : own)
            windows.push_back(window.get());
        return windows;
    }
};

QString who(const QWidget* control) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(control->window()->windowTitle(), control->objectName(), QString::fromLatin1(control->metaObject()->className()));
}

// Controls that only paint behind or over others: pictures and frames without text of their own.
bool is_backdrop(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return !label->pixmap().isNull() || label->text().isEmpty();
    return control->metaObject() == &QWidget::staticMetaObject || control->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Where a text is drawn: a label's from its top left corner, as wide and high as it needs; a
// button's in its own place.
QRect text_extent(const kitvane::TextRoom& text) {
    if (qobject_cast<const QAbstractButton*>(text.control))
        return text.room;
    return QRect(text.room.topLeft(), QSize(int(std::ceil(text.room.width() * std::min(1.0, text.across))),
                                           int(std::ceil(text.room.height() * std::min(1.0, text.down)))));
}

QStringList problems_of(QWidget* window) {
    QStringList problems;
    const QList<kitvane::TextRoom> texts = kitvane::text_rooms(window);
    QHash<const QWidget*, QRect> drawn_texts;
    for (const kitvane::TextRoom& text : texts)
        drawn_texts.insert(text.control, text_extent(text));
    for (const kitvane::TextRoom& text : texts) {
        if (text.across > 1 || text.down > 1) {
            problems << QStringLiteral("%1 needs %2 x %3 of its room %4x%5: \"%6\"")
                            .arg(who(text.control))
                            .arg(text.across, 0, 'f', 2)
                            .arg(text.down, 0, 'f', 2)
                            .arg(text.room.width())
                            .arg(text.room.height())
                            .arg(text.text.left(40));
        }
        if (!text.control->isVisibleTo(text.control->window()) || text.control->property("kitvane_cover").toBool())
            continue;
        const QRect drawn = drawn_texts.value(text.control);
        for (const QObject* object : text.control->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(object);
            if (!other || other == text.control || other->isWindow() || other->isHidden() || is_backdrop(other) ||
                other->property("kitvane_cover").toBool())
                continue;
            // Another label takes the room its text is drawn in; any other control its place.
            const QRect taken = qobject_cast<const QLabel*>(other) ? drawn_texts.value(other) : other->geometry();
            if (taken.intersects(drawn))
                problems << QStringLiteral("the text of %1 runs under %2").arg(who(text.control), who(other));
        }
    }
    return problems;
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private:
    QFont before_;

private Q_SLOTS:
    void init() { before_ = QApplication::font(); }
    void cleanup() { QApplication::setFont(before_); }

    void every_text_is_whole_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("own_font");
        QTest::newRow("the program's own font") << kitvane::program_font() << true;
        for (const int points : {9, 10, 11}) {
            for (const char* face : {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Serif"}) {
                QFont font(QString::fromLatin1(face));
                font.setPointSize(points);
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt").arg(QString::fromLatin1(face)).arg(points)))
                    << font << false;
            }
        }
        QFont wide(QStringLiteral("DejaVu Sans"));
        wide.setPointSize(8);
        QTest::newRow("no narrow face: the desktop's at 8 pt") << wide << false;
    }
    void every_text_is_whole() {
        QFETCH(QFont, font);
        QFETCH(bool, own_font);
        QApplication::setFont(font);
        Windows windows;
        QStringList problems;
        for (QWidget* window : windows.all()) {
            problems += problems_of(window);
            if (own_font && kitvane::layout_scale(window) != 1.0)
                problems << QStringLiteral("%1 is scaled by %2 under the program's own font")
                                .arg(window->windowTitle())
                                .arg(kitvane::layout_scale(window));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A larger font scales the whole window by one factor: the controls keep their places
    // relative to each other.
    void a_larger_font_scales_every_place_alike() {
        QFont large(QStringLiteral("DejaVu Sans"));
        large.setPointSize(11);
        QApplication::setFont(large);
        MainWindowWorld world;
        kitvane::OptionsWindow* options = world.window->options_window();
        const double scale = kitvane::layout_scale(options);
        QVERIFY(scale > 1.05);
        const auto place = [options](const char* name) {
            return options->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
        };
        QCOMPARE(place("APPPATH").x(), int(std::lround(2400 / 15 * scale)));
        QCOMPARE(place("Command3").y(), int(std::lround(5520 / 15 * scale)));
        QVERIFY(std::abs(options->width() - 9420 / 15 * scale) <= 1);
        // The main window's extra options row opens to its height at the same scale.
        world.window->show_extra_options();
        QVERIFY(std::abs(world.window->centralWidget()->height() -
                         kitvane::MainWindow::client_height_for_outer(9300) * kitvane::layout_scale(world.window.get())) <= 1);
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
