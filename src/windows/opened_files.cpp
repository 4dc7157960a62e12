#include "windows/opened_files.h"

#include "windows/main_window.h"
#include "windows/options_window.h"

#include <QApplication>

namespace kitvane {

namespace {

// How often files wait for a modal window to close.
constexpr int kRetryMs = 200;

}  // namespace

OpenedFiles::OpenedFiles(MainWindow& window) : QObject(&window), window_(window) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &OpenedFiles::handle_waiting);
}

bool OpenedFiles::is_profile(const QString& path) { return path.endsWith(QStringLiteral(".KVF"), Qt::CaseInsensitive); }

void OpenedFiles::open(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    waiting_.push_back(paths);
    QMetaObject::invokeMethod(this, &OpenedFiles::handle_waiting, Qt::QueuedConnection);
}

void OpenedFiles::handle_waiting() {
    while (!waiting_.isEmpty()) {
        // An add-on goes into the folder of the type shown: not before that type's lists are read.
        if (QApplication::activeModalWidget() || !window_.isVisible() || window_.lists_pending()) {
            retry_.start();
            return;
        }
        const QStringList paths = waiting_.takeFirst();
        QStringList addons;
        bool loaded = false;
        for (const QString& path : paths) {
            if (is_profile(path))
                loaded = window_.options_window()->offer_profile(path) || loaded;
            else
                addons.push_back(path);
        }
        if (loaded)
            window_.open_options();
        if (!addons.isEmpty())
            window_.install_files(addons);  // modal: later starts wait until it closes
    }
}

}  // namespace kitvane
