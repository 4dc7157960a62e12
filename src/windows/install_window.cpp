#include "windows/install_window.h"

#include "platform/file_path.h"

#include "windows/already_tried.h"
#include "windows/widgets/keyboard_habits.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/text_fit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <utility>

namespace kitvane {

namespace {

const char* const kNothingYet = QT_TRANSLATE_NOOP("kitvane::InstallWindow", "No addons have been installed yet");
const char* const kInstallError = QT_TRANSLATE_NOOP("kitvane::InstallWindow",
    "There was an error installing the addon, please insure you provided the correct destination path and addon "
    "filename.");
const QString kAnyFile = QStringLiteral("*.*");

}  // namespace

QString InstallWindow::example_destination() {
    return QDir::homePath() + QStringLiteral("/MyGames/MyGame/Addons");
}

InstallWindow::InstallWindow(const QString& destination, Dialogs& dialogs, Workspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      workspace_(workspace),
      listings_(std::make_shared<AnswerBox<Listed>>(this, [this] { take_listing(); })) {
    setObjectName(QStringLiteral("insaddon"));
    setWindowTitle(tr("Install An Addon"));
    // The longest texts (Label2 before Text1, the Change Destination Folder button) were sized for
    // a narrower face than the usual one; a semi-condensed face of the same font keeps each text
    // within its control.
    QFont narrow = font();
    narrow.setStretch(QFont::SemiCondensed);
    setFont(narrow);
    set_client_size(this, 9750, 2895);

    auto* description = new QLabel(this);
    auto* destination_label = new QLabel(this);
    destination_box_ = new QLineEdit(this);  // made after Label2, so it stands in front of that label's end
    auto* example_label = new QLabel(this);
    results_list_ = new QListWidget(this);
    install_button_ = new QPushButton(this);
    change_button_ = new QPushButton(this);
    cancel_button_ = new QPushButton(this);

    lay_out({
        {description,          "Label1",   120,  120,  9255, 495, tr(
            "Instead of wasting your time, browsing the game folder, copying the addon e.t.c You can use Kitvane to "
            "automaticly copy and install a selected addon to your game directory.")},
        {destination_label,          "Label2",   120,  720,  6495, 375, tr("The addon you select will  be installed to - ")},
        {destination_box_,          "Text1",    3360, 720,  6135, 285, destination},
        {example_label,          "Label3",   3360, 1080, 8295, 255, tr("(Example) ") + example_destination()},
        {results_list_,          "List1",    120,  1680, 9495, 450},
        {install_button_, "Command1", 120,  2400, 1815, 375, tr("Install Addon")},
        {change_button_,  "Command3", 2160, 2400, 2055, 375, tr("Change Destination Folder")},
        {cancel_button_,  "Command2", 7920, 2400, 1695, 375, tr("Cancel")},
    });
    description->setWordWrap(true);
    results_list_->addItem(tr(kNothingYet));
    show_boxes_on_dark(results_list_);

    // No button answers Enter typed elsewhere (Enter on a button with the focus presses that
    // one); Escape closes the window as Cancel does (QDialog's own).
    for (QPushButton* button : {install_button_, change_button_, cancel_button_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(destination_box_, install_button_);
    setTabOrder(install_button_, cancel_button_);
    setTabOrder(cancel_button_, results_list_);
    setTabOrder(results_list_, change_button_);
    destination_box_->setFocus();
    destination_box_->setAccessibleName(tr("Destination folder"));
    results_list_->setAccessibleName(tr("What was installed"));

    connect(install_button_, &QPushButton::clicked, this, &InstallWindow::install_addon);
    connect(change_button_, &QPushButton::clicked, this, &InstallWindow::change_destination);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(&workspace_, &Workspace::install_finished, this, &InstallWindow::copy_finished);
    connect(&workspace_, &Workspace::archive_install_finished, this, &InstallWindow::archive_finished);
    KeyboardHabits::keep(nullptr);
    fit_texts(this);
}

InstallWindow::~InstallWindow() { listings_->close(); }

int InstallWindow::open(QWidget* parent, const QString& destination, Dialogs& dialogs, Workspace& workspace,
                        const QStringList& files) {
    InstallWindow window(destination, dialogs, workspace, parent);
    window.give_files(files);
    return window.exec();
}

void InstallWindow::give_files(const QStringList& files) {
    if (!files.isEmpty())
        show_files(files);
}

void InstallWindow::install_addon() {
    // Files listed install once every archive among them is read (the button waits till then).
    if (!waiting_.isEmpty() && reading_.isEmpty()) {
        show_results(install_waiting());
        return;
    }
    const std::optional<QString> chosen = dialogs_.open_file(this, file_dialog_.request());
    file_dialog_.closed(chosen, kAnyFile);
    if (!chosen)
        return;
    // An archive's files are listed first, to be chosen; a plain file installs at once.
    if (is_archive(*chosen)) {
        show_files({*chosen});
        return;
    }
    // Where the user said No to a file tried before, the list stays as it was.
    if (const QStringList texts = install_one(*chosen); !texts.isEmpty())
        show_results(texts);
}

QStringList InstallWindow::install_one(const QString& file) {
    if (!go_on_with(this, FilePath(file).file_name(), workspace_.deleted_addons(), dialogs_))
        return {};
    const InstallResult result = workspace_.install(file, destination_box_->text());
    // Copied from another disk: the main window's status line shows the progress, and this line
    // gives way to what became of it.
    if (result.started)
        return {copying_text(result)};
    return install_texts(result);
}

QString InstallWindow::copying_text(const InstallResult& result) {
    return tr(" Copying %1 to %2 ...").arg(result.source, result.target);
}

QStringList InstallWindow::install_texts(const InstallResult& result) {
    const QString& file = result.source;
    if (result.stop == MoveResult::Stop::Cancelled)
        return {tr(" The copy of %1 was cancelled: it is where it was, whole.").arg(file)};
    if (!result.status) {
        // A file still being written, or a name at the destination the trash would not take,
        // is kept where it is, and the list says why; any other failure gets the usual text.
        return {result.stop == MoveResult::Stop::None ? tr(kInstallError) : QLatin1Char(' ') + result.status.message()};
    }
    return {tr(" Copied %1 succesfuly to %2").arg(file, result.target),
            tr(" Deleted %1 seccesfuly").arg(file)};
}

void InstallWindow::copy_finished(const InstallResult& result) {
    const QStringList texts = install_texts(result);
    const QList<QListWidgetItem*> copying = results_list_->findItems(copying_text(result), Qt::MatchExactly);
    if (copying.isEmpty()) {
        results_list_->addItems(texts);
    } else {
        const int row = results_list_->row(copying.constFirst());
        delete results_list_->takeItem(row);
        results_list_->insertItems(row, texts);
    }
    fit_list_to_rows();
}

void InstallWindow::change_destination() {
    if (const std::optional<QString> folder = dialogs_.choose_folder(this, destination_box_->text()))
        destination_box_->setText(*folder);
}

void InstallWindow::show_results(const QStringList& items) {
    results_list_->clear();
    results_list_->addItems(items);
    fit_list_to_rows();
}

}  // namespace kitvane
