// Makes a zip archive for the end-to-end runs: make_archive <archive.zip> <name> <text> ...
// Each name is stored as given (one may lead out of the folder, to be refused), with the text
// as its bytes.
#include "support/archive_maker.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: make_archive <archive.zip> [<name> <text>]...\n");
        return 2;
    }
    std::vector<kitvane::test::MadeEntry> entries;
    for (int i = 2; i + 1 < argc; i += 2)
        entries.push_back({argv[i], QByteArray(argv[i + 1])});
    return kitvane::test::make_archive(QString::fromLocal8Bit(argv[1]), kitvane::test::MadeFormat::Zip, entries) ? 0 : 1;
}
