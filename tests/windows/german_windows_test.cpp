// The windows under a German system locale (LANG=de_DE.UTF-8, set by ctest): the translator the
// program loads at start puts every text of the main and options windows into German, none is
// left in English where a translation of it exists, and every translated text is whole.
#include "support/fake_registry.h"
#include "windows/about_window.h"
#include "windows/edit_history.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/translations.h"
#include "windows/welcome_window.h"
#include "windows/whats_new_window.h"
#include "windows/widgets/text_fit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QtTest>

using kitvane::test::MainWindowWorld;

namespace {

// The contexts of the main and options windows' texts.
const char* const kContexts[] = {"kitvane::MainWindow", "kitvane::OptionsWindow", "kitvane::EditHistory",
                                 "kitvane::JobBar"};

// Every text a user sees or hears in `window`: captions of labels, buttons, frames and menu
// items, the window's title, tool tips and accessible names.
QStringList shown_texts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.push_back(window);
    for (QWidget* widget : widgets) {
        if (widget->isWindow() && widget != window)
            continue;  // a window of its own (the options window, below the main window)
        texts << widget->toolTip() << widget->accessibleName();
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (const auto* frame = qobject_cast<QGroupBox*>(widget))
            texts << frame->title();
        for (const QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The texts of `texts` that a translation would put into other words, that is, left in English.
QStringList left_in_english(const QStringList& texts) {
    QStringList english;
    for (const QString& text : texts) {
        const QByteArray source = text.toUtf8();
        for (const char* context : kContexts) {
            if (QCoreApplication::translate(context, source.constData()) != text)
                english << QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(context));
        }
    }
    return english;
}

}  // namespace

class GermanWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QLocale::system().language() == QLocale::German,
                 qPrintable(QStringLiteral("the system locale is %1; run under LANG=de_DE.UTF-8")
                                .arg(QLocale::system().name())));
        kitvane::use_system_language(*qApp);
    }

    // Each control, menu and menu item of the two windows by its name, with its German text.
    void texts_are_german_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("german");
        const auto row = [](const char* window, const char* control, const char* german) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(window), QString::fromLatin1(control))))
                << QString::fromLatin1(window) << QString::fromLatin1(control) << QString::fromUtf8(german);
        };
        row("main", "File", "Datei");
        row("main", "LG", "Starten ");
        row("main", "INSTALLADDON", "Add-on installieren");
        row("main", "EDIT", "Bearbeiten");
        row("main", "UNDO", "Rückgängig");
        row("main", "REDO", "Wiederholen");
        row("main", "Options", "Einstellungen");
        row("main", "d", "Hilfe");
        row("main", "About", "Über");
        row("main", "WN", "Was ist neu?");
        row("main", "RAF", "Alle Dateien entfernen");
        row("main", "QUIT", "Beenden");
        row("main", "Frame1", "Add-on-Info");
        row("main", "RAT", "Bewertung");
        row("main", "Command1", "Info löschen");
        row("main", "ActivateAddon", "Add-on aktivieren");
        row("main", "DELACTIATEDADDON", "Aktives Add-on löschen");
        row("main", "Unactivateaddon", "Add-on deaktivieren");
        row("main", "DELUNACTIVATEDADDON", "Deaktiviertes Add-on löschen");
        row("main", "Command2", "< Extras zeigen >");
        row("main", "Command3", "< Extras ausblenden >");
        row("main", "Label1", "Pfad der Add-on-Infos:");
        row("main", "JOBCANCEL", "Abbrechen");
        row("options", "OPTIONSD", "Kitvane-Einstellungen");
        row("options", "Label1", "Programmpfad : ");
        row("options", "Label2", "Pfad deaktivierter Add-ons : ");
        row("options", "LABEL3", "Name des Spiels");
        row("options", "Command1", "Übernehmen");
        row("options", "Command2", "Einstellungen speichern");
        row("options", "Command3", "Einstellungen laden");
    }
    void texts_are_german() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, german);
        MainWindowWorld world;
        QWidget* shown = window == QLatin1String("main") ? static_cast<QWidget*>(world.window.get())
                                                         : world.window->options_window();
        QString text;
        if (shown->objectName() == control) {
            text = shown->windowTitle();
        } else if (auto* menu = shown->findChild<QMenu*>(control)) {
            text = menu->title();
        } else if (auto* action = shown->findChild<QAction*>(control)) {
            text = action->text();
        } else if (auto* button = shown->findChild<QAbstractButton*>(control)) {
            text = button->text();
        } else if (auto* label = shown->findChild<QLabel*>(control)) {
            text = label->text();
        } else if (auto* frame = shown->findChild<QGroupBox*>(control)) {
            text = frame->title();
        } else {
            QFAIL(qPrintable(QStringLiteral("no control %1").arg(control)));
        }
        QCOMPARE(text, german);
    }

    // The Edit menu names the step it would take back, in German too.
    void undo_names_the_step_in_german() {
        MainWindowWorld world;
        world.set_up_folders({}, {QStringLiteral("old.map")});
        world.click_addon("UA", QStringLiteral("old.map"));
        world.control<QAbstractButton>("ActivateAddon")->click();
        QCOMPARE(world.window->findChild<QAction*>(QStringLiteral("UNDO"))->text(),
                 QStringLiteral("Aktivieren von old.map rückgängig machen"));
    }

    // The status line names the file a move replaced, and what Undo and Redo did, in German too.
    void the_status_line_says_what_was_replaced_in_german() {
        MainWindowWorld world;
        world.set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak")}, {QStringLiteral("a.pak"), QStringLiteral("b.pak")});
        world.click_addon("UA", QStringLiteral("a.pak"));
        world.control<QAbstractButton>("ActivateAddon")->click();
        auto* status = world.control<QLabel>("INFOBAR");
        const QString undo_keys = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
        const QString replaced = QStringLiteral("a.pak ersetzt, die alte Datei liegt im Papierkorb: %1 holt sie zurück").arg(undo_keys);
        QCOMPARE(status->text(), QStringLiteral(" 1 Add-on aktiviert; ") + replaced);
        world.window->history()->undo();
        QCOMPARE(status->text(), QStringLiteral(" Rückgängig gemacht: a.pak aktiviert; die alte Datei a.pak ist aus dem Papierkorb zurück"));
        world.window->history()->redo();
        QCOMPARE(status->text(), QStringLiteral(" Wiederholt: a.pak aktiviert; ") + replaced);
    }

    // The titles of the program's own boxes are its texts, translated as every other (the
    // English ones stay as they are): the delete question for one add-on and for several.
    void box_titles_are_german_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("one add-on") << QStringList{QStringLiteral("a.map")};
        QTest::newRow("several add-ons") << QStringList{QStringLiteral("a.map"), QStringLiteral("b.map")};
    }
    void box_titles_are_german() {
        QFETCH(QStringList, selected);
        MainWindowWorld world;
        world.set_up_folders({}, {QStringLiteral("a.map"), QStringLiteral("b.map")});
        QItemSelectionModel& selection = world.workspace.selection(kitvane::Side::Disabled);
        for (const QString& name : selected) {
            const int row = world.workspace.disabled_list().row_of(name);
            selection.setCurrentIndex(world.workspace.disabled_list().index(row), QItemSelectionModel::Select);
        }
        world.dialogs.expect_yes_no(false);
        world.control<QAbstractButton>("DELUNACTIVATEDADDON")->click();
        QVERIFY(world.dialogs.all_answered());
        QCOMPARE(world.dialogs.shown.constFirst().title, QString::fromUtf8("Zur Liste gelöschter Add-ons hinzufügen?"));
    }

    void nothing_is_left_in_english() {
        MainWindowWorld world;
        world.window->show_extra_options();
        for (QWidget* window : {static_cast<QWidget*>(world.window.get()), static_cast<QWidget*>(world.window->options_window())}) {
            const QStringList english = left_in_english(shown_texts(window));
            QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        }
    }

    // The German texts are longer than the English ones: each window grows until all are whole.
    void every_german_text_is_whole() {
        MainWindowWorld world;
        kitvane::MemoryRegistry registry;
        kitvane::InstallWindow install(world.program.path(), world.dialogs, world.workspace);
        kitvane::WelcomeWindow welcome(world.workspace);
        kitvane::AboutWindow about(registry, world.starter, world.dialogs);
        kitvane::WhatsNewWindow whats_new;
        for (QWidget* window : {static_cast<QWidget*>(world.window.get()), static_cast<QWidget*>(world.window->options_window()),
                                static_cast<QWidget*>(&install), static_cast<QWidget*>(&welcome),
                                static_cast<QWidget*>(&about), static_cast<QWidget*>(&whats_new)}) {
            QStringList cut;
            for (const kitvane::TextRoom& text : kitvane::text_rooms(window)) {
                if (text.across > 1 || text.down > 1)
                    cut << QStringLiteral("%1: \"%2\" needs %3 x %4").arg(text.control->objectName(), text.text).arg(text.across).arg(text.down);
            }
            QVERIFY2(cut.isEmpty(), qPrintable(window->windowTitle() + QLatin1Char('\n') + cut.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(GermanWindowsTest)
#include "german_windows_test.moc"
