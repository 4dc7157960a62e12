#include "support/archive_maker.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kitvane::test {

QString made_suffix(MadeFormat format) {
    switch (format) {
    case MadeFormat::Zip:
        return QStringLiteral(".zip");
    case MadeFormat::SevenZip:
        return QStringLiteral(".7z");
    case MadeFormat::TarGz:
        return QStringLiteral(".tar.gz");
    case MadeFormat::TarXz:
        return QStringLiteral(".tar.xz");
    }
    return {};
}

bool make_archive(const QString& path, MadeFormat format, const std::vector<MadeEntry>& entries,
                  const std::string& password) {
    archive* a = archive_write_new();
    bool ok = true;
    switch (format) {
    case MadeFormat::Zip:
        ok = archive_write_set_format_zip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::SevenZip:
        ok = archive_write_set_format_7zip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::TarGz:
        ok = archive_write_set_format_pax_restricted(a) == ARCHIVE_OK && archive_write_add_filter_gzip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::TarXz:
        ok = archive_write_set_format_pax_restricted(a) == ARCHIVE_OK && archive_write_add_filter_xz(a) == ARCHIVE_OK;
        break;
    }
    if (ok && !password.empty())
        ok = archive_write_set_options(a, "zip:encryption=zipcrypt") == ARCHIVE_OK &&
             archive_write_set_passphrase(a, password.c_str()) == ARCHIVE_OK;
    ok = ok && archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const MadeEntry& made : entries) {
        if (!ok)
            break;
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, made.name.c_str());
        archive_entry_set_perm(e, 0644);
        archive_entry_set_mtime(e, 1700000000, 0);
        switch (made.kind) {
        case MadeEntry::Kind::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, made.data.size());
            break;
        case MadeEntry::Kind::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
            break;
        case MadeEntry::Kind::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, made.link.c_str());
            break;
        case MadeEntry::Kind::Hardlink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, made.link.c_str());
            archive_entry_set_size(e, 0);
            break;
        case MadeEntry::Kind::Device:
            archive_entry_set_filetype(e, AE_IFCHR);
            archive_entry_set_rdev(e, makedev(1, 3));
            break;
        case MadeEntry::Kind::Fifo:
            archive_entry_set_filetype(e, AE_IFIFO);
            break;
        }
        ok = archive_write_header(a, e) == ARCHIVE_OK;
        if (ok && made.kind == MadeEntry::Kind::File && !made.data.isEmpty())
            ok = archive_write_data(a, made.data.constData(), size_t(made.data.size())) == made.data.size();
        archive_entry_free(e);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

}  // namespace kitvane::test
