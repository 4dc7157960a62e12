// Add-ons that are symbolic links, activated and unactivated on real folders: a moved link
// leads to the same file from its new folder, and no move leaves a link that leads nowhere.
#include "addons/addon_folders.h"
#include "support/selectable_list.h"
#include "addons/move_file.h"
#include "support/case_name.h"
#include "support/fake_starter.h"
#include "support/faulty_file_system.h"
#include "support/print_qt.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <unistd.h>

namespace kitvane {
namespace {

using test::TempFolder;

void make_link(const QString& text, const QString& at) {
    ASSERT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

// The text a link holds, as it stands.
QString raw_link_text(const QString& path) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

// The world: a game folder two levels down ("game/maps"), the disabled folder one level down
// ("off", or where a case puts it), and the real add-on in "store/map.pak".
struct LinkWorld {
    TempFolder dir;  // before the disk, so that the disk is unmounted before its folder goes
    std::optional<test::SmallDisk> disk;
    QString active_folder = dir.make_folder("game/maps");
    QString disabled_folder = dir.make_folder("off");
    QString store = dir.make_folder("store");
    Settings settings;
    test::FaultyFileSystem fs;
    test::SelectedFolders folders{settings, fs};
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
};

struct LinkCase {
    std::string name;
    // Makes the link "map.pak" in the disabled folder; may move the disabled folder first. Empty
    // when it cannot be made here (a case needing a second file system, without root).
    std::function<std::string(LinkWorld&)> make;
    QString leads_to;  // what the link leads to, "<temp>" standing for the test's folder
    bool relative;     // the moved link holds a relative text
};

class LinkMoveTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkMoveTest, TheLinkLeadsToTheSameFileInEitherFolder) {
    LinkWorld w;
    TempFolder::write_file(w.store + "/map.pak", "the add-on itself");
    if (const std::string skip = GetParam().make(w); !skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_TRUE(w.active.set_folder(w.active_folder));
    ASSERT_TRUE(w.disabled.set_folder(w.disabled_folder));
    const QString leads_to = QString(GetParam().leads_to).replace("<temp>", w.dir.path());

    for (const bool activating : {true, false}) {
        test::WorkspaceList& from = activating ? w.disabled : w.active;
        test::WorkspaceList& to = activating ? w.active : w.disabled;
        ASSERT_TRUE(from.select("map.pak")) << "the link is not listed";
        const Outcome moved = activating ? w.folders.activate() : w.folders.unactivate();
        ASSERT_TRUE(moved) << moved.status.message().toStdString();

        const QString link = to.folder() + "/map.pak";
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
        EXPECT_FALSE(QFileInfo::exists(from.folder() + "/map.pak"));
        EXPECT_FALSE(QFileInfo(from.folder() + "/map.pak").isSymLink());
        EXPECT_EQ(TempFolder::read_file(link), "the add-on itself");
        // It leads to the very file (or link) the first one led to.
        const QString text = raw_link_text(link);
        EXPECT_EQ(text.startsWith('/'), !GetParam().relative) << text.toStdString();
        const QString reached = text.startsWith('/') ? text : QDir(QFileInfo(link).path()).canonicalPath() + "/" + text;
        EXPECT_EQ(QDir(QFileInfo(reached).path()).canonicalPath() + "/" + QFileInfo(reached).fileName(), leads_to);
        EXPECT_EQ(to.names(), QStringList{"map.pak"});
        EXPECT_TRUE(from.names().isEmpty());
    }
    EXPECT_EQ(TempFolder::read_file(w.store + "/map.pak"), "the add-on itself");
    EXPECT_TRUE(w.fs.trashed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkMoveTest,
    ::testing::Values(
        LinkCase{"Relative",
                 [](LinkWorld& w) {
                     make_link("../store/map.pak", w.disabled_folder + "/map.pak");
                     return std::string();
                 },
                 "<temp>/store/map.pak", true},
        LinkCase{"Absolute",
                 [](LinkWorld& w) {
                     make_link(w.store + "/map.pak", w.disabled_folder + "/map.pak");
                     return std::string();
                 },
                 "<temp>/store/map.pak", false},
        // A link to a link goes on leading to that link, not past it.
        LinkCase{"ToALink",
                 [](LinkWorld& w) {
                     make_link("map.pak", w.store + "/alias.pak");
                     make_link("../store/alias.pak", w.disabled_folder + "/map.pak");
                     return std::string();
                 },
                 "<temp>/store/alias.pak", true},
        // The disabled folder reached through a link of its own: the link's text is taken from
        // the folder it really lies in, as the system takes it.
        LinkCase{"InAFolderReachedThroughALink",
                 [](LinkWorld& w) {
                     const QString real = w.dir.make_folder("deep/down/off");
                     make_link("../../../store/map.pak", real + "/map.pak");
                     w.disabled_folder = w.dir.file("off-alias");
                     make_link(real, w.disabled_folder);
                     return std::string();
                 },
                 "<temp>/store/map.pak", true},
        // The disabled folder on a tmpfs mounted inside the test's folder: the link leads out of
        // that file system, and is moved between two.
        LinkCase{"AcrossTwoFileSystems",
                 [](LinkWorld& w) {
                     w.disk.emplace(w.dir.file("tmpfs"), 1 << 20);
                     if (!w.disk->mounted())
                         return "needs a tmpfs as the second file system: " + w.disk->reason().toStdString();
                     w.disabled_folder = w.disk->path() + "/off";
                     QDir().mkpath(w.disabled_folder);
                     make_link("../../store/map.pak", w.disabled_folder + "/map.pak");
                     return std::string();
                 },
                 "<temp>/store/map.pak", true}),
    test::CaseName());

// A link that cannot be moved so that it still leads to its file stays where it is, and the
// move says why.
struct RefusedCase {
    std::string name;
    QString link_text;   // of the link "off/map.pak"; "<temp>" stands for the test's folder
    bool active_file;    // a file "game/maps/map.pak" is there
    QString message;     // with the same stand-in
};

class LinkRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LinkRefusedTest, NothingMovesAndNothingIsLost) {
    LinkWorld w;
    const auto fill = [&](QString text) { return text.replace("<temp>", w.dir.path()); };
    if (GetParam().active_file)
        TempFolder::write_file(w.active_folder + "/map.pak", "the active add-on");
    make_link(fill(GetParam().link_text), w.disabled_folder + "/map.pak");
    const QStringList before = TempFolder::everything_below(w.dir.path());

    const MoveResult moved = move_file(w.disabled_folder + "/map.pak", w.active_folder + "/map.pak", w.fs);

    EXPECT_FALSE(moved.status);
    EXPECT_EQ(moved.status.message(), fill(GetParam().message));
    EXPECT_FALSE(moved.placed);
    EXPECT_EQ(TempFolder::everything_below(w.dir.path()), before);
    EXPECT_EQ(raw_link_text(w.disabled_folder + "/map.pak"), fill(GetParam().link_text));
    if (GetParam().active_file)
        EXPECT_EQ(TempFolder::read_file(w.active_folder + "/map.pak"), "the active add-on");
    EXPECT_TRUE(w.fs.calls.isEmpty()) << w.fs.calls.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkRefusedTest,
    ::testing::Values(
        RefusedCase{"LeadsNowhere", "../store/gone.pak", false,
                    "Cannot move <temp>/off/map.pak: it is a link to ../store/gone.pak, which does not exist."},
        RefusedCase{"LeadsNowhereAbsolute", "<temp>/gone/map.pak", false,
                    "Cannot move <temp>/off/map.pak: it is a link to <temp>/gone/map.pak, which does not exist."},
        RefusedCase{"OntoTheFileItLeadsTo", "../game/maps/map.pak", true,
                    "Cannot move <temp>/off/map.pak to <temp>/game/maps/map.pak: it is a link to that very file."}),
    test::CaseName());

// A link that replaces a file of its name sends that file to the trash, as any move does; a
// link that replaces another link to the same file does the same.
TEST(LinkReplaceTest, TheReplacedFileGoesToTheTrash) {
    LinkWorld w;
    TempFolder::write_file(w.store + "/map.pak", "the add-on itself");
    TempFolder::write_file(w.active_folder + "/map.pak", "an older add-on");
    make_link("../store/map.pak", w.disabled_folder + "/map.pak");

    const MoveResult moved = move_file(w.disabled_folder + "/map.pak", w.active_folder + "/map.pak", w.fs);

    ASSERT_TRUE(moved.status) << moved.status.message().toStdString();
    EXPECT_EQ(raw_link_text(w.active_folder + "/map.pak"), "../../store/map.pak");
    EXPECT_EQ(TempFolder::read_file(w.active_folder + "/map.pak"), "the add-on itself");
    ASSERT_EQ(w.fs.trashed.size(), 1);
    EXPECT_EQ(TempFolder::read_file(w.fs.trashed[0]), "an older add-on");
    EXPECT_FALSE(QFileInfo(w.disabled_folder + "/map.pak").isSymLink());
}

}  // namespace
}  // namespace kitvane
