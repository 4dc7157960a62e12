#include "windows/widgets/text_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kitvane {

namespace {

const char* const kScaleProperty = "kitvane_layout_scale";
const char* const kCoverProperty = "kitvane_cover";
// What a button's caption keeps free at each side: its frame and a pixel of air.
constexpr int kButtonTextInset = 2;
// A scaled place is rounded to whole pixels: a little more than the neediest text needs keeps
// the rounding from cutting it again.
constexpr double kRoundingAllowance = 1.02;
// Fonts shrink in steps of whole pixels: each try aims a little below what is needed.
constexpr double kShrinkAllowance = 0.97;
// The font of a window shrunk to its screen is at least this share of what shrinking it with
// the places would make it.
constexpr double kSmallestFontShrink = 0.85;
// A usual window manager's title bar and border, in device pixels.
constexpr double kUsualTitleBar = 32;
constexpr double kUsualBorder = 4;

bool is_cover(const QWidget* control) { return control->property(kCoverProperty).toBool(); }

// The caption as drawn: "&&" shows "&", a single "&" marks the access key and is not drawn.
QString shown_caption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The widest word of a text: a wrapping label breaks lines only between words.
int widest_word(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
    for (const QString& word : text.split(breaks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The place of `control` less what lies in front of it (siblings made or raised after it,
// shown) and what lies beyond its parent's right edge.
QRect room_of(const QWidget* control) {
    QRect room = control->geometry();
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return room;
    room.setRight(std::min(room.right(), parent->width() - 1));
    const QObjectList& siblings = parent->children();
    const qsizetype at = siblings.indexOf(const_cast<QWidget*>(control));
    for (qsizetype i = at + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        if (!above || above->isWindow() || above->isHidden() || is_cover(above))
            continue;
        const QRect place = above->geometry();
        if (!place.intersects(room))
            continue;
        if (place.left() > room.left())
            room.setRight(place.left() - 1);
        else if (place.top() > room.top())
            room.setBottom(place.top() - 1);
    }
    return room;
}

double ratio(double needed, int room) { return room > 0 ? needed / room : (needed > 0 ? 1e6 : 0); }

std::optional<TextRoom> text_room(const QWidget* control) {
    TextRoom text{control, {}, room_of(control)};
    const QFontMetrics metrics(control->font());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text.text = shown_caption(button->text());
        if (text.text.isEmpty())
            return std::nullopt;
        text.across = ratio(metrics.horizontalAdvance(text.text) + 2 * kButtonTextInset, text.room.width());
        text.down = ratio(metrics.height(), text.room.height());
        return text;
    }
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!label || label->text().isEmpty() || !label->pixmap().isNull())
        return std::nullopt;
    text.text = label->text();
    const QMargins margins = label->contentsMargins();
    const int across_margins = margins.left() + margins.right() + 2 * label->frameWidth();
    if (label->wordWrap()) {
        text.across = ratio(widest_word(metrics, text.text) + across_margins, text.room.width());
        text.down = ratio(label->heightForWidth(text.room.width()), text.room.height());
    } else {
        const QStringList lines = text.text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        text.across = ratio(widest + across_margins, text.room.width());
        text.down = ratio(metrics.height() * lines.size() + margins.top() + margins.bottom() + 2 * label->frameWidth(),
                          text.room.height());
    }
    return text;
}

// The largest need of any text, unclamped.
double largest_need(const QWidget* window) {
    double need = 0;
    for (const TextRoom& text : text_rooms(window))
        need = std::max({need, text.across, text.down});
    return need;
}

bool has_fixed_size(const QWidget* widget) {
    return widget->minimumSize() == widget->maximumSize() && !widget->minimumSize().isEmpty();
}

bool laid_out_by_parent(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

int scale_length(int pixels, double scale) { return int(std::lround(pixels * scale)); }

QRect scale_rect(const QRect& place, double scale) {
    const int left = scale_length(place.left(), scale);
    const int top = scale_length(place.top(), scale);
    return QRect(left, top, scale_length(place.left() + place.width(), scale) - left,
                 scale_length(place.top() + place.height(), scale) - top);
}

// The window's size as it will stand: its fixed size, or for a main window its client area
// with the menu bar above it.
QSize window_size(const QWidget* window) {
    QSize size = has_fixed_size(window) ? window->minimumSize() : window->size();
    for (const QWidget* child : window->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (laid_out_by_parent(child) && has_fixed_size(child))
            size = size.expandedTo(child->minimumSize());
    }
    if (window->layout())
        size = size.expandedTo(window->layout()->sizeHint());
    return size;
}

void scale_font(QWidget* window, double factor) {
    QFont font = window->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * factor))));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    window->setFont(font);
}

void scale_window(QWidget* window, double scale) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window)
            continue;
        if (has_fixed_size(child))
            child->setFixedSize(scale_length(child->minimumWidth(), scale), scale_length(child->minimumHeight(), scale));
        if (!laid_out_by_parent(child))
            child->setGeometry(scale_rect(child->geometry(), scale));
        if (auto* picture = qobject_cast<QLabel*>(child); picture && !picture->pixmap().isNull())
            picture->setScaledContents(true);
    }
    if (has_fixed_size(window))
        window->setFixedSize(scale_length(window->minimumWidth(), scale), scale_length(window->minimumHeight(), scale));
}

// How many times `size` fits into `room`.
double fit_on_screen(QSize size, QSize room) {
    return std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
}

// The frame and title bar a window manager puts round a window on `screen`: those of a window
// already shown there, or before any is, room for a usual title bar and border.
QMargins likely_frame(const QScreen& screen) {
    for (const QWindow* shown : QGuiApplication::topLevelWindows()) {
        if (shown->isVisible() && shown->screen() == &screen && !shown->frameMargins().isNull())
            return shown->frameMargins();
    }
    const qreal ratio = screen.devicePixelRatio();
    const int border = int(std::ceil(kUsualBorder / ratio));
    return QMargins(border, int(std::ceil(kUsualTitleBar / ratio)), border, border);
}

// Shrinks the window's font until every text fits its places once they are scaled by `scale`.
// Places and font shrunk alike keep every text whole; the font goes only a few steps below that
// where a text still needs it (a wrapped line that breaks one word later). A text whose need
// does not fall with its font (a label made exactly as high as its text) cannot take the font
// further down than that.
void shrink_font_to(QWidget* window, double scale) {
    // What the font must shrink by with the places, its texts needing more room than their
    // places at the start (a desktop font larger than the program's) or not.
    const double smallest = scale / std::max(1.0, largest_need(window)) * kSmallestFontShrink;
    double shrunk = 1;
    for (int step = 0; step < 6; ++step) {
        const double need = largest_need(window);
        if (need <= scale || shrunk <= smallest)
            break;
        const double factor = std::max(scale / need * kShrinkAllowance, smallest / shrunk);
        shrunk *= factor;
        scale_font(window, factor);
    }
}

}  // namespace

QList<TextRoom> text_rooms(const QWidget* window) {
    QList<TextRoom> texts;
    for (const QWidget* control : window->findChildren<const QWidget*>()) {
        if (control->window() != window)
            continue;
        if (std::optional<TextRoom> text = text_room(control))
            texts.push_back(*text);
    }
    return texts;
}

double needed_scale(const QWidget* window) { return std::max(1.0, largest_need(window)); }

void fit_texts(QWidget* window) {
    double scale = needed_scale(window);
    if (scale > 1)
        scale *= kRoundingAllowance;
    // The screen the window will open on, where it is known.
    if (const QScreen* screen = window->screen()) {
        const QSize size = window_size(window);
        if (!size.isEmpty()) {
            const QRect room = screen->availableGeometry();
            if (fit_on_screen(size, room.size()) < scale) {
                // Too large for the screen: the window takes the screen's size, less the frame
                // the window manager puts round it, and its font shrinks until every text fits
                // the smaller places.
                scale = fit_on_screen(size, room.marginsRemoved(likely_frame(*screen)).size());
                shrink_font_to(window, scale);
            }
        }
    }
    window->setProperty(kScaleProperty, scale);
    if (std::abs(scale - 1) > 1e-9)
        scale_window(window, scale);
}

double layout_scale(const QWidget* window) {
    const QVariant scale = window->window()->property(kScaleProperty);
    return scale.isValid() ? scale.toDouble() : 1.0;
}

int scaled(const QWidget* window, int pixels) { return scale_length(pixels, layout_scale(window)); }

void keep_on_screen(QWidget* window) {
    if (!window->isWindow() || !window->isVisible())
        return;
    if (QLayout* layout = window->layout())
        layout->activate();
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    // Fitted to the screen without its frame, which the window manager adds once it is shown, a
    // window may still be too large with it: it shrinks by what the frame takes.
    const QSize margins = frame.size() - window->size();
    const double fits = std::min(double(room.width() - margins.width()) / window->width(),
                                 double(room.height() - margins.height()) / window->height());
    if (fits < 1 && fits > 0) {
        // The places as they stand are scaled: rounded down a little, so that the rounding of
        // each place does not take the window past the edge again.
        const double shrink = fits * 0.995;
        shrink_font_to(window, shrink);
        window->setProperty(kScaleProperty, layout_scale(window) * shrink);
        scale_window(window, shrink);
        if (QLayout* layout = window->layout())
            layout->activate();
        frame = window->frameGeometry();
    }
    QPoint corner = frame.topLeft();
    // Past the right or bottom edge it moves back; the top left corner stays on the screen before
    // all, so that the title bar can still be taken hold of.
    corner.setX(std::max(room.left(), std::min(corner.x(), room.right() + 1 - frame.width())));
    corner.setY(std::max(room.top(), std::min(corner.y(), room.bottom() + 1 - frame.height())));
    if (corner != frame.topLeft())
        window->move(corner);
}

void mark_as_cover(QWidget* control) { control->setProperty(kCoverProperty, true); }

}  // namespace kitvane
