#include "windows/widgets/skin.h"

#include "windows/widgets/built_in_picture.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/picture_pixels.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <map>
#include <tuple>
#include <vector>

namespace kitvane {

namespace {

QPixmap load(const char* path) { return built_in_picture(QString::fromLatin1(path)); }

// A picture lying on the client area, at its natural size until stretch_to_place().
QLabel* picture(QWidget* client, const QPixmap& pixmap) {
    auto* label = new QLabel(client);
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A picture to stretch over its label's place, and the built-in picture it is.
struct ToStretch {
    QLabel* label;
    const char* path;
};

// Stretches each label's picture to the label's place, smoothly. Each picture is scaled once
// for each size it is shown at (panels of one size share it), here rather than by every label
// at its first paint; on a screen of the usual density it was stretched at build time already.
void stretch_to_place(const std::vector<ToStretch>& to_stretch) {
    std::map<std::tuple<qint64, int, int>, QPixmap> scaled;
    for (const ToStretch& place : to_stretch) {
        QLabel* label = place.label;
        const QPixmap picture = label->pixmap();
        const qreal ratio = label->devicePixelRatioF();
        const QSize size = (QSizeF(label->size()) * ratio).toSize();
        QPixmap& stretched = scaled[{picture.cacheKey(), size.width(), size.height()}];
        if (stretched.isNull() && ratio == 1.0 && picture.devicePixelRatio() == 1.0)
            stretched = laid_down_stretched_picture(QString::fromLatin1(place.path), size);
        if (stretched.isNull()) {
            stretched = QPixmap::fromImage(stretched_picture(picture.toImage(), size));
            stretched.setDevicePixelRatio(ratio);
        }
        label->setPixmap(stretched);
    }
}

// The marble panels keep their natural size: 256 x 128 pixels.
constexpr int kMarbleWidth = 256 * kTwipsPerPixel;
constexpr int kMarbleHeight = 128 * kTwipsPerPixel;

}  // namespace

constexpr const char* kMarble = ":/kitvane/marble.png";
constexpr const char* kSandstone = ":/kitvane/sandstone.png";
constexpr const char* kTiles = ":/kitvane/tiles.png";

QPixmap marble_picture() { return load(kMarble); }
QPixmap sandstone_picture() { return load(kSandstone); }
QPixmap tiles_picture() { return load(kTiles); }

PlainBackground::PlainBackground(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

void PlainBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), colour_);
}

void add_main_window_skin(QWidget* client) {
    const QPixmap marble = marble_picture();
    const QPixmap sandstone = sandstone_picture();
    const QPixmap tiles = tiles_picture();
    std::vector<ToStretch> to_stretch;
    auto natural = [&](const QPixmap& p) { return picture(client, p); };
    auto stretched = [&](const QPixmap& p, const char* path) {
        return to_stretch.emplace_back(ToStretch{picture(client, p), path}).label;
    };

    // Later rows lie above earlier ones; all of them lie below the controls.
    const std::vector<QLabel*> pictures = {
        natural(marble), natural(marble), natural(marble), natural(marble), natural(marble), natural(marble),
        stretched(tiles, kTiles), stretched(tiles, kTiles),
        stretched(tiles, kTiles), stretched(tiles, kTiles), stretched(tiles, kTiles),
        stretched(sandstone, kSandstone), stretched(sandstone, kSandstone), stretched(sandstone, kSandstone),
        natural(marble),
    };
    // clang-format off
    lay_out({
        // Marble behind the disabled list (left) and the active list (right), three down each side.
        {pictures[0], "BOTTOMFRAME1_1", -120, 600, kMarbleWidth, kMarbleHeight},
        {pictures[1], "BOTTOMFRAME1_2", -120, 2520, kMarbleWidth, kMarbleHeight},
        {pictures[2], "BOTTOMFRAME1_3", -120, 4440, kMarbleWidth, kMarbleHeight},
        {pictures[3], "BOTTOMFRAME1_4", 7200, 600, kMarbleWidth, kMarbleHeight},
        {pictures[4], "BOTTOMFRAME1_5", 7200, 2520, kMarbleWidth, kMarbleHeight},
        {pictures[5], "BOTTOMFRAME1_6", 7200, 4440, kMarbleWidth, kMarbleHeight},
        // Tiles behind the info pane and along the top.
        {pictures[6], "Image1", 3720, 600, 3480, 3840},
        {pictures[7], "Image2", 3720, 1560, 3480, 3960},
        {pictures[8], "TOPFRAME1", 0, 0, 3840, 600},
        {pictures[9], "TOPFRAME2", 3600, 0, 3840, 600},
        {pictures[10], "TOPFRAME3", 6960, 0, 3840, 600},
        // Sandstone across the bottom, behind the move buttons.
        {pictures[11], "BOTTOMFRAME1_0", -360, 5280, 4080, 2130},
        {pictures[12], "BOTTOMFRAME1_7", 3480, 5280, 4080, 2130},
        {pictures[13], "BOTTOMFRAME1_8", 6720, 5280, 4080, 2130},
        // One more marble panel at the bottom right, under the status line.
        {pictures[14], "bottomframe3", 6975, 7410, kMarbleWidth, kMarbleHeight},
    });
    // clang-format on
    stretch_to_place(to_stretch);
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it)
        (*it)->lower();
}

}  // namespace kitvane
