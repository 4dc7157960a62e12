// The view settings file: each order kept across a restart, and a missing or damaged file giving
// the defaults without anything else being touched.
#include "settings/view_settings.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

struct OrderCase {
    std::string name;
    SortOrder order;
};

// Name is also the default, so the other three rows are the ones that show the order came from the
// file. A new order needs a row here.
const OrderCase kOrders[] = {
    {"Name", SortOrder::Name}, {"Modified", SortOrder::Modified}, {"Size", SortOrder::Size}, {"Rating", SortOrder::Rating}};

class ViewSettingsOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ViewSettingsOrderTest, IsKeptAcrossARestart) {
    TempFolder dir;
    const QString path = dir.file(ViewSettings::file_name());
    ViewSettings view;
    // Set on one object and read back through load, which has only the path to go by, as after a
    // restart.
    view.sort = GetParam().order;
    ASSERT_TRUE(view.save(path));
    EXPECT_EQ(ViewSettings::load(path).sort, GetParam().order);
    // Nothing but the view settings file was written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ViewSettings::file_name()});
}

INSTANTIATE_TEST_SUITE_P(Orders, ViewSettingsOrderTest, ::testing::ValuesIn(kOrders), test::CaseName());

struct DamagedCase {
    std::string name;
    QByteArray content;  // nullptr-like empty with `missing` for no file
    bool missing;
};

// Each row must end in the default order. The garbage has its length given because it starts with
// a zero byte, which would end a plain literal at once. An order is stored as a word, so neither
// an unknown word nor a number is accepted.
const DamagedCase kDamaged[] = {
    {"Missing", {}, true},
    {"Empty", "", false},
    {"NotIni", QByteArray("\x00\xff\xfe garbage \x01", 14), false},
    {"UnknownOrder", "[lists]\nsort=sideways\n", false},
    {"NumberForAnOrder", "[lists]\nsort=3\n", false},
};

class ViewSettingsDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(ViewSettingsDamagedTest, GivesTheDefaultsAndTouchesNothing) {
    const DamagedCase& c = GetParam();
    TempFolder dir;
    // A neighbouring settings file, there to show that loading leaves it alone.
    dir.write(QStringLiteral("KVSET.KVD"), "\"C:\\\\\"\r\n");
    const QString path = dir.file(ViewSettings::file_name());
    if (!c.missing)
        TempFolder::write_file(path, c.content);

    EXPECT_EQ(ViewSettings::load(path).sort, SortOrder::Name);

    EXPECT_EQ(TempFolder::read_file(dir.file("KVSET.KVD")), QByteArray("\"C:\\\\\"\r\n"));
    // Loading must not write: a missing file is not created, and a damaged one keeps its bytes and
    // is not replaced by defaults.
    if (c.missing)
        EXPECT_FALSE(QFile::exists(path));
    else
        EXPECT_EQ(TempFolder::read_file(path), c.content);
}

INSTANTIATE_TEST_SUITE_P(Files, ViewSettingsDamagedTest, ::testing::ValuesIn(kDamaged), test::CaseName());

}  // namespace
}  // namespace kitvane
