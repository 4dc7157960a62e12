// Installs from archives of every kind libarchive writes, made by the test, on real folders:
// what is installed, what is refused by name (names leading out of the folder, links, devices,
// bombs), and archives that are encrypted or damaged, from which nothing is installed. RAR
// archives cannot be written by libarchive: their reading is libarchive's own and not made here.
#include "addons/archive_install.h"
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
#include <map>
#include <utility>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace kitvane {
namespace {

using test::MadeEntry;
using test::MadeFormat;
using test::TempFolder;
using Refused = ArchiveEntry::Refused;
using Kind = MadeEntry::Kind;

// The generator gets a fixed seed, so a row has the same bytes on each run and two seeds give two
// different entries. Random bytes hardly compress: the archive stays about as large as its data,
// which the truncated, corrupted and full-disk cases count on.
QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Plain ASCII, since folder_files turns file contents into text with fromUtf8 before they are
// compared.
const QByteArray kGood = "good add-on bytes";

// Encrypt is applied while the archive is written, through its passphrase; Corrupt and Truncate
// change the bytes of the finished file.
enum class Harm { None, Encrypt, Corrupt, Truncate };

struct ArchiveCase {
    std::string name;
    MadeFormat format;
    std::vector<MadeEntry> entries;
    Harm harm = Harm::None;
    // Wanted: the entries listed as add-ons where empty, else these names in the archive.
    QStringList wanted;
    // Rows may give these in any order: the test sorts them before comparing. A row that leaves
    // this empty expects an empty folder.
    QStringList installed;                 // the files of the folder afterwards, "name=bytes"
    // Compared as a whole, so a refusal that a row does not name fails the test just as a missing
    // one does.
    std::map<QString, Refused> refused;    // by name in the archive
    // Where set, the install must fail, name the archive in its message and install nothing; where
    // empty, the install must succeed even if single entries were refused.
    QString failure;                       // where the whole archive fails: a part of its message
};

// One entry of each ordinary kind, with the two add-ons at different depths: maps/other.bsp has to
// arrive as other.bsp, without its folder.
std::vector<MadeEntry> plain_entries() {
    return {{"maps/", {}, Kind::Folder}, {"good.pak", kGood}, {"readme.txt", "Read me first"},
            {"shots/shot.png", "not really a picture"}, {"maps/other.bsp", "other"}};
}

// Three ways out of the folder: a leading "..", an absolute path, and a path that goes down one
// level and up two (sub/../../up.pak ends one above). The good entry follows them, which shows
// that a refusal does not stop the rest.
std::vector<MadeEntry> escaping_entries(bool specials) {
    std::vector<MadeEntry> entries = {{"../escape.pak", "out"},
                                      {"/abs.pak", "out"},
                                      {"sub/../../up.pak", "out"},
                                      {"link.pak", {}, Kind::Symlink, "/etc/passwd"},
                                      {"good.pak", kGood}};
    if (specials) {
        // Its target is an entry that is itself accepted and comes earlier, yet the link is still
        // refused.
        entries.push_back({"hard.pak", {}, Kind::Hardlink, "good.pak"});
        entries.push_back({"dev.pak", {}, Kind::Device});
        entries.push_back({"fifo.pak", {}, Kind::Fifo});
    }
    return entries;
}

// These names are asked for outright, because an entry leading out is not listed as an add-on and
// would otherwise never be requested. Keep the list in step with escaping_entries and
// escaping_refused.
QStringList all_escaping(bool specials) {
    QStringList names = {"../escape.pak", "/abs.pak", "sub/../../up.pak", "link.pak", "good.pak"};
    if (specials)
        names << "hard.pak" << "dev.pak" << "fifo.pak";
    return names;
}

// Covers each name of all_escaping except good.pak, which must be installed.
std::map<QString, Refused> escaping_refused(bool specials) {
    std::map<QString, Refused> refused = {{"../escape.pak", Refused::Outside},
                                          {"/abs.pak", Refused::Outside},
                                          {"sub/../../up.pak", Refused::Outside},
                                          {"link.pak", Refused::Link}};
    if (specials) {
        refused["hard.pak"] = Refused::Link;
        refused["dev.pak"] = Refused::Special;
        refused["fifo.pak"] = Refused::Special;
    }
    return refused;
}

// Six rows for each of four formats and two for zip alone make 26 cases. The label in front keeps
// the names of the rows distinct between formats.
std::vector<ArchiveCase> cases() {
    std::vector<ArchiveCase> rows;
    const std::vector<std::pair<std::string, MadeFormat>> formats = {
        {"zip", MadeFormat::Zip}, {"sevenzip", MadeFormat::SevenZip}, {"targz", MadeFormat::TarGz}, {"tarxz", MadeFormat::TarXz}};
    for (const auto& [label, format] : formats) {
        // Only the tar rows carry the hard link, the device and the pipe; the same flag goes to
        // all three helpers, so entries, requests and expected refusals agree.
        const bool tar = format == MadeFormat::TarGz || format == MadeFormat::TarXz;
        rows.push_back({label + "_addons_only", format, plain_entries(), Harm::None, {},
                        {"good.pak=" + kGood, "other.bsp=other"}, {}, {}});
        // The listing does not offer readme.txt as an add-on, but a file that is asked for by name
        // is installed all the same.
        rows.push_back({label + "_chosen_entry", format, plain_entries(), Harm::None, {"readme.txt"},
                        {"readme.txt=Read me first"}, {}, {}});
        rows.push_back({label + "_escapes_refused", format, escaping_entries(tar), Harm::None, all_escaping(tar),
                        {"good.pak=" + kGood}, escaping_refused(tar), {}});
        // 8 MiB of zeros pack into very little, so the entry is refused by its own size while the
        // archive as a whole still succeeds and good.pak is installed.
        rows.push_back({label + "_bomb_refused", format,
                        {{"bomb.pak", QByteArray(8 << 20, '\0')}, {"good.pak", kGood}}, Harm::None, {},
                        {"good.pak=" + kGood}, {{"bomb.pak", Refused::TooLarge}}, {}});
        // Both entries come down to the base name x.pak. The first one keeps it, and the second
        // neither overwrites it nor fails the install.
        rows.push_back({label + "_same_name_twice", format, {{"a/x.pak", "first"}, {"b/x.pak", "second"}},
                        Harm::None, {}, {"x.pak=first"}, {}, {}});
        // Two entries of 200000 random bytes give an archive of about 400000, so the cut at half
        // falls near the end of the first. Even what could still be read of good.pak must not be
        // installed.
        rows.push_back({label + "_truncated", format, {{"good.pak", noise(200000, 1)}, {"more.pak", noise(200000, 2)}},
                        Harm::Truncate, {}, {}, {}, "damaged"});
    }
    rows.push_back({"zip_encrypted", MadeFormat::Zip, {{"good.pak", kGood}}, Harm::Encrypt, {}, {}, {}, "encrypted"});
    // The 100000 random bytes place the flipped range, 2000 to 2099, inside the entry's data: past
    // the header in front of it and well before the directory at the end. The listing can still be
    // read, and the damage shows when the data is unpacked.
    rows.push_back({"zip_bad_crc", MadeFormat::Zip, {{"good.pak", noise(100000, 3)}}, Harm::Corrupt, {}, {}, {}, "damaged"});
    return rows;
}

// Members are built in the order they are declared, so home has to stand before the two variables
// that take its path. They point the user's folders into a temporary one for the whole test.
class ArchiveInstall : public ::testing::TestWithParam<ArchiveCase> {
protected:
    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share")};
    TempFolder dir;
    SystemFileSystem fs;
};

// Hidden and System are asked for so that a temporary file left behind, whose name starts with a
// dot, shows up and fails the comparison. Subfolders are not listed.
QStringList folder_files(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files << name + "=" + QString::fromUtf8(TempFolder::read_file(folder + "/" + name));
    return files;
}

TEST_P(ArchiveInstall, InstallsOnlyWhatIsSafe) {
    const ArchiveCase& c = GetParam();
    const QString downloads = dir.make_folder("downloads");
    const QString folder = dir.make_folder("game/maps");
    const QString archive = downloads + "/pack" + test::made_suffix(c.format);
    ASSERT_TRUE(test::make_archive(archive, c.format, c.entries, c.harm == Harm::Encrypt ? "secret" : ""));
    QByteArray bytes = TempFolder::read_file(archive);
    if (c.harm == Harm::Truncate)
        bytes.truncate(bytes.size() / 2);
    // Inverting a byte always changes it, whatever it was. The archive must be longer than 2100
    // bytes for this loop to stay within it.
    if (c.harm == Harm::Corrupt)
        for (qsizetype at = 2000; at < 2100; ++at)
            bytes[at] = char(~bytes[at]);
    if (c.harm != Harm::None)
        TempFolder::write_file(archive, bytes);
    // Read after the harm was done, so the last check compares with the damaged file and not with
    // the one first written.
    const QByteArray archive_bytes = TempFolder::read_file(archive);

    QStringList wanted = c.wanted;
    if (wanted.isEmpty()) {
        const ArchiveListing listing = list_archive(archive);
        for (const ArchiveEntry& entry : listing.entries)
            if (entry.addon)
                wanted << entry.path;
        // A failing row may still have a listing that succeeds, as when only the data is bad; the
        // message is checked just where the listing itself fails.
        if (!c.failure.isEmpty() && !listing.status)
            EXPECT_TRUE(listing.status.message().contains(archive)) << listing.status.message().toStdString();
        if (wanted.isEmpty())  // the listing already failed: ask for every file anyway
            for (const MadeEntry& entry : c.entries)
                wanted << QString::fromStdString(entry.name);
    }
    const ArchiveInstallResult result = install_from_archive(archive, wanted, folder, fs);

    if (c.failure.isEmpty()) {
        EXPECT_TRUE(result.status) << result.status.message().toStdString();
    } else {
        EXPECT_FALSE(result.status);
        EXPECT_TRUE(result.status.message().contains(c.failure)) << result.status.message().toStdString();
        EXPECT_TRUE(result.status.message().contains(archive)) << result.status.message().toStdString();
        EXPECT_TRUE(result.installed.empty());
    }
    QStringList expected = c.installed;
    expected.sort();
    EXPECT_EQ(folder_files(folder), expected);  // no temporary file left either
    // Items reported with Refused::No are left out: a second x.pak may be reported that way
    // without counting as a refusal.
    std::map<QString, Refused> refused;
    for (const auto& one : result.refused)
        if (one.why != Refused::No)
            refused[one.path] = one.why;
    EXPECT_EQ(refused, c.refused);
    // Nothing lands beside the folder, nor beside the archive; the archive stays as it was.
    EXPECT_EQ(QDir(dir.path() + "/game").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"maps"});
    EXPECT_EQ(QDir(downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(archive).fileName()});
    EXPECT_EQ(TempFolder::read_file(archive), archive_bytes);
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveInstall, ::testing::ValuesIn(cases()), test::CaseName());

// A disk that fills up while an entry is unpacked (another program wrote to it meanwhile, after
// the archive was found to fit): that entry is named with the reason and leaves no part of
// itself behind, and the next entry, which fits in the room its part left, is installed.
TEST(ArchiveUnpack, AFullDiskNamesTheEntryAndLeavesNoPart) {
    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share")};
    TempFolder dir;
    test::SmallDisk disk(dir.file("disk"), 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString folder = disk.path();
    const QString archive = dir.make_folder("downloads") + "/pack.zip";
    // The 700 KiB fit on the 1 MiB disk at first, so the install gets past the check of free space
    // and runs out only while writing.
    ASSERT_TRUE(test::make_archive(archive, MadeFormat::Zip, {{"big.pak", noise(700 * 1024, 7)}, {"small.pak", "fits"}}));
    SystemFileSystem fs;
    bool filled = false;

    const ArchiveInstallResult result = install_from_archive(archive, {"big.pak", "small.pak"}, folder, fs, [&](qint64) {
        // All the room but 64 KiB goes, whatever the unpacking has written by now.
        struct statvfs room {};
        // The exchange sets the flag on the first call, so the disk is filled once at most; a
        // second filling would take the room that small.pak needs.
        if (std::exchange(filled, true) || ::statvfs(QFile::encodeName(folder).constData(), &room) != 0)
            return true;
        // f_bavail counts blocks of f_frsize bytes: 250 free blocks of 4096 are 1024000 bytes, and
        // the filler then takes 958464 of them.
        const qint64 free = qint64(room.f_bavail) * qint64(room.f_frsize);
        // The lower bound keeps the size from going negative where less than 64 KiB is free; the
        // filler is then empty.
        TempFolder::write_file(folder + "/filler", QByteArray(std::max<qint64>(free - 64 * 1024, 0), 'f'));
        return true;
    });

    // Goes before the folder is compared, where it would count as an extra file. Its removal also
    // proves that the callback ran and wrote it.
    ASSERT_TRUE(QFile::remove(folder + "/filler"));
    // An entry that could not be written is reported on its own and does not turn the whole
    // install into a failure.
    EXPECT_TRUE(result.status) << result.status.message().toStdString();
    EXPECT_EQ(result.placed(), 1);
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused.front().path, "big.pak");
    EXPECT_FALSE(result.refused.front().status);
    EXPECT_TRUE(result.refused.front().status.message().contains("could not be written"))
        << result.refused.front().status.message().toStdString();
    EXPECT_EQ(folder_files(folder), QStringList{"small.pak=fits"});
}

// What the listing checks for the user: add-ons only, never text, pictures, folders or refused entries.
TEST(ArchiveListing, ChecksAddonsOnly) {
    TempFolder dir;
    const QString archive = dir.file("pack.zip");
    std::vector<MadeEntry> entries = plain_entries();
    entries.push_back({"README", "plain readme"});
    entries.push_back({"../escape.pak", "out"});
    ASSERT_TRUE(test::make_archive(archive, MadeFormat::Zip, entries));
    const ArchiveListing listing = list_archive(archive);
    ASSERT_TRUE(listing.status) << listing.status.message().toStdString();
    // The key is the path as the archive holds it, so the folder keeps its closing slash: "maps/".
    std::map<QString, std::pair<bool, bool>> seen;  // addon, readme
    for (const ArchiveEntry& entry : listing.entries)
        seen[entry.path] = {entry.addon, entry.readme};
    const std::map<QString, std::pair<bool, bool>> expected = {
        {"maps/", {false, false}},       {"good.pak", {true, false}},      {"readme.txt", {false, true}},
        {"shots/shot.png", {false, false}}, {"maps/other.bsp", {true, false}}, {"README", {false, true}},
        {"../escape.pak", {false, false}}};
    EXPECT_EQ(seen, expected);
}

TEST(ArchiveListing, NotAnArchiveSaysSo) {
    TempFolder dir;
    // The name ends like an archive but the content is plain text, so the failure has to come from
    // reading it.
    dir.write("pack.zip", "this is no archive at all");
    const ArchiveListing listing = list_archive(dir.file("pack.zip"));
    EXPECT_FALSE(listing.status);
    EXPECT_TRUE(listing.status.message().contains(dir.file("pack.zip"))) << listing.status.message().toStdString();
    EXPECT_TRUE(listing.entries.empty());
}

// Each name is judged alone, whatever the archive's kind: only its base name is ever used.
TEST(ArchiveNames, JudgedByNameAlone) {
    struct Row {
        const char* path;
        Refused refused;
        const char* name;
        bool addon;
    };
    // The close pairs matter most: "..pak" merely starts with two dots and is accepted, while a
    // ".." part between slashes or backslashes is counted. In a/../../up.pak the first ".." undoes
    // "a" and the second leaves the folder. "c:windows.pak" has no separator, so its name stays
    // whole, but the drive letter alone refuses it.
    for (const Row& row : std::vector<Row>{{"good.pak", Refused::No, "good.pak", true},
                                           {"deep/er/good.pak", Refused::No, "good.pak", true},
                                           {"win\\dows\\good.pak", Refused::No, "good.pak", true},
                                           {"../up.pak", Refused::Outside, "up.pak", false},
                                           {"a/../../up.pak", Refused::Outside, "up.pak", false},
                                           {"a\\..\\..\\up.pak", Refused::Outside, "up.pak", false},
                                           {"/etc/cron.d/x", Refused::Outside, "x", false},
                                           {"\\\\server\\x.pak", Refused::Outside, "x.pak", false},
                                           {"C:\\windows.pak", Refused::Outside, "windows.pak", false},
                                           {"c:windows.pak", Refused::Outside, "c:windows.pak", false},
                                           {"..pak", Refused::No, "..pak", true},
                                           {"readme", Refused::No, "readme", false},
                                           {"Notes.MD", Refused::No, "Notes.MD", false},
                                           {"shot.JPG", Refused::No, "shot.JPG", false}}) {
        // Only the path is filled in: the refusal, the base name and the add-on mark must all come
        // from judge_entry.
        ArchiveEntry entry;
        entry.path = QString::fromUtf8(row.path);
        judge_entry(entry);
        EXPECT_EQ(entry.refused, row.refused) << row.path;
        EXPECT_EQ(entry.name, QString::fromUtf8(row.name)) << row.path;
        EXPECT_EQ(entry.addon, row.addon) << row.path;
    }
}

// An archive by its name and its first bytes: a file named .zip holding anything else is an
// add-on like any other, and a pipe is never opened for reading.
TEST(ArchiveNames, ArchivesByNameAndFirstBytes) {
    TempFolder dir;
    ASSERT_TRUE(test::make_archive(dir.file("real.zip"), MadeFormat::Zip, {{"a.pak", "a"}}));
    ASSERT_TRUE(test::make_archive(dir.file("real.tar.xz"), MadeFormat::TarXz, {{"a.pak", "a"}}));
    ASSERT_TRUE(test::make_archive(dir.file("real.7z"), MadeFormat::SevenZip, {{"a.pak", "a"}}));
    // The same bytes as real.zip under another ending: the content alone does not make it an
    // archive.
    ASSERT_TRUE(QFile::copy(dir.file("real.zip"), dir.file("real.pk3")));
    dir.write("plain.zip", "addon bytes");
    dir.write("empty.zip", "");
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does: a check that opened it would hang the test, not fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe.zip")).constData(), 0600), 0);
    dir.make_folder("folder.zip");
    const std::map<QString, bool> expected = {{"real.zip", true},   {"real.tar.xz", true}, {"real.7z", true},
                                              {"real.pk3", false},  {"plain.zip", false},  {"empty.zip", false},
                                              {"pipe.zip", false},  {"folder.zip", false}, {"missing.zip", false}};
    for (const auto& [name, archive] : expected)
        EXPECT_EQ(is_archive(dir.file(name)), archive) << name.toStdString();
}

// No such files exist here: the ending alone decides, in either case of letters. It needs its dot
// ("zip" is no archive name) and must come last ("e.zip.txt" is not one either); a bare .gz or
// .tar does not count.
TEST(ArchiveNames, ArchivesByTheirEnds) {
    for (const char* name : {"a.zip", "a.ZIP", "b.7z", "c.rar", "d.tar.gz", "e.tgz", "f.tar.xz", "g.txz"})
        EXPECT_TRUE(is_archive_name(name)) << name;
    for (const char* name : {"a.pk3", "b.pak", "c.gz", "d.tar", "zip", "e.zip.txt"})
        EXPECT_FALSE(is_archive_name(name)) << name;
}

}  // namespace
}  // namespace kitvane
