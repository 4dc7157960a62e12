#include "addons/workspace.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "platform/program_starter.h"
#include "platform/registry_stand_in.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "windows/app_info.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "windows/opened_files.h"
#include "windows/translations.h"
#include "windows/widgets/deferred_style_icons.h"
#include "windows/widgets/program_font.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    kitvane::name_application();
    if (const std::optional<int> status = kitvane::answer_command_line(argc, argv))
        return *status;
    // The main window is laid out with its menu bar inside it, its height counted with it: the
    // menus stay there on a desktop with a menu bar of its own too.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // The windows are laid out for a small, narrow font of 8 points; they grow where the font
    // they get needs more room.
    kitvane::use_program_font();
    // The desktop's style, with the pictures of the bars' overflow buttons made when first shown.
    kitvane::defer_style_icons(app);
    // The windows speak the system's language where they have a translation for it.
    kitvane::use_system_language(app);

    // One copy of the program on the same program files: a second start hands its command line
    // to the running one, which comes to the front, and ends here.
    const kitvane::ProgramPlace place = kitvane::ProgramPlace::of_this_program(kitvane::ProgramFiles::names());
    // The files it names (profiles, add-ons) go to the copy that runs where there is one.
    const QStringList given_files = kitvane::files_on_command_line();
    kitvane::SingleInstance instance(place.folder.path());
    switch (instance.start(given_files)) {
    case kitvane::SingleInstance::Role::Second:
        return 0;
    case kitvane::SingleInstance::Role::NoAnswer:
        std::fprintf(stderr, "kitvane: Kitvane already runs on the program files in %s, but does not answer%s%s.\n",
                     qPrintable(place.folder.path()), instance.trouble().isEmpty() ? "" : ": ",
                     qPrintable(instance.trouble()));
        return 1;
    case kitvane::SingleInstance::Role::First:
        if (!instance.trouble().isEmpty())
            std::fprintf(stderr, "kitvane: a second start cannot hand its files to this one: %s.\n",
                         qPrintable(instance.trouble()));
        break;
    case kitvane::SingleInstance::Role::Alone:
        break;
    }

    kitvane::SystemClock clock;
    kitvane::SystemFileSystem fs;
    kitvane::ProgramFiles files(place, clock);
    kitvane::Settings settings;
    kitvane::QtDialogs dialogs;
    kitvane::ProcessStarter starter;
    kitvane::SystemRegistry registry;
    kitvane::Workspace workspace(settings, files, starter, fs);
    kitvane::MainWindow window(settings, workspace, dialogs, starter, registry);
    // Every other window takes the main window's icon, read once.
    QApplication::setWindowIcon(window.windowIcon());
    dialogs.set_parent(&window);
    auto* opened = new kitvane::OpenedFiles(window);
    QObject::connect(&instance, &kitvane::SingleInstance::activation_requested, &window,
                     [opened](const QStringList& handed) { opened->open(handed); });
    QObject::connect(&instance, &kitvane::SingleInstance::activation_requested, &window, [&window] {
        if (!window.isVisible()) {
            // Still starting: the window in front is the one to bring forward (the welcome window).
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->raise();
                modal->activateWindow();
            }
            return;
        }
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
        // A box or window the user has open over it stays in front of it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
            modal->raise();
            modal->activateWindow();
        }
    });
    // The folders are read once the window is on the screen, drawn.
    window.show_start_up(workspace.start_up(), kitvane::MainWindow::Lists::AfterFirstPaint);
    window.show();
    opened->open(given_files);
    const int exit_code = QApplication::exec();
    // The program ends only once the last change of the notes is on the disk.
    workspace.info_pane().flush();
    return exit_code;
}
