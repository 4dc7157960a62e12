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
// Created once and owned by the main window; closing it only hides it.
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

Q_SIGNALS:
    // Apply was pressed: the window is hidden and the main window is to take the settings.
    void applied();

private:
    void build_controls();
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
};

}  // namespace kitvane
