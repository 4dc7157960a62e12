#include "windows/welcome_window.h"

#include "windows/widgets/built_in_picture.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/text_fit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kitvane {

namespace {

// An outline circle drawn over the picture, round the box it points the user to.
class CircleShape : public QWidget {
public:
    CircleShape(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour_, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor colour_;
};

// Labels are opaque: where one lies on the picture, its text stands on the window's own colour.
QLabel* label(QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setAutoFillBackground(true);
    text->setWordWrap(true);
    return text;
}

// The separator this system ends a folder with, and an example under the user's home folder.
QString note_on_separator() {
    const QString games = QDir::homePath() + QStringLiteral("/games");
    return QCoreApplication::translate("kitvane::WelcomeWindow", "Please note ALLWAYS make sure you add / after the folder path.") + QString(17, QLatin1Char(' ')) +
           QCoreApplication::translate("kitvane::WelcomeWindow", "E.g ") + games + QCoreApplication::translate("kitvane::WelcomeWindow", "/ = correct") + QString(34, QLatin1Char(' ')) + games +
           QCoreApplication::translate("kitvane::WelcomeWindow", " = wrong.");
}

// A path that a wrapping label may break after any separator: a folder name is one word, often
// longer than a line of the label.
QString breakable_path(const QString& path) {
    QString breakable = path;
    breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return breakable;
}

// Label7: the info folder field is behind the "< Show Extra Options >" button, and its default
// is the info folder this start offers.
QString info_folder_warning_text(const QString& default_info_folder) {
    return QCoreApplication::translate("kitvane::WelcomeWindow", "IT IS VERY IMPORTANT!!! That you click the < Show Extra Options > button on the main window, "
                          "and type in a directory where Kitvane can store addon info files. Default is %1")
        .arg(breakable_path(default_info_folder));
}

// Where the program keeps its own files on this start, or that it cannot keep them.
QString files_place_text(const ProgramFiles& files) {
    if (!files.place_problem().ok())
        return QCoreApplication::translate("kitvane::WelcomeWindow", "%1 Your settings will not be kept when Kitvane closes.").arg(files.place_problem().message());
    return QCoreApplication::translate("kitvane::WelcomeWindow", "Kitvane keeps its own files (%1, %2) in %3")
        .arg(kInfoFolderFileName, kLastProfileFileName, breakable_path(files.folder().path()));
}

const char* const kFillInText = QT_TRANSLATE_NOOP("kitvane::WelcomeWindow",
    "Fill in the game's program file, its name and the disabled addons folder as in the picture. There are "
    "four addon types because a game keeps different kinds of addon in different folders: give each a name "
    "and its folder. Then save your settings with the Save Settings button.");

}  // namespace

WelcomeWindow::WelcomeWindow(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("FTIME"));
    setWindowTitle(tr("Welcome To Kitvane"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    set_client_size(this, 11625, 8655);

    // The picture lies lowest; the circle and the note below it are drawn over it.
    auto* picture = new QLabel(this);
    picture->setPixmap(built_in_picture(QStringLiteral(":/kitvane/ftime_shot.png")));
    auto* greeting = label(this);
    auto* instructions_intro = label(this);
    auto* setup_hint = label(this);
    auto* options_hint = label(this);
    auto* fill_in_hint = label(this);
    auto* circle = new CircleShape(QColor(0xFF, 0x00, 0x00), this);
    auto* note_frame = new QWidget(this);
    note_frame->setAutoFillBackground(true);
    auto* separator_note = label(note_frame);
    auto* info_folder_warning = label(this);
    auto* files_place = label(this);
    close_button_ = new QPushButton(this);

    // clang-format off
    lay_out({
        {greeting,            "Label1",   120,   120,  9615,  615,  tr("Kitvane has detected this is the fist time you have used Kitvane. Thank you for downloading Kitvane.")},
        {instructions_intro,  "Label2",   120,   360,  9375,  495,  tr("Here are some instructions to get you started.")},
        {setup_hint,          "Label3",   120,   600,  9375,  375,  tr("First start by clicking on the Setup Menu in the main window, this options window should appear.")},
        {picture,             "Image1",   -2040, 600,  10860, 8010},
        {options_hint,        "Label6",   9000,  960,  2535,  1935, tr("These are the only options you need to get Kitvane working. I reccomend you also look at the install addons option under the menu, as this allows you quickly to instal downloaded addons from places such as the desktop to your game.")},
        {fill_in_hint,        "Label4",   9000,  2640, 2415,  3375, tr(kFillInText)},
        {circle,              "Shape1",   6480,  4320, 375,   375},
        {note_frame,          "Frame1",   5640,  4920, 3135,  1575},
        {separator_note,      "Label5",   120,   0,    2895,  1575, note_on_separator()},  // in note_frame
        {info_folder_warning, "Label7",   9000,  5400, 2535,  1455, info_folder_warning_text(workspace.program_files().default_info_folder())},
        {files_place,         "FilesPlace", 120, 8010, 8955,  600,  files_place_text(workspace.program_files())},  // over the picture's foot
        {close_button_,       "Command1", 9240,  8160, 1695,  375,  tr("Close")},
    });
    // clang-format on
    picture->lower();
    // The warning names a folder of this installation, which may be long: it grows down to the
    // Close button where its text needs it.
    const int warning_room = close_button_->y() - info_folder_warning->y() - px(120);
    info_folder_warning->setFixedHeight(
        std::clamp(info_folder_warning->heightForWidth(info_folder_warning->width()), info_folder_warning->height(),
                   std::max(info_folder_warning->height(), warning_room)));

    set_colours(info_folder_warning, Qt::black, Qt::white);
    files_place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!workspace.program_files().place_problem().ok())
        set_colours(files_place, Qt::black, Qt::white);

    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
    fit_texts(this);
}

void WelcomeWindow::load() { (void)workspace_.set_info_folder(workspace_.program_files().default_info_folder()); }

void WelcomeWindow::open(QWidget* parent, Workspace& workspace) {
    WelcomeWindow window(workspace, parent);
    window.load();
    window.exec();
}

}  // namespace kitvane
