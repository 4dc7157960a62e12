#include "windows/preview_window.h"

#include "addons/preview_picture.h"
#include "platform/file_path.h"
#include "platform/path_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace kitvane {

namespace {

const QSize kFirstSize(320, 240);
const QSize kSmallest(120, 90);
constexpr int kGap = 8;

// Reads the picture from `device`, scaled to fit `box` with its proportions kept: the reader
// decodes it at that size (a JPEG's decoder skips the detail it would throw away).
QImage read_scaled(QIODevice* device, const QSize& box) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !box.isEmpty())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).boundedTo(size));
    return reader.read();
}

// The picture of `source`, scaled to fit `box`. A file beside the add-on is read by the decoder
// as it goes, never whole into memory first; one inside the add-on is unpacked first.
QImage read_picture(const PreviewSource& source, const QSize& box) {
    if (!source.found())
        return {};
    if (source.entry.isEmpty()) {
        QFile file(source.file);
        if (!qt_names_exactly(source.file) || !file.open(QIODevice::ReadOnly) || file.size() > kLargestPreview)
            return {};
        return read_scaled(&file, box);
    }
    QByteArray bytes = read_preview(source);
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return read_scaled(&buffer, box);
}

const QString kGeometryKey = QStringLiteral("Preview/geometry");
const QString kSizeKey = QStringLiteral("Preview/size");

}  // namespace

WindowPlacement window_placement() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? WindowPlacement::ByCompositor
                                                                                  : WindowPlacement::ByProgram;
}

PreviewWindow::PreviewWindow(Workspace& workspace, QString place_file, QWidget* main_window, WindowPlacement placement)
    : QWidget(main_window, placement == WindowPlacement::ByCompositor ? Qt::Tool : Qt::Window),
      workspace_(workspace),
      place_file_(std::move(place_file)),
      main_window_(main_window),
      placement_(placement),
      answers_(std::make_shared<AnswerBox<Answer>>(this, [this] { take(); })) {
    setObjectName(QStringLiteral("PREVIEW"));
    setWindowTitle(tr("Preview"));
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(64, 48);
    picture_->setText(tr("No preview"));
    picture_->setAccessibleName(tr("Picture of the add-on shown"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    resize(kFirstSize);
    connect(&workspace_.info_pane(), &InfoPane::shown_addon_changed, this, &PreviewWindow::show_addon);
    if (const auto& shown = workspace_.info_pane().shown_addon())
        name_ = *shown;
}

PreviewWindow::~PreviewWindow() {
    answers_->close();
    if (placed_)
        save_place();
}

QString PreviewWindow::place_file_in(const QString& program_folder) {
    return FilePath(program_folder).joined(QStringLiteral("kitvane-windows.ini")).text();
}

void PreviewWindow::show_addon(const QString& name) {
    name_ = name;
    if (isVisible())
        load();
}

void PreviewWindow::load() {
    const Side side = workspace_.list(Side::Active).lists(name_) ? Side::Active : Side::Disabled;
    const QString folder = workspace_.list(side).lists(name_) ? workspace_.list(side).folder() : QString();
    const quint64 id = ++id_;
    loading_ = true;
    loader_.run([box = answers_, id, folder, name = name_, size = picture_->size()] {
        Answer answer;
        answer.id = id;
        answer.image = read_picture(find_preview(folder, name), size);
        box->put(std::move(answer));
    });
}

void PreviewWindow::take() {
    std::optional<Answer> answer = answers_->take();
    if (!answer || answer->id != id_)
        return;  // a later pick took over
    loading_ = false;
    image_ = std::move(answer->image);
    if (image_.isNull()) {
        picture_->setPixmap({});
        picture_->setText(tr("No preview"));
    } else {
        picture_->setPixmap(QPixmap::fromImage(image_));
    }
}

QString PreviewWindow::shown() const {
    return image_.isNull() ? tr("No preview") : QStringLiteral("%1x%2").arg(image_.width()).arg(image_.height());
}

void PreviewWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        QSettings place(place_file_, QSettings::IniFormat);
        const QRect kept = place.value(kGeometryKey).toRect();
        if (placement_ == WindowPlacement::ByCompositor) {
            // The size only: the compositor puts the window beside its main window.
            const QSize size = place.value(kSizeKey, kept.size()).toSize();
            if (!size.isEmpty())
                resize(size.expandedTo(kSmallest));
        } else {
            const QScreen* screen = main_window_ ? main_window_->screen() : nullptr;
            const QRect room = screen ? screen->availableGeometry() : QRect();
            if (kept.isValid() && (room.isNull() || room.intersects(kept))) {
                setGeometry(kept);
            } else if (main_window_) {
                place_beside(room);
            }
        }
    }
    QWidget::showEvent(event);
    load();
}

// Beside the main window, on the side with the most room (right, left or below), made small
// enough to fit there: it never covers the main window's controls.
void PreviewWindow::place_beside(const QRect& room) {
    const QRect main = main_window_->frameGeometry();
    if (room.isNull()) {
        move(main.right() + kGap, main.top());
        return;
    }
    const int right = room.right() - main.right() - kGap;
    const int left = main.left() - room.left() - kGap;
    const int below = room.bottom() - main.bottom() - kGap;
    QSize size = this->size();
    if (right >= std::max(left, below) || (right >= size.width())) {
        size = size.boundedTo({right, room.height()});
        resize(size.expandedTo(kSmallest));
        move(main.right() + kGap, main.top());
    } else if (left >= below) {
        size = size.boundedTo({left, room.height()});
        resize(size.expandedTo(kSmallest));
        move(main.left() - kGap - width(), main.top());
    } else {
        size = size.boundedTo({room.width(), below});
        resize(size.expandedTo(kSmallest));
        move(main.left(), main.bottom() + kGap);
    }
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    save_place();
    QWidget::hideEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible() && !image_.isNull() && !loading_)
        load();  // the picture scaled to the new size
}

void PreviewWindow::save_place() const {
    if (place_file_.isEmpty())
        return;
    QSettings place(place_file_, QSettings::IniFormat);
    place.setValue(kSizeKey, size());
    // A place only where the program gave it: the compositor never says where a window stands.
    if (placement_ == WindowPlacement::ByProgram)
        place.setValue(kGeometryKey, geometry());
}

}  // namespace kitvane
