// Hostile archives and names, made by the test on real folders: names of the program's own
// temporary files, names that are not UTF-8, bombs spread over many entries or over entries that
// share their data, a disk without room for the whole, a zip's pipe, a 7z whose list of files is
// encrypted. Nothing of a refused archive is left in the folder, and a normal one still installs.
#include "addons/addon_list.h"
#include "addons/archive_install.h"
#include "addons/install.h"
#include "platform/path_bytes.h"
#include "support/archive_maker.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {
namespace {

using test::MadeEntry;
using test::MadeFormat;
using test::StoredEntry;
using test::TempFolder;
using Refused = ArchiveEntry::Refused;

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The names in a folder as their bytes, hidden ones too, sorted: what Qt would not show exactly.
std::vector<QByteArray> names_in(const QString& folder) {
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(path_bytes(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// How a test archive is written.
enum class Maker { StoredZip, Zip, SevenZip, TarGz, TarXz };

QString suffix_of(Maker maker) {
    switch (maker) {
    case Maker::StoredZip:
    case Maker::Zip:
        return ".zip";
    case Maker::SevenZip:
        return ".7z";
    case Maker::TarGz:
        return ".tar.gz";
    case Maker::TarXz:
        return ".tar.xz";
    }
    return {};
}

bool make(const QString& path, Maker maker, const std::vector<std::pair<QByteArray, QByteArray>>& files) {
    if (maker == Maker::StoredZip) {
        std::vector<StoredEntry> entries;
        for (const auto& [name, data] : files)
            entries.push_back({name, data});
        return test::make_stored_zip(path, entries);
    }
    std::vector<MadeEntry> entries;
    for (const auto& [name, data] : files)
        entries.push_back({name.toStdString(), data});
    const MadeFormat format = maker == Maker::Zip        ? MadeFormat::Zip
                              : maker == Maker::SevenZip ? MadeFormat::SevenZip
                              : maker == Maker::TarGz    ? MadeFormat::TarGz
                                                         : MadeFormat::TarXz;
    return test::make_archive(path, format, entries);
}

class ArchiveSafety : public ::testing::Test {
protected:
    // Every file an install from `archive` may install, as the listing offers them.
    QStringList all_files(const QString& archive) {
        QStringList wanted;
        for (const ArchiveEntry& entry : list_archive(archive).entries)
            if (!entry.folder)
                wanted << entry.path;
        return wanted;
    }

    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share")};
    TempFolder dir;
    QString downloads = dir.make_folder("downloads");
    QString folder = dir.make_folder("game/maps");
    SystemFileSystem fs;
};

// --- Names of the program's own temporary files -------------------------------------------

struct ReservedCase {
    std::string name;
    Maker maker;
};

class ReservedNames : public ArchiveSafety, public ::testing::WithParamInterface<ReservedCase> {};

// Such a file would be taken for a temporary file left behind and removed at the next listing:
// it is never installed, and said so by name.
TEST_P(ReservedNames, AreRefusedInAnArchiveAndNeverInstalled) {
    const QString archive = downloads + "/pack" + suffix_of(GetParam().maker);
    ASSERT_TRUE(make(archive, GetParam().maker,
                     {{".kitvane-move-99999-abc", "first add-on"},
                      {".kitvane-save-99998-xyz", "second add-on"},
                      {"sub/.kitvane-move-12-k3j9x", "third add-on"},
                      {".kitvane-notes.pak", "an add-on of a name merely like ours"},
                      {"good.pak", "good"}}));
    std::map<QString, Refused> listed;
    for (const ArchiveEntry& entry : list_archive(archive).entries)
        listed[entry.path] = entry.refused;
    const std::map<QString, Refused> expected = {{".kitvane-move-99999-abc", Refused::Reserved},
                                                 {".kitvane-save-99998-xyz", Refused::Reserved},
                                                 {"sub/.kitvane-move-12-k3j9x", Refused::Reserved},
                                                 {".kitvane-notes.pak", Refused::No},
                                                 {"good.pak", Refused::No}};
    EXPECT_EQ(listed, expected);

    const ArchiveInstallResult result = install_from_archive(archive, all_files(archive), folder, fs);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    std::map<QString, Refused> refused;
    for (const auto& one : result.refused)
        refused[one.path] = one.why;
    EXPECT_EQ(refused, (std::map<QString, Refused>{{".kitvane-move-99999-abc", Refused::Reserved},
                                                   {".kitvane-save-99998-xyz", Refused::Reserved},
                                                   {"sub/.kitvane-move-12-k3j9x", Refused::Reserved}}));
    EXPECT_EQ(result.placed(), 2);
    // What was installed stays through the next listings of the folder.
    AddonList list;
    ASSERT_TRUE(list.set_folder(folder));
    list.refresh();
    EXPECT_EQ(list.names(), (QStringList{".kitvane-notes.pak", "good.pak"}));
    EXPECT_EQ(names_in(folder), (std::vector<QByteArray>{".kitvane-notes.pak", "good.pak"}));
}

INSTANTIATE_TEST_SUITE_P(Archives, ReservedNames,
                         ::testing::Values(ReservedCase{"zip", Maker::Zip}, ReservedCase{"sevenzip", Maker::SevenZip},
                                           ReservedCase{"targz", Maker::TarGz}),
                         test::CaseName());

// A file chosen or dropped under such a name is not moved: it stays where it is, and the
// failure names it.
TEST_F(ArchiveSafety, AFileOfAReservedNameIsNotInstalled) {
    for (const QString name : {".kitvane-move-99999-abc", ".kitvane-save-99998-xyz", ".kitvane-move-k3j9x"}) {
        const QString source = downloads + "/" + name;
        TempFolder::write_file(source, "an add-on");
        const InstallResult result = install(source, name, folder, fs);
        EXPECT_FALSE(result.status) << name.toStdString();
        EXPECT_TRUE(result.status.message().contains(name)) << result.status.message().toStdString();
        EXPECT_FALSE(result.placed);
        EXPECT_EQ(TempFolder::read_file(source), "an add-on");
    }
    EXPECT_TRUE(names_in(folder).empty());
}

// --- Names that are not UTF-8 --------------------------------------------------------------

struct BytesCase {
    std::string name;
    Maker maker;
};

class NamesAsBytes : public ArchiveSafety, public ::testing::WithParamInterface<BytesCase> {};

// A name is judged by its bytes, whatever their encoding: a ".." part or a backslash path leads
// out and is refused; a legitimate name is installed under its own bytes.
TEST_P(NamesAsBytes, AreJudgedAndInstalledAsTheirBytes) {
    const QString archive = downloads + "/pack" + suffix_of(GetParam().maker);
    ASSERT_TRUE(make(archive, GetParam().maker,
                     {{"../../esc_u\xff.pak", "out"},
                      {"..\\..\\esc_w\xff.pak", "out"},
                      {"maps/caf\xe9.pak", "latin-1 name"},
                      {"good.pak", "good"}}));
    const ArchiveListing listing = list_archive(archive);
    ASSERT_TRUE(listing.status) << listing.status.message().toStdString();
    std::map<QByteArray, std::pair<Refused, bool>> listed;  // refusal, checked as an add-on
    for (const ArchiveEntry& entry : listing.entries)
        listed[path_bytes(entry.path)] = {entry.refused, entry.addon};
    const std::map<QByteArray, std::pair<Refused, bool>> expected = {
        {"../../esc_u\xff.pak", {Refused::Outside, false}},
        {"..\\..\\esc_w\xff.pak", {Refused::Outside, false}},
        {"maps/caf\xe9.pak", {Refused::No, true}},
        {"good.pak", {Refused::No, true}}};
    EXPECT_EQ(listed, expected);

    const ArchiveInstallResult result = install_from_archive(archive, all_files(archive), folder, fs);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    EXPECT_EQ(result.placed(), 2);
    EXPECT_EQ(names_in(folder), (std::vector<QByteArray>{"caf\xe9.pak", "good.pak"}));
    EXPECT_EQ(TempFolder::read_file(folder + "/good.pak"), "good");
    // Qt cannot name it: read through its bytes.
    const QByteArray latin_path = path_bytes(folder) + "/caf\xe9.pak";
    FILE* file = std::fopen(latin_path.constData(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[64] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(QByteArray(bytes, qsizetype(got)), "latin-1 name");
    // Nothing lands beside the folder.
    EXPECT_EQ(names_in(dir.path() + "/game"), std::vector<QByteArray>{"maps"});
    EXPECT_EQ(names_in(dir.path()), (std::vector<QByteArray>{"downloads", "game"}));
}

// A zip marks its names as UTF-8 or not: the stored zip does not (the bytes as they are), the
// zip of libarchive's writer does (bytes that are not UTF-8 all the same); tar keeps the bytes.
INSTANTIATE_TEST_SUITE_P(Archives, NamesAsBytes,
                         ::testing::Values(BytesCase{"zip_unmarked", Maker::StoredZip}, BytesCase{"zip_marked_utf8", Maker::Zip},
                                           BytesCase{"targz", Maker::TarGz}, BytesCase{"tarxz", Maker::TarXz}),
                         test::CaseName());

// --- Bombs of many entries, of overlapping entries, and a disk without room -----------------

struct WholeCase {
    std::string name;
    Maker maker;
    int entries;         // of `entry_size` bytes each
    qint64 entry_size;
    bool zeros;          // zeros (a bomb) or noise (what an add-on is like)
    QString failure;     // a part of the message where the archive as a whole is refused
};

class WholeArchive : public ArchiveSafety, public ::testing::WithParamInterface<WholeCase> {};

// The whole of what an archive unpacks to is limited, not each entry alone: an archive of many
// entries each under the limit of one entry is refused as a whole, leaving nothing; an archive of
// many ordinary entries is installed.
TEST_P(WholeArchive, IsLimitedAsAWhole) {
    const WholeCase& c = GetParam();
    const QString archive = downloads + "/pack" + suffix_of(c.maker);
    std::vector<std::pair<QByteArray, QByteArray>> files;
    for (int i = 0; i < c.entries; ++i)
        files.push_back({"part" + QByteArray::number(i) + ".pak",
                         c.zeros ? QByteArray(c.entry_size, '\0') : noise(c.entry_size, quint32(i + 1))});
    ASSERT_TRUE(make(archive, c.maker, files));

    const ArchiveInstallResult result = install_from_archive(archive, all_files(archive), folder, fs);

    if (c.failure.isEmpty()) {
        ASSERT_TRUE(result.status) << result.status.message().toStdString();
        EXPECT_EQ(result.placed(), c.entries);
        EXPECT_EQ(names_in(folder).size(), std::size_t(c.entries));
        EXPECT_EQ(TempFolder::read_file(folder + "/part0.pak"), files.front().second);
    } else {
        EXPECT_FALSE(result.status);
        EXPECT_TRUE(result.status.message().contains(c.failure)) << result.status.message().toStdString();
        EXPECT_TRUE(result.status.message().contains(archive)) << result.status.message().toStdString();
        EXPECT_EQ(result.placed(), 0);
        EXPECT_TRUE(names_in(folder).empty());  // no temporary file either
    }
    EXPECT_EQ(names_in(dir.path() + "/game"), std::vector<QByteArray>{"maps"});
}

// 70 entries of 1 MiB of zeros: each passes alone (1 MiB is never a bomb), 70 MiB from an
// archive of some kilobytes does not. A zip is judged from its directory before anything is
// written; tar and 7z as their headers come, and what was unpacked meanwhile is removed.
INSTANTIATE_TEST_SUITE_P(
    Archives, WholeArchive,
    ::testing::Values(WholeCase{"zip_many_entry_bomb", Maker::Zip, 70, 1 << 20, true, "times its own size"},
                      WholeCase{"targz_many_entry_bomb", Maker::TarGz, 70, 1 << 20, true, "times its own size"},
                      WholeCase{"sevenzip_many_entry_bomb", Maker::SevenZip, 70, 1 << 20, true, "times its own size"},
                      WholeCase{"zip_many_ordinary_entries", Maker::Zip, 40, 64 * 1024, false, {}},
                      WholeCase{"targz_many_ordinary_entries", Maker::TarGz, 40, 64 * 1024, false, {}},
                      WholeCase{"zip_many_small_zero_entries", Maker::Zip, 40, 64 * 1024, true, {}}),
    test::CaseName());

// Entries whose data overlap unpack the same bytes again and again: such a zip is refused as a
// whole, in its listing and in an install, whatever the sizes.
TEST_F(ArchiveSafety, AZipOfOverlappingEntriesIsRefused) {
    for (const int count : {2, 20}) {
        const QString archive = downloads + "/overlap" + QString::number(count) + ".zip";
        std::vector<StoredEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({"part" + QByteArray::number(i) + ".pak", noise(100 * 1024, 9)});
        ASSERT_TRUE(test::make_stored_zip(archive, entries, true));
        // The same entries one after the other are an ordinary zip.
        const QString plain = downloads + "/plain" + QString::number(count) + ".zip";
        ASSERT_TRUE(test::make_stored_zip(plain, entries, false));
        ASSERT_TRUE(list_archive(plain).status);

        const ArchiveListing listing = list_archive(archive);
        EXPECT_FALSE(listing.status);
        EXPECT_TRUE(listing.status.message().contains("share their data")) << listing.status.message().toStdString();
        QStringList wanted;
        for (const StoredEntry& entry : entries)
            wanted << QString::fromUtf8(entry.name);
        const ArchiveInstallResult result = install_from_archive(archive, wanted, folder, fs);
        EXPECT_FALSE(result.status);
        EXPECT_TRUE(result.status.message().contains("share their data")) << result.status.message().toStdString();
        EXPECT_TRUE(names_in(folder).empty());
    }
}

struct RoomCase {
    std::string name;
    Maker maker;
    qint64 big;       // the size of the second entry, after one of 100 KiB
    bool fits;
};

class DiskRoom : public ArchiveSafety, public ::testing::WithParamInterface<RoomCase> {};

// An archive that unpacks to more than the free space of the folder's disk is refused as a
// whole, before its entries fill the disk: nothing of it is left, not even the part that fit.
TEST_P(DiskRoom, AnArchiveLargerThanTheFreeSpaceIsRefusedWhole) {
    const RoomCase& c = GetParam();
    test::SmallDisk disk(dir.file("disk"), 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString archive = downloads + "/pack" + suffix_of(c.maker);
    ASSERT_TRUE(make(archive, c.maker, {{"small.pak", noise(100 * 1024, 1)}, {"big.pak", noise(c.big, 2)}}));

    const ArchiveInstallResult result = install_from_archive(archive, {"small.pak", "big.pak"}, disk.path(), fs);

    if (c.fits) {
        ASSERT_TRUE(result.status) << result.status.message().toStdString();
        EXPECT_EQ(names_in(disk.path()), (std::vector<QByteArray>{"big.pak", "small.pak"}));
    } else {
        EXPECT_FALSE(result.status);
        EXPECT_TRUE(result.status.message().contains("free space")) << result.status.message().toStdString();
        EXPECT_TRUE(names_in(disk.path()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, DiskRoom,
                         ::testing::Values(RoomCase{"zip_too_large", Maker::Zip, 2 << 20, false},
                                           RoomCase{"targz_too_large", Maker::TarGz, 2 << 20, false},
                                           RoomCase{"zip_fits", Maker::Zip, 200 * 1024, true},
                                           RoomCase{"targz_fits", Maker::TarGz, 200 * 1024, true}),
                         test::CaseName());

// --- Kinds: a zip's pipe and device, a 7z with an encrypted list of files -------------------

// libarchive reads a zip's pipe as an empty file: the kind its directory keeps is what counts.
TEST_F(ArchiveSafety, AZipsPipesAndDevicesAreRefused) {
    const QString archive = downloads + "/pack.zip";
    ASSERT_TRUE(test::make_stored_zip(archive, {{"fifo.pak", {}, 0010644},
                                                {"chr.pak", {}, 0020644},
                                                {"blk.pak", {}, 0060644},
                                                {"sock.pak", {}, 0140644},
                                                {"link.pak", "/etc/passwd", 0120777},
                                                {"good.pak", "good", 0100644}}));
    std::map<QString, Refused> listed;
    for (const ArchiveEntry& entry : list_archive(archive).entries)
        listed[entry.path] = entry.refused;
    const std::map<QString, Refused> expected = {{"fifo.pak", Refused::Special}, {"chr.pak", Refused::Special},
                                                 {"blk.pak", Refused::Special},  {"sock.pak", Refused::Special},
                                                 {"link.pak", Refused::Link},    {"good.pak", Refused::No}};
    EXPECT_EQ(listed, expected);
    const ArchiveInstallResult result = install_from_archive(archive, all_files(archive), folder, fs);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    EXPECT_EQ(result.refused.size(), 5u);
    EXPECT_EQ(names_in(folder), std::vector<QByteArray>{"good.pak"});
}

// A 7z whose list of files is encrypted (7-Zip's "encrypt file names"), made here byte by byte:
// its header is packed with AES, which libarchive does not read.
TEST_F(ArchiveSafety, A7zWithAnEncryptedListOfFilesSaysEncrypted) {
    const QString archive = downloads + "/secret.7z";
    TempFolder::write_file(archive, QByteArray::fromHex("377abcaf271c000407e47328100000000000000018000000000000"
                                                        "00aeb8bb2b000102030405060708090a0b0c0d0e0f1706000109"
                                                        "1000070b0100012406f107010200000c200000"));
    const ArchiveListing listing = list_archive(archive);
    EXPECT_FALSE(listing.status);
    EXPECT_TRUE(listing.status.message().contains("encrypted")) << listing.status.message().toStdString();
    EXPECT_FALSE(listing.status.message().contains("damaged")) << listing.status.message().toStdString();
    const ArchiveInstallResult result = install_from_archive(archive, {"a.pak"}, folder, fs);
    EXPECT_FALSE(result.status);
    EXPECT_TRUE(result.status.message().contains("encrypted")) << result.status.message().toStdString();
    EXPECT_TRUE(names_in(folder).empty());
}

// A hidden add-on installed from an archive is listed, as the folder holds it; the program's own
// temporary files, written meanwhile, are not.
TEST_F(ArchiveSafety, AHiddenAddonIsListedOnceInstalled) {
    const QString archive = downloads + "/pack.zip";
    ASSERT_TRUE(make(archive, Maker::Zip, {{".hidden.pak", "hidden"}, {"shown.pak", "shown"}}));
    const ArchiveInstallResult result = install_from_archive(archive, all_files(archive), folder, fs);
    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    TempFolder::write_file(folder + "/.kitvane-move-" + QString::number(::getpid()) + "-k3j9x", "a copy under way");
    AddonList list;
    ASSERT_TRUE(list.set_folder(folder));
    EXPECT_EQ(list.names(), (QStringList{".hidden.pak", "shown.pak"}));
}

}  // namespace
}  // namespace kitvane
