// The one path type: its operations build paths without decoding them, and a name that is not
// UTF-8 crosses into a URL and back as its own bytes.
#include "platform/file_path.h"
#include "support/case_name.h"
#include "support/print_qt.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

struct PathCase {
    std::string name;
    QByteArray path;
    QByteArray joined_with_x;      // joined("x.pak")
    QByteArray without_trailing;   // without_trailing_separator()
    QByteArray file_name;          // file_name()
    QByteArray folder;             // folder(), for an absolute path
    QByteArray parent;             // parent()
};

class FilePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FilePathTest, BuildsPathsByteForByte) {
    const PathCase& c = GetParam();
    const FilePath path = FilePath::from_bytes(c.path);
    EXPECT_EQ(path.bytes(), c.path);
    EXPECT_EQ(path.joined("x.pak").bytes(), c.joined_with_x);
    EXPECT_EQ(path.without_trailing_separator().bytes(), c.without_trailing);
    EXPECT_EQ(path_bytes(path.file_name()), c.file_name);
    EXPECT_EQ(path.folder().bytes(), c.folder);
    EXPECT_EQ(path.parent().bytes(), c.parent);
    // Into a URL, as a drop carries it, and back.
    EXPECT_EQ(FilePath::from_url(path.url()), path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FilePathTest,
    ::testing::Values(
        PathCase{"Plain", "/games/maps", "/games/maps/x.pak", "/games/maps", "maps", "/games", "/games"},
        PathCase{"TrailingSeparator", "/games/maps/", "/games/maps/x.pak", "/games/maps", "", "/games/maps", "/games/maps"},
        PathCase{"Root", "/", "/x.pak", "/", "", "/", ""},
        PathCase{"JustBelowTheRoot", "/maps", "/maps/x.pak", "/maps", "maps", "/", "/"},
        PathCase{"NotUtf8", "/g/caf\xe9.pak", "/g/caf\xe9.pak/x.pak", "/g/caf\xe9.pak", "caf\xe9.pak", "/g", "/g"},
        PathCase{"LookAlike", "/g/caf\xef\xbf\xbd.pak", "/g/caf\xef\xbf\xbd.pak/x.pak", "/g/caf\xef\xbf\xbd.pak",
                 "caf\xef\xbf\xbd.pak", "/g", "/g"},
        PathCase{"SpacesAndPercent", "/my games/100% map.pak", "/my games/100% map.pak/x.pak", "/my games/100% map.pak",
                 "100% map.pak", "/my games", "/my games"}),
    test::CaseName());

TEST(FilePathUrlTest, ANameAndItsLookAlikeAreTwoUrls) {
    const FilePath latin = FilePath::from_bytes("/g/caf\xe9.pak");
    const FilePath twin = FilePath::from_bytes("/g/caf\xef\xbf\xbd.pak");
    EXPECT_NE(latin.url(), twin.url());
    EXPECT_NE(latin.text(), twin.text());
    EXPECT_EQ(latin.shown(), twin.shown());  // both show as U+FFFD
    EXPECT_TRUE(FilePath::from_url(QUrl("https://example.invalid/x.pak")).is_empty());
}

TEST(FilePathFolderTest, ARelativePathsFolderIsTheWorkingFolders) {
    const FilePath relative("maps/x.pak");
    EXPECT_EQ(relative.folder().text(), QDir::currentPath() + "/maps");
    EXPECT_EQ(FilePath("x.pak").folder().text(), QDir::currentPath());
    EXPECT_TRUE(FilePath("x.pak").parent().is_empty());
}

}  // namespace
}  // namespace kitvane
