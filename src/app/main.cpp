#include "platform/clock.h"
#include "platform/program_folder.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "windows/app_icon.h"
#include "windows/mconsole.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kitvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setWindowIcon(kitvane::kitvane_icon());

    kitvane::SystemClock clock;
    kitvane::ProgramFiles files(kitvane::ProgramFolder::of_executable(), clock);
    kitvane::Settings settings;
    kitvane::MCONSOLE window(files, settings);
    window.load();
    window.show();
    return QApplication::exec();
}
