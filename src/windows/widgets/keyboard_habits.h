#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kitvane {

// Two habits of the keyboard that every window of the program keeps, whatever the desktop:
//
// - Enter (or the keypad's Enter) on a push button that has the focus presses it, as Space
//   does; where a window has a default button, Enter on another button presses that other one.
// - A dialog or other window of the program that closes while it has the keyboard hands it to
//   the window it belongs to (else to the main window), also where no window manager does so:
//   the keys (Ctrl+Z, the arrows) go on working there without a click.
class KeyboardHabits : public QObject {
    Q_OBJECT
public:
    // Kept by the whole application from now on, once however often it is called; `home` is the
    // window the keyboard goes back to where a closing window belongs to none.
    static void keep(QWidget* home);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardHabits(QObject* parent) : QObject(parent) {}
    void window_hidden(QWidget* window);

    QPointer<QWidget> home_;
};

}  // namespace kitvane
