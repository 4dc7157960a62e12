#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace kitvane {

class MainWindow;

// Files opened with the program from the desktop or named on its command line, also those a
// second start hands over: a settings profile (a name ending in .KVF, in any case) is loaded as
// Load Settings loads one, and the options window shows it; every other file is an add-on to
// install, and one install window opens for all the add-ons of one start, its destination the
// folder of the type shown, where one press of Install Addon installs them one after another.
//
// A box or window the user has open first is left to be answered: the files wait until no
// modal window is open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    explicit OpenedFiles(MainWindow& window);

    // Takes absolute paths; handled from the event loop.
    void open(const QStringList& paths);

    static bool is_profile(const QString& path);

private:
    void handle_waiting();

    MainWindow& window_;
    QList<QStringList> waiting_;  // the files of each start, in the order they came
    QTimer retry_;
};

}  // namespace kitvane
