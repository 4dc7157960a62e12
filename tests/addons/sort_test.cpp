// The orders of a list's rows on a real folder: by name, newest first, largest first and best
// rated first; the selection stays on its names when the order changes, and names are still
// found, put and taken in any order.
#include "addons/addon_list.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/selectable_list.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utime.h>

namespace kitvane {
namespace {

using test::TempFolder;

struct SortCase {
    std::string name;
    SortOrder order;
    QStringList rows;
};

// b.pak: 300 bytes, oldest, rated 20; a.pak: 100 bytes, newest, rated 90; c.pak: 200 bytes,
// middle, not rated; D.pak: 200 bytes, as old as c.pak, rated 20.
const SortCase kSortCases[] = {
    {"ByName", SortOrder::Name, {"a.pak", "b.pak", "c.pak", "D.pak"}},
    {"NewestFirst", SortOrder::Modified, {"a.pak", "c.pak", "D.pak", "b.pak"}},
    {"LargestFirst", SortOrder::Size, {"b.pak", "c.pak", "D.pak", "a.pak"}},
    {"BestRatedFirst", SortOrder::Rating, {"a.pak", "b.pak", "D.pak", "c.pak"}},
};

void make(const TempFolder& dir, const QString& name, int size, long when) {
    TempFolder::write_file(dir.file(name), QByteArray(size, 'x'));
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(QFile::encodeName(dir.file(name)).constData(), &times), 0);
}

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, OrdersTheRowsAndKeepsFindingNames) {
    const SortCase& c = GetParam();
    TempFolder dir;
    make(dir, "b.pak", 300, 1000000);
    make(dir, "a.pak", 100, 3000000);
    make(dir, "c.pak", 200, 2000000);
    make(dir, "D.pak", 200, 2000000);
    test::SelectableList list;
    list.set_info_of([](const QString& name) {
        if (name == "a.pak")
            return AddonList::Info{90, "best"};
        if (name == "b.pak" || name == "D.pak")
            return AddonList::Info{20, "fair"};
        return AddonList::Info{};
    });
    ASSERT_TRUE(list.set_folder(dir.path()));
    ASSERT_EQ(select_names(list.selection_model, {"c.pak", "a.pak"}), 2);

    list.set_sort(c.order);

    EXPECT_EQ(list.names(), c.rows);
    // The selection stayed on its names, wherever their rows went.
    QStringList selected = selected_names(list.selection_model);
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"a.pak", "c.pak"}));
    for (const QString& name : c.rows)
        EXPECT_EQ(list.name_at(list.row_of(name)), name);

    // A name that arrives takes its place in the order; one that leaves, its row with it.
    make(dir, "e.pak", 1, 4000000);
    list.put(QStringLiteral("e.pak"));
    list.take(QStringLiteral("b.pak"));
    QStringList expected = c.rows;
    expected.removeAll("b.pak");
    const int at = c.order == SortOrder::Modified ? 0 : 3;  // newest first, else last (smallest, unrated, by name)
    expected.insert(at, "e.pak");
    EXPECT_EQ(list.names(), expected);
    for (const QString& name : expected)
        EXPECT_EQ(list.name_at(list.row_of(name)), name);
}

INSTANTIATE_TEST_SUITE_P(Orders, SortTest, ::testing::ValuesIn(kSortCases), test::CaseName());

}  // namespace
}  // namespace kitvane
