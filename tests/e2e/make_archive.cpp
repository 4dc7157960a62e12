// Makes an archive for the end-to-end runs and the fuzz seeds, of the kind its name ends in
// (.zip, .7z, .tar.gz, .tar.xz): make_archive <archive> <name> <text> ...
// Each name is stored as given (one may lead out of the folder, to be refused), with the text
// as its bytes.
#include "support/archive_maker.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: make_archive <archive> [<name> <text>]...\n");
        return 2;
    }
    std::vector<kitvane::test::MadeEntry> entries;
    for (int i = 2; i + 1 < argc; i += 2)
        entries.push_back({argv[i], QByteArray(argv[i + 1])});
    using kitvane::test::MadeFormat;
    const QString path = QString::fromLocal8Bit(argv[1]);
    MadeFormat format = MadeFormat::Zip;
    for (MadeFormat kind : {MadeFormat::SevenZip, MadeFormat::TarGz, MadeFormat::TarXz})
        if (path.endsWith(kitvane::test::made_suffix(kind)))
            format = kind;
    return kitvane::test::make_archive(path, format, entries) ? 0 : 1;
}
