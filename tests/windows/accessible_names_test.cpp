// What a screen reader says of each window's controls: every control that takes the focus has a
// name, and no two in one window share one.
#include "support/fake_dialogs.h"
#include "support/fake_registry.h"
#include "support/temp_folder.h"
#include "windows/about_window.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/welcome_window.h"
#include "windows/whats_new_window.h"

#include <QAccessible>
#include <QtTest>

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;

namespace {

// Every control of `window` that takes the focus (itself, not through another), with the name
// a screen reader gives it.
QList<std::pair<QWidget*, QString>> focusable_controls(QWidget* window) {
    QList<std::pair<QWidget*, QString>> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Skips controls of other top-level windows, which findChildren() also returns when they
        // are children of this one, and those that pass the focus on to a proxy, since the proxy
        // is listed for itself.
        if (control->window() != window || control->focusPolicy() == Qt::NoFocus || control->focusProxy())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        // A control without an accessible interface gets an empty name and so is reported as a
        // problem instead of being passed over.
        controls.append({control, accessible ? accessible->text(QAccessible::Name) : QString()});
    }
    return controls;
}

// The names that are empty or given twice, in words; empty when all is well.
QStringList name_problems(QWidget* window) {
    QStringList problems;
    // Keeps the first control for each name, so three controls with one name give two problems,
    // both pointing to the first.
    QHash<QString, QString> seen;  // name -> the control that has it
    const auto controls = focusable_controls(window);
    for (const auto& [control, name] : controls) {
        const QString who = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(control->metaObject()->className()),
                                                          control->objectName());
        // A name made of spaces counts as empty, but names are compared untrimmed and with their
        // case.
        if (name.trimmed().isEmpty())
            problems << who + QStringLiteral(" has no accessible name");
        else if (seen.contains(name))
            problems << who + QStringLiteral(" shares the name \"%1\" with %2").arg(name, seen.value(name));
        else
            seen.insert(name, who);
    }
    // An empty list would otherwise pass as having no problems, so a window in which nothing was
    // found is itself reported.
    if (controls.isEmpty())
        problems << QStringLiteral("no control takes the focus");
    return problems;
}

// Uses the interface without a check, so it is meant for controls known to have one.
QString name_of(QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); }

}  // namespace

// Each test builds a window, gathers the faults in its names as text and expects none, so a
// failure lists them all at once. Some tests then pin the exact wording of chosen names.
class AccessibleNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A first run leaves the type buttons blank; default settings name all four types alike.
    void main_window_data() {
        QTest::addColumn<bool>("named_types");
        QTest::newRow("first run, blank type buttons") << false;
        QTest::newRow("four types of one name") << true;
    }
    void main_window() {
        QFETCH(bool, named_types);
        // A fresh world for each row, so the options applied in one don't carry over to the other.
        MainWindowWorld world;
        if (named_types)
            world.window->apply_options();
        const QStringList problems = name_problems(world.window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

        QCOMPARE(name_of(world.control("UA")), QStringLiteral("Disabled add-ons"));
        QCOMPARE(name_of(world.control("A")), QStringLiteral("Active add-ons"));
        QCOMPARE(name_of(world.control("aip")), QStringLiteral("Add-on info folder"));
        // The number keeps the names apart when the types are all called the same: "Any Type" four
        // times over still gives four different names.
        QCOMPARE(name_of(world.control("ShowOPT1")),
                 named_types ? QStringLiteral("Add-on type 1: Any Type") : QStringLiteral("Add-on type 1"));
        // Every control the Tab key reaches is among those checked, the extra options row too.
        world.window->show_extra_options();
        // The extra row is shown first and the controls are counted afterwards. The bound is a
        // lower one, so adding a control doesn't break the test, while losing the list's contents
        // does.
        QCOMPARE(focusable_controls(world.window.get()).size() >= 16, true);
    }

    void a_type_name_with_an_ampersand_is_said_as_it_stands() {
        MainWindowWorld world;
        // In a button's text Qt takes a single ampersand as the mark of a shortcut key; the spoken
        // name must keep it as a plain character.
        world.settings.set(SettingsField::Type2Name, QStringLiteral("Skins & Suits"));
        world.window->apply_options();
        QCOMPARE(name_of(world.control("ShowOPT2")), QStringLiteral("Add-on type 2: Skins & Suits"));
    }

    void options_window() {
        MainWindowWorld world;
        // This window comes from the main window and isn't made here, unlike those in the tests
        // below.
        kitvane::OptionsWindow* options = world.window->options_window();
        const QStringList problems = name_problems(options);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // Type 3 has a box for its name and one for its folder, so the last word is what tells the
        // two apart.
        QCOMPARE(name_of(options->box(SettingsField::Type3Name)), QStringLiteral("Add-on type 3 name"));
        QCOMPARE(name_of(options->box(SettingsField::Type3Folder)), QStringLiteral("Add-on type 3 folder"));
        QCOMPARE(name_of(options->box(SettingsField::ApplicationPath)), QStringLiteral("Application Path"));
    }

    void install_window() {
        kitvane::test::MainWindowWorld world;
        kitvane::InstallWindow window(QStringLiteral("/games/maps"), world.dialogs, world.workspace);
        const QStringList problems = name_problems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void welcome_window() {
        MainWindowWorld world;
        kitvane::WelcomeWindow window(world.workspace);
        const QStringList problems = name_problems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void about_and_whats_new_windows() {
        kitvane::test::FakeDialogs dialogs;
        kitvane::test::FakeStarter starter;
        kitvane::MemoryRegistry registry;
        kitvane::AboutWindow about(registry, starter, dialogs);
        QStringList problems = name_problems(&about);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        kitvane::WhatsNewWindow whats_new;
        // The list is filled anew for the second window; names are compared within one window, so
        // both may have a button called the same.
        problems = name_problems(&whats_new);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// Makes the QApplication that widgets need before running the slots.
QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
