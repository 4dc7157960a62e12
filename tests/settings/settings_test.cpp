/*
 * Checks the initial values of Settings, the captions and folders derived for one type, and that
 * replacing all values announces just those that differ.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

TEST(Settings, InitialValues) {
    const Settings s;
    EXPECT_EQ(s.application_path(), "");
    EXPECT_EQ(s.disabled_path(), "");
    EXPECT_EQ(s.game_name(), "");
    for (int n = 1; n <= kTypeCount; ++n)
        EXPECT_EQ(s.type(n), (AddonType{"Any Type", ""})) << n;
}

TEST(Settings, TypeViewFollowsTheFieldsAsTheyAreNow) {
    Settings s;
    s.set(SettingsField::DisabledPath, "/games/off");
    s.set(SettingsField::Type3Name, "Maps");
    s.set(SettingsField::Type3Folder, "/games/maps/");
    // Types are numbered from 1. The disabled folder is shared by the types, while the active
    // folder and captions come from type 3's own fields.
    const TypeView v = s.type_view(3);
    EXPECT_EQ(v.active_folder, "/games/maps/");
    EXPECT_EQ(v.disabled_folder, "/games/off");
    EXPECT_EQ(v.window_caption, "Kitvane - Maps");
    EXPECT_EQ(v.install_caption, "Install Addon - Maps");
    EXPECT_EQ(s.type_view(4).active_folder, "");
}

TEST(Settings, SetFromPutsValuesInProfileOrderAndAnnouncesEachChange) {
    Settings s;
    std::vector<std::pair<SettingsField, QString>> changes;
    QObject::connect(&s, &Settings::changed, [&](SettingsField f, const QString& v) { changes.emplace_back(f, v); });
    SettingsValues values;
    for (int i = 0; i < kSettingsFieldCount; ++i)
        values[std::size_t(i)] = QString::number(i);
    // This field already holds "Any Type" in a new Settings, so ten of the eleven fields are
    // announced.
    values[std::size_t(SettingsField::Type2Name)] = "Any Type";  // unchanged: no announcement
    s.set_from(values);
    EXPECT_EQ(s.values(), values);
    EXPECT_EQ(s.application_path(), "0");
    // Three single values come first, then name and folder pairs: type n starts at 3 + 2 * (n -
    // 1), so type 4 has values 9 and 10.
    EXPECT_EQ(s.type(4), (AddonType{"9", "10"}));
    EXPECT_EQ(changes.size(), std::size_t(kSettingsFieldCount - 1));
}

}  // namespace
}  // namespace kitvane
