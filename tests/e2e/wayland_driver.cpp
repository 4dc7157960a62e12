// The hands of the end-to-end run under a headless Wayland compositor, loaded into the real
// program with LD_PRELOAD. A headless compositor has no seat: no keyboard to type on and no
// window it could give the keyboard to, and Wayland lets no other client type into a window.
// So this stands in for the user's keyboard, from inside: it makes a window the active one, as
// a compositor does when the user clicks it, and passes keys through Qt's own way in for keys
// from the window system (shortcuts included). Everything else (windows, their parents, their
// sizes, the compositor's configure, the hand-over) is the program's own on the real compositor.
//
// It takes one command at a time from the file $KITVANE_DRIVER/command (written beside and
// renamed into place), removes it, and answers in $KITVANE_DRIVER/report (renamed into place):
//   windows             one line per visible top-level window: its caption, whether the
//                       compositor shows it (exposed), its parent's caption, whether it is a
//                       tool window, its size
//   key KEY CAPTION     makes the window CAPTION the active one and presses KEY (F3, Escape)
//   close CAPTION       closes the window, as its close box does
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QSaveFile>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QWidget* window_captioned(const QString& caption) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == caption)
            return widget;
    return nullptr;
}

QString windows_report() {
    QString report;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowTitle().isEmpty())
            continue;
        const QWindow* window = widget->windowHandle();
        const QWindow* parent = window ? window->transientParent() : nullptr;
        report += QStringLiteral("%1\t%2\t%3\t%4\t%5x%6\n")
                      .arg(widget->windowTitle(), window && window->isExposed() ? "exposed" : "hidden",
                           parent ? parent->title() : QStringLiteral("-"),
                           widget->windowType() == Qt::Tool ? "tool" : "window")
                      .arg(widget->width())
                      .arg(widget->height());
    }
    return report;
}

QString run(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '));
    const QString command = words.value(0);
    const QString caption = words.mid(command == QLatin1String("key") ? 2 : 1).join(QLatin1Char(' '));
    if (command == QLatin1String("windows"))
        return windows_report();
    QWidget* widget = window_captioned(caption);
    if (!widget)
        return QStringLiteral("no window \"%1\"\n").arg(caption);
    if (command == QLatin1String("close")) {
        widget->close();
        return QStringLiteral("closed\n");
    }
    if (command == QLatin1String("key")) {
        const QKeySequence key = QKeySequence::fromString(words.value(1));
        if (key.isEmpty() || !widget->windowHandle())
            return QStringLiteral("no key \"%1\"\n").arg(words.value(1));
        QApplication::setActiveWindow(widget);
        QTest::keyClick(widget->windowHandle(), key[0].key(), key[0].keyboardModifiers());
        return QStringLiteral("pressed\n");
    }
    return QStringLiteral("no command \"%1\"\n").arg(command);
}

void take_commands() {
    const QString folder = qEnvironmentVariable("KITVANE_DRIVER");
    QFile command(folder + QStringLiteral("/command"));
    if (!command.open(QIODevice::ReadOnly))
        return;
    const QString line = QString::fromUtf8(command.readAll()).trimmed();
    command.close();
    command.remove();
    QSaveFile report(folder + QStringLiteral("/report"));
    if (report.open(QIODevice::WriteOnly)) {
        report.write(run(line).toUtf8());
        report.commit();
    }
}

void start_driver() {
    if (qEnvironmentVariableIsEmpty("KITVANE_DRIVER"))
        return;
    // Once the event loop runs: the application is still being made now.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto* timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, &take_commands);
        timer->start(50);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driver)
