#include "addons/workspace.h"
#include "app/command_line.h"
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

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

int main(int argc, char* argv[]) {
    kitvane::name_application();
    if (const std::optional<int> status = kitvane::answer_command_line(argc, argv))
        return *status;
    // The main window is laid out with its menu bar inside it, its height counted with it: the
    // menus stay there on a desktop with a menu bar of its own too.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // The windows are laid out for a small, narrow system font of 8 points.
    QFont font = QApplication::font();
    if (const QString narrow = QStringLiteral("DejaVu Sans Condensed"); QFontDatabase::hasFamily(narrow))
        font.setFamily(narrow);
    font.setPointSize(8);
    QApplication::setFont(font);

    kitvane::SystemClock clock;
    kitvane::SystemFileSystem fs;
    kitvane::ProgramFiles files(kitvane::ProgramPlace::of_this_program(kitvane::ProgramFiles::names()), clock);
    kitvane::Settings settings;
    kitvane::QtDialogs dialogs;
    kitvane::ProcessStarter starter;
    kitvane::SystemRegistry registry;
    kitvane::Workspace workspace(settings, files, starter, fs);
    kitvane::MainWindow window(settings, workspace, dialogs, starter, registry);
    // Every other window takes the main window's icon, read once.
    QApplication::setWindowIcon(window.windowIcon());
    dialogs.set_parent(&window);
    window.show_start_up(workspace.start_up());
    window.show();
    const int exit_code = QApplication::exec();
    // The program ends only once the last change of the notes is on the disk.
    workspace.info_pane().flush();
    return exit_code;
}
