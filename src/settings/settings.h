#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace kitvane {

// One of the four kinds of add-on the user manages: its name and the game folder where add-ons
// of that kind are active.
struct AddonType {
    QString name;
    QString folder;
    friend bool operator==(const AddonType&, const AddonType&) = default;
};

// What showing type n means for the main window.
struct TypeView {
    QString active_folder;
    QString disabled_folder;
    QString window_caption;
    QString install_caption;
};

// The eleven fields, in the order of a settings profile.
enum class SettingsField {
    ApplicationPath,
    DisabledPath,
    GameName,
    Type1Name,
    Type1Folder,
    Type2Name,
    Type2Folder,
    Type3Name,
    Type3Folder,
    Type4Name,
    Type4Folder,
};
inline constexpr int kSettingsFieldCount = 11;
inline constexpr int kTypeCount = 4;
using SettingsValues = std::array<QString, kSettingsFieldCount>;

// Where the game is, where disabled add-ons are kept, what the game is called, and the four
// add-on types. One object lives for the whole run; the options window edits its fields in
// place and every change is announced, whoever made it.
class Settings : public QObject {
    Q_OBJECT
public:
    explicit Settings(QObject* parent = nullptr);

    const QString& get(SettingsField field) const { return values_[index(field)]; }
    void set(SettingsField field, const QString& value);

    const QString& application_path() const { return get(SettingsField::ApplicationPath); }
    const QString& disabled_path() const { return get(SettingsField::DisabledPath); }
    const QString& game_name() const { return get(SettingsField::GameName); }
    // Type n, 1 to 4.
    AddonType type(int n) const;
    static SettingsField name_field(int n);
    static SettingsField folder_field(int n);

    // All eleven values in profile order, application path first.
    SettingsValues values() const { return values_; }
    void set_from(const SettingsValues& values);

    // The type view of type n, computed from the fields as they are now.
    TypeView type_view(int n) const;

Q_SIGNALS:
    void changed(kitvane::SettingsField field, const QString& value);

private:
    static std::size_t index(SettingsField field) { return std::size_t(field); }
    SettingsValues values_;
};

}  // namespace kitvane
