/*
 * Replaces the application's style with a proxy that postpones making two particular standard
 * icons. For those the proxy returns an icon whose engine merely remembers the style, the picture
 * wanted and the layout direction. The first paint, pixmap or size request makes the engine fetch
 * the real icon, which it keeps and forwards later requests to. Other standard icons pass straight
 * through to the base style.
 */
#include "windows/widgets/deferred_style_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <optional>

namespace kitvane {

namespace {

// An icon that asks the style for its pictures when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    // The direction is stored by value because the caller's style option may be gone by the time
    // the icon is made.
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // The style always has a picture for these buttons: asking whether there is one does not
    // make it.
    bool isNull() override { return made_ ? made_->isNull() : false; }
    QString key() const override { return QStringLiteral("kitvane-deferred-style-icon"); }
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(style_, which_, direction_);
        // Passes on an icon already made, so the copy need not ask the style again.
        copy->made_ = made_;
        return copy;
    }

private:
    // Every drawing and measuring call comes through here; the first one makes the icon and the
    // rest reuse it.
    const QIcon& icon() {
        if (!made_) {
            QStyleOption option;
            option.direction = direction_;
            // The style that made this icon, or the application's where that one has gone.
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            made_ = style->standardIcon(which_, &option, nullptr);
        }
        return *made_;
    }

    // Becomes null by itself when the style is destroyed, which icon() checks before using it.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> made_;
};

class DeferredIconsStyle : public QProxyStyle {
public:
    explicit DeferredIconsStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
            const Qt::LayoutDirection direction =
                option ? option->direction : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
            // The engine gets the base style, not this proxy: asking the proxy would only return
            // another deferred icon. The QIcon takes ownership of the engine.
            return QIcon(new DeferredIconEngine(baseStyle(), which, direction));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void defer_style_icons(QApplication&) {
    // A new instance is needed because the proxy takes ownership of its base, while the
    // application owns, and deletes, the style being replaced.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    QApplication::setStyle(new DeferredIconsStyle(base));
}

}  // namespace kitvane
