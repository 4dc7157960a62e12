#include "windows/widgets/keyboard_habits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace kitvane {

void KeyboardHabits::keep(QWidget* home) {
    auto* habits = qApp->findChild<KeyboardHabits*>(QString(), Qt::FindDirectChildrenOnly);
    if (!habits) {
        habits = new KeyboardHabits(qApp);
        qApp->installEventFilter(habits);
    }
    if (home)
        habits->home_ = home;
}

bool KeyboardHabits::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            break;
        if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier || key->isAutoRepeat())
            break;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible() || button->menu())
            break;
        button->animateClick();
        return true;
    }
    case QEvent::Hide:
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                window_hidden(widget);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Once the window is gone (the window system may still be handing the keyboard on), the window
// it belongs to takes the keyboard where nothing of the program has it.
void KeyboardHabits::window_hidden(QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Dialog && type != Qt::Window && type != Qt::Sheet && type != Qt::Tool)
        return;  // menus, tool tips and the like leave the keyboard to Qt
    QPointer<QWidget> owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QPointer<QWidget> home = home_;
    QPointer<QWidget> gone = window;
    QTimer::singleShot(0, this, [owner, home, gone] {
        QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible() && active != gone)
            return;  // the keyboard is in one of the program's windows already
        QWidget* target = owner && owner->isVisible() ? owner.data() : home.data();
        if (!target || !target->isVisible() || target == gone)
            return;
        // A modal window still open over it keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != gone && modal->isVisible())
            target = modal;
        target->activateWindow();
    });
}

}  // namespace kitvane
