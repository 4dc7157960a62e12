#include "windows/options_window.h"

#include "settings/profile.h"
#include "windows/widgets/caption_text.h"
#include "windows/widgets/keyboard_habits.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/text_fit.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QShortcut>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <limits>
#include <utility>

namespace kitvane {

namespace {

const char* const kReadError = QT_TRANSLATE_NOOP("kitvane::OptionsWindow", "There was an error reading the file");
const QString kProfileFilter = QStringLiteral("*.KVF");

const QColor kWindowColour(0x40, 0x40, 0x40);
// A black frame whose white caption stands on its top edge.
const QString kFrameStyle = QStringLiteral(
    "QGroupBox { background-color: black; border: 1px solid #808080; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; color: white;"
    " background-color: black; }");

// The window has no icon of its own: a blank one keeps the program's icon off its caption.
QIcon blank_icon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// A plain widget made a window is a "filler" to a screen reader; this one is a frame, as the
// other windows are.
QAccessibleInterface* options_window_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(OptionsWindow::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

void tell_screen_readers_it_is_a_window() {
    static const bool installed = [] {
        QAccessible::installFactory(options_window_accessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

OptionsWindow::OptionsWindow(Settings& settings, const ProgramFiles& files, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      files_(files),
      dialogs_(dialogs) {
    tell_screen_readers_it_is_a_window();
    setObjectName(QStringLiteral("OPTIONSD"));
    setWindowTitle(tr("Kitvane Options"));
    setWindowIcon(blank_icon());
    set_colours(this, kWindowColour, Qt::white);
    set_client_size(this, 9420, 5940);
    build_controls();
    bind_fields();
    KeyboardHabits::keep(nullptr);
    fit_texts(this);

    connect(apply_button_, &QPushButton::clicked, this, &OptionsWindow::apply);
    connect(save_button_, &QPushButton::clicked, this, &OptionsWindow::save_settings);
    connect(load_button_, &QPushButton::clicked, this, &OptionsWindow::load_settings);
    // Escape closes the window as its close box does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void OptionsWindow::build_controls() {
    using F = SettingsField;
    for (QGroupBox*& frame : frames_) {
        frame = new QGroupBox(this);
        frame->setStyleSheet(kFrameStyle);
    }
    // The name and folder boxes of a type stand in its frame.
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        const int type = i < int(F::Type1Name) ? 0 : (i - int(F::Type1Name)) / 2 + 1;
        boxes_[std::size_t(i)] = new QLineEdit(type == 0 ? static_cast<QWidget*>(this) : frame(type));
        // A box holds its field whole, however long: a cut text would be written back cut.
        boxes_[std::size_t(i)]->setMaxLength(std::numeric_limits<int>::max());
    }
    auto* application_label = new QLabel(this);
    auto* disabled_label = new QLabel(this);
    auto* game_name_label = new QLabel(this);
    offer_note_ = new QLabel(this);
    apply_button_ = new QPushButton(this);
    save_button_ = new QPushButton(this);
    load_button_ = new QPushButton(this);

    // Controls inside a frame are placed within it.
    lay_out({
        {application_label,                  "Label1",       240,  240,  2895, 375, tr("Application Path : ")},
        {box(F::ApplicationPath), "APPPATH",      2400, 240,  6855, 285},
        {disabled_label,                  "Label2",       240,  600,  2895, 375, tr("Disabled Addons Path : ")},
        {box(F::DisabledPath),    "DISADDONPATH", 2400, 600,  6855, 285},
        {game_name_label,                  "LABEL3",       240,  960,  1695, 375, tr("Name Of Game")},
        {box(F::GameName),        "gAMENAME",     2400, 960,  6855, 285},
        {offer_note_,             "OFFER",        240,  1275, 9015, 270},
        {frame(1),                "Frame1",       240,  1560, 9015, 855},
        {box(F::Type1Name),       "AT1",          120,  360,  2295, 285},
        {box(F::Type1Folder),     "AT1P",         2520, 360,  6375, 285},
        {frame(2),                "Frame2",       240,  2520, 9015, 855},
        {box(F::Type2Name),       "at2",          120,  360,  2295, 285},
        {box(F::Type2Folder),     "at2p",         2520, 360,  6375, 285},
        {frame(3),                "Frame3",       240,  3480, 9015, 855},
        {box(F::Type3Name),       "at3",          120,  360,  2295, 285},
        {box(F::Type3Folder),     "at3p",         2520, 360,  6375, 285},
        {frame(4),                "Frame4",       240,  4440, 9015, 855},
        {box(F::Type4Name),       "AT4",          120,  360,  2295, 285},
        {box(F::Type4Folder),     "AT4P",         2520, 360,  6375, 285},
        {apply_button_,           "Command1",     240,  5520, 2055, 255, tr("Apply")},
        {save_button_,            "Command2",     3960, 5520, 2535, 255, tr("Save Settings")},
        {load_button_,            "Command3",     6720, 5520, 2535, 255, tr("Load Settings")},
    });

    // The labels are wider than the gaps before their boxes; they lie beneath the boxes, so that
    // a click anywhere on a box reaches the box.
    for (QLabel* label : {application_label, disabled_label, game_name_label})
        label->lower();
    // The line that says a profile opened from outside waits for Apply: light on the dark grey.
    set_colours(offer_note_, kWindowColour, QColor(0xff, 0xd8, 0x60));
    offer_note_->setTextFormat(Qt::PlainText);
    offer_note_->hide();

    // What a screen reader calls each box: the label's words, and for the type boxes which type
    // and which of its two boxes.
    box(F::ApplicationPath)->setAccessibleName(tr("Application Path"));
    box(F::DisabledPath)->setAccessibleName(tr("Disabled Addons Path"));
    box(F::GameName)->setAccessibleName(tr("Name Of Game"));
    for (int n = 1; n <= kTypeCount; ++n) {
        box(Settings::name_field(n))->setAccessibleName(tr("Add-on type %1 name").arg(n));
        box(Settings::folder_field(n))->setAccessibleName(tr("Add-on type %1 folder").arg(n));
    }

    // In frames 2 to 4 the folder box comes before the name box, and the game name after Apply.
    const QList<QWidget*> tab_order = {
        box(F::ApplicationPath), box(F::DisabledPath), box(F::Type1Name), box(F::Type1Folder),
        box(F::Type2Folder),     box(F::Type2Name),    box(F::Type3Folder), box(F::Type3Name),
        box(F::Type4Folder),     box(F::Type4Name),    apply_button_,       box(F::GameName),
        save_button_,            load_button_,
    };
    for (qsizetype i = 1; i < tab_order.size(); ++i)
        setTabOrder(tab_order[i - 1], tab_order[i]);
    box(F::ApplicationPath)->setFocus();
}

void OptionsWindow::bind_fields() {
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        const auto field = SettingsField(i);
        show_field(field, settings_.get(field));
        connect(box(field), &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (showing_field_)
                return;
            if (offered_path_.isEmpty()) {
                settings_.set(field, text);
                return;
            }
            // Typed over a profile offered: the offer changes, the Settings wait for Apply.
            offered_[std::size_t(field)] = text;
            for (int n = 1; n <= kTypeCount; ++n) {
                if (field == Settings::name_field(n))
                    frame(n)->setTitle(literal_caption(text));
            }
        });
    }
    for (int n = 1; n <= kTypeCount; ++n)
        frame(n)->setTitle(literal_caption(settings_.type(n).name));
    connect(&settings_, &Settings::changed, this, &OptionsWindow::field_changed);
}

// A box shows its field whole, or where it is too long to show, its start, read-only: the
// field keeps the whole value, which only a load or a profile replaces.
void OptionsWindow::show_field(SettingsField field, const QString& value) {
    QLineEdit* shown_in = box(field);
    const bool too_long = too_long_for_a_box(value);
    shown_in->setReadOnly(too_long);
    shown_in->setToolTip(too_long ? tr("This value is %1 characters long: only its start is shown, and "
                                                   "it cannot be changed here.").arg(value.size())
                                  : QString());
    const QString shown = shown_in_box(value);
    if (shown_in->text() == shown)
        return;
    showing_field_ = true;
    shown_in->setText(shown);
    showing_field_ = false;
}

void OptionsWindow::field_changed(SettingsField field, const QString& value) {
    if (!offered_path_.isEmpty())
        return;  // the boxes show the offer; they show the Settings again once it is taken or dropped
    show_field(field, value);
    for (int n = 1; n <= kTypeCount; ++n) {
        if (field == Settings::name_field(n))
            frame(n)->setTitle(literal_caption(value));
    }
}

const QString& OptionsWindow::shown_value(SettingsField field) const {
    return offered_path_.isEmpty() ? settings_.get(field) : offered_[std::size_t(field)];
}

void OptionsWindow::show_all_fields() {
    for (int i = 0; i < kSettingsFieldCount; ++i)
        show_field(SettingsField(i), shown_value(SettingsField(i)));
    for (int n = 1; n <= kTypeCount; ++n)
        frame(n)->setTitle(literal_caption(shown_value(Settings::name_field(n))));
}

bool OptionsWindow::offer_profile(const QString& path) {
    const ProfileRead read = read_profile(path);
    if (!read.all_succeeded) {
        report_failure();
        return false;
    }
    offered_path_ = path;
    offered_ = read.values;
    // The whole line in its place, the path cut in the middle where it is too long.
    const QString line = tr("Opened from %1. Nothing changes until you press Apply; closing this window keeps "
                            "your settings.");
    const QFontMetrics metrics = offer_note_->fontMetrics();
    const int room = offer_note_->width() - metrics.horizontalAdvance(line.arg(QString()));
    offer_note_->setText(line.arg(metrics.elidedText(path, Qt::ElideMiddle, std::max(room, 0))));
    offer_note_->setToolTip(line.arg(path));
    offer_note_->show();
    show_all_fields();
    return true;
}

bool OptionsWindow::take_offer() {
    if (offered_path_.isEmpty())
        return true;
    const QString path = std::exchange(offered_path_, QString());
    offer_note_->hide();
    settings_.set_from(offered_);
    show_all_fields();
    return files_.write_last_profile(path).ok();
}

void OptionsWindow::drop_offer() {
    if (offered_path_.isEmpty())
        return;
    offered_path_.clear();
    offer_note_->hide();
    show_all_fields();
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
    drop_offer();
    QWidget::closeEvent(event);
}

void OptionsWindow::apply() {
    const bool kept = take_offer();
    hide();
    Q_EMIT applied();
    if (!kept)
        report_failure();
}

void OptionsWindow::save_settings() {
    const std::optional<QString> chosen = dialogs_.save_file(this, profile_dialog_.request(/*confirm_overwrite=*/true));
    profile_dialog_.closed(chosen, kProfileFilter);
    if (!chosen)
        return;
    // Saving a profile offered keeps it: what the boxes show becomes the settings saved.
    (void)take_offer();
    if (!write_profile(settings_, *chosen) || !files_.write_last_profile(*chosen)) {
        report_failure();
        return;
    }
    dialogs_.inform(this, *chosen);
}

void OptionsWindow::load_settings() {
    const std::optional<QString> chosen = dialogs_.open_file(this, profile_dialog_.request());
    profile_dialog_.closed(chosen, kProfileFilter);
    if (!chosen)
        return;
    load_profile(*chosen);
}

bool OptionsWindow::load_profile(const QString& path) {
    const ProfileRead read = read_profile(path);
    if (!read.all_succeeded) {
        report_failure();
        return false;
    }
    drop_offer();
    settings_.set_from(read.values);
    if (!files_.write_last_profile(path)) {
        report_failure();
        return false;
    }
    return true;
}

void OptionsWindow::report_failure() { dialogs_.inform(this, tr(kReadError)); }

}  // namespace kitvane
