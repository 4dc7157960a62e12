// The picture an add-on is previewed by, found on real folders: beside it, inside it where it is a
// zip-format file, or none.
#include "addons/preview_picture.h"
#include "support/archive_maker.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace kitvane {
namespace {

using test::MadeEntry;
using test::TempFolder;

struct PreviewCase {
    std::string name;
    std::map<QString, QByteArray> beside;      // files of the folder besides the add-on
    std::vector<MadeEntry> inside;             // the add-on's entries, where it is a zip-format file
    QString addon = "map1.pk3";
    QString file;                              // the picture file found, relative to the folder; empty: none
    QString entry;                             // the entry found inside
    QByteArray bytes;                          // what read_preview gives
};

std::vector<PreviewCase> cases() {
    return {
        {"png_beside", {{"map1.png", "P"}}, {}, "map1.pk3", "map1.png", {}, "P"},
        {"capital_jpg_beside", {{"map1.JPG", "J"}}, {}, "map1.pk3", "map1.JPG", {}, "J"},
        {"png_before_jpg", {{"map1.jpg", "J"}, {"map1.png", "P"}}, {}, "map1.pk3", "map1.png", {}, "P"},
        {"other_base_name_is_not_it", {{"map2.png", "P"}}, {}, "map1.pk3", {}, {}, {}},
        {"beside_before_inside", {{"map1.webp", "W"}}, {{"levelshots/map1.jpg", "L"}}, "map1.pk3", "map1.webp", {}, "W"},
        {"levelshot_inside", {}, {{"textures/wall.png", "T"}, {"levelshots/map1.jpg", "L"}, {"maps/map1.bsp", "B"}},
         "map1.pk3", "map1.pk3", "levelshots/map1.jpg", "L"},
        {"preview_inside", {}, {{"a.bmp", "A"}, {"Preview.PNG", "V"}}, "map1.pk3", "map1.pk3", "Preview.PNG", "V"},
        {"first_picture_inside", {}, {{"maps/map1.bsp", "B"}, {"textures/wall.png", "T"}, {"x.jpg", "X"}},
         "map1.pk3", "map1.pk3", "textures/wall.png", "T"},
        {"no_picture_inside", {}, {{"maps/map1.bsp", "B"}}, "map1.pk3", {}, {}, {}},
        {"plain_addon", {{"readme.txt", "R"}}, {}, "map1.pak", {}, {}, {}},
    };
}

class PreviewChoice : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewChoice, FindsThePicture) {
    const PreviewCase& c = GetParam();
    TempFolder dir;
    const QString folder = dir.make_folder("maps");
    for (const auto& [name, bytes] : c.beside)
        TempFolder::write_file(folder + "/" + name, bytes);
    if (c.inside.empty())
        TempFolder::write_file(folder + "/" + c.addon, "PK not really a zip");
    else
        ASSERT_TRUE(test::make_archive(folder + "/" + c.addon, test::MadeFormat::Zip, c.inside));
    const PreviewSource found = find_preview(folder, c.addon);
    EXPECT_EQ(found.file, c.file.isEmpty() ? QString() : folder + "/" + c.file);
    EXPECT_EQ(found.entry, c.entry);
    EXPECT_EQ(read_preview(found), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreviewChoice, ::testing::ValuesIn(cases()), test::CaseName());

}  // namespace
}  // namespace kitvane
