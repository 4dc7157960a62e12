#pragma once

#include "settings/program_files.h"
#include "settings/settings.h"
#include "windows/dialogs.h"
#include "windows/file_dialog_state.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace kitvane {

// The options window: its text boxes are the Settings' fields themselves (typing sets the field,
// a field set elsewhere shows at once), each type frame is captioned with its type's name, and
// its buttons apply the settings to the main window or save and load them as a profile.
// Created once and owned by the main window; closing it (its close box, Escape) only hides it.
//
// A profile opened from outside the window (the command line, the desktop, a second start) is
// only offered: the boxes show it and a line says where it comes from, but the Settings, and so
// Launch, stay as they were until the user presses Apply, which takes it and makes it the profile
// the next start loads. Closing the window drops the offer.
class OptionsWindow : public QWidget {
    Q_OBJECT
public:
    OptionsWindow(Settings& settings, const ProgramFiles& files, Dialogs& dialogs, QWidget* parent = nullptr);

    // The text box that edits `field`.
    QLineEdit* box(SettingsField field) const { return boxes_[std::size_t(field)]; }
    // The frame of type n, 1 to 4.
    QGroupBox* frame(int n) const { return frames_[std::size_t(n - 1)]; }
    // What the profile dialog remembers between uses.
    const FileDialogState& profile_dialog() const { return profile_dialog_; }

    // The three buttons' handlers.
    void apply();
    void save_settings();
    void load_settings();
    // What Load Settings does once a profile is chosen: reads it into the fields and makes it
    // the profile the next start loads, or says the file could not be read.
    bool load_profile(const QString& path);
    // A profile opened from outside: shown in the boxes, taken by Apply (or Save Settings) and
    // dropped by closing the window; false, with the read error said, where it cannot be read.
    bool offer_profile(const QString& path);
    // The profile offered and not yet taken, or the empty text.
    const QString& offered_profile() const { return offered_path_; }
    QLabel* offer_note() const { return offer_note_; }

Q_SIGNALS:
    // Apply was pressed: the window is hidden and the main window is to take the settings.
    void applied();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    // What the boxes show: the Settings, or the profile offered.
    const QString& shown_value(SettingsField field) const;
    void show_all_fields();
    // Makes the profile offered the Settings; false where it could not be made the last profile.
    bool take_offer();
    void drop_offer();
    void bind_fields();
    void show_field(SettingsField field, const QString& value);
    void field_changed(SettingsField field, const QString& value);
    void report_failure();

    Settings& settings_;
    const ProgramFiles& files_;
    Dialogs& dialogs_;
    FileDialogState profile_dialog_;

    std::array<QLineEdit*, kSettingsFieldCount> boxes_{};
    std::array<QGroupBox*, kTypeCount> frames_{};
    QPushButton* apply_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* load_button_ = nullptr;
    bool showing_field_ = false;  // a box is being given its field's text
    QLabel* offer_note_ = nullptr;
    QString offered_path_;
    SettingsValues offered_;
};

}  // namespace kitvane
