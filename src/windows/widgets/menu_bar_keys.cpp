#include "windows/widgets/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QStyleFactory>
#include <QTimer>

namespace kitvane {

namespace {

// The desktop's style in every respect but two: a lone Alt leads into the menu bar, and the menu
// that has the keyboard there shows highlighted (styles such as Fusion highlight a menu of the
// bar only while it is open, so that the keyboard's place would not be seen).
class AltNavigationStyle : public QProxyStyle {
public:
    explicit AltNavigationStyle(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && (option->state & State_Enabled)) {
            // Drawn as the style draws a menu open from the bar: in the highlight colour.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem open = *item;
                open.state |= State_Sunken;
                QProxyStyle::drawControl(element, &open, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void MenuBarKeys::give_to(QMenuBar* bar) {
    // Once the window has been drawn: the first paint does not wait for the bar's own style.
    QTimer::singleShot(0, bar, [bar] { new MenuBarKeys(bar); });
}

MenuBarKeys::MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    // A style of its own for the bar, made from the application's: the proxy owns what it wraps.
    auto* style = new AltNavigationStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    bar->setStyle(style);
    // F10 anywhere in the bar's window; the bar watches its window for Alt itself.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MenuBarKeys::play_lone_alt);
}

// What the bar sees of a lone Alt at the window it watches: the press (as the shortcut check
// that comes before it) and the release, handed to the bar's own watch of its window. A second
// time leaves the bar, as Alt does.
void MenuBarKeys::play_lone_alt() {
    if (!bar_->isVisible())
        return;
    QObject* bar = bar_;
    QWidget* window = bar_->window();
    // A key event of Alt names the modifiers as they are with the key down, Alt among them
    // (QKeyEvent::modifiers() adds the key's own to the state before it).
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    bar->eventFilter(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    bar->eventFilter(window, &release);
}

}  // namespace kitvane
