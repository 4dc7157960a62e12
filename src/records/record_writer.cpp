/*
 * Encodes values as record lines and writes them to a replacement file that takes the target's
 * place only on close(). The order is open(), write() as often as needed, then close(). encode()
 * feeds pieces to a Take callback, and write() supplies one that gathers them in a buffer and
 * flushes it when full. The first write error is kept in failure_, which makes later writes fail
 * and close() throw the new file away. The writer counts as an open record file while file_ is
 * set.
 */
#include "records/record_writer.h"

#include "platform/file_errors.h"
#include "records/open_files.h"
#include "records/text_codec.h"

#include "platform/file_system.h"
#include "platform/path_bytes.h"
#include "platform/replacement_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>

namespace kitvane {

namespace {

// Characters of a Text encoded at a time: a Text of any length passes in pieces of a few
// hundred kilobytes.
constexpr qsizetype kTextPiece = 64 * 1024;
// Bytes gathered before a write to the file.
constexpr qsizetype kWriteBuffer = 1 << 20;

// An empty Text still gives two quotes, which the reader tells apart from an Empty field, written
// as nothing.
bool take_text(const QString& text, const RecordWriter::Take& take, TextBytes form) {
    if (!take("\""))
        return false;
    if (form == TextBytes::Exact) {
        // A file name: short, and its bytes as they are.
        QByteArray bytes = path_bytes(text);
        bytes.replace('"', "\"\"");
        return take(bytes) && take("\"");
    }
    // One encoder for the whole Text, so that a pair of surrogates split between two pieces
    // is encoded as the one character it is.
    QStringEncoder encoder = text_encoder();
    for (qsizetype at = 0; at < text.size(); at += kTextPiece) {
        const QStringView piece = QStringView(text).mid(at, kTextPiece);
        QByteArray bytes;
        // Each quote is doubled on its own, so a cut between two quotes changes nothing. Only a
        // piece that contains one is copied before encoding.
        if (piece.contains(QLatin1Char('"')))
            bytes = encoder.encode(piece.toString().replace(QLatin1Char('"'), QLatin1String("\"\"")));
        else
            bytes = encoder.encode(piece);
        if (!take(bytes))
            return false;
    }
    return take("\"");
}

bool take_field(const RecordValue& value, const RecordWriter::Take& take, TextBytes form) {
    switch (value.kind()) {
    case RecordValue::Kind::Empty:
        // With nothing written, the values 1, Empty, 2 become 1,,2, which the reader turns back
        // into the same three.
        return true;
    case RecordValue::Kind::Text:
        return take_text(*value.text_value(), take, form);
    case RecordValue::Kind::Number:
        return take(encode_text(value.as_text()));
    case RecordValue::Kind::Date:
        return take('#' + value.date_value()->toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '#');
    }
    return true;
}

}  // namespace

RecordWriter::~RecordWriter() { discard(); }

bool RecordWriter::encode(std::span<const RecordValue> values, const Take& take, TextBytes form) {
    bool first = true;
    for (const RecordValue& value : values) {
        // The comma goes before each field but the first, so none follows the last.
        if (!first && !take(","))
            return false;
        first = false;
        if (!take_field(value, take, form))
            return false;
    }
    return take("\r\n");
}

QByteArray RecordWriter::encode(std::span<const RecordValue> values, TextBytes form) {
    QByteArray out;
    (void)encode(
        values,
        [&out](QByteArrayView piece) {
            // This callback refuses nothing, so the result of encode() can be ignored.
            out += piece;
            return true;
        },
        form);
    return out;
}

Status RecordWriter::open(const QString& path, TextBytes form) {
    // A file still open from before is abandoned, and its target keeps its old contents.
    discard();
    if (path.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot create a file: no file name was given."));
    if (longer_than_any_path(path))
        return Status::failure(describe_errno(QStringLiteral("write"), path, ENAMETOOLONG));
    const QFileInfo info(path);
    const FileState existing = state_of(path);
    if (existing.is_dir)
        return Status::failure(describe_errno(QStringLiteral("write"), path, EISDIR));
    if (existing.exists && !existing.is_regular)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot write %1: it is not a regular file.").arg(path));
    const FileState folder = state_of(info.absolutePath());
    if (!folder.exists || !folder.is_dir)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot write %1: the folder %2 does not exist.")
                                   .arg(path, info.absolutePath()));
    // Moved into file_ only after it has opened, so a failed open() leaves the writer closed and
    // the count unchanged.
    auto file = std::make_unique<ReplacementFile>();
    if (const int error = file->open(path); error != 0)
        return Status::failure(describe_errno(QStringLiteral("write"), path, error));
    file_ = std::move(file);
    path_ = path;
    failure_.clear();
    form_ = form;
    detail::record_file_opened();
    return Status::success();
}

Status RecordWriter::write(std::span<const RecordValue> values) {
    if (!file_)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot write: no file is open."));
    if (!failure_.isEmpty())
        return Status::failure(failure_);
    // Written in pieces of about a megabyte: a huge Text is never held twice over.
    QByteArray buffer;
    int error = 0;
    // A failed flush is the only way the callback below refuses a piece, so error is nonzero
    // whenever encode() returns false.
    const auto flush = [&] {
        error = file_->write(buffer);
        buffer.clear();
        return error == 0;
    };
    const bool taken = encode(
        values,
        [&](QByteArrayView piece) {
            buffer += piece;
            return buffer.size() < kWriteBuffer || flush();
        },
        form_);
    // The final flush writes what stayed below the limit. After a refusal it is skipped, so error
    // keeps the first failure.
    if (!taken || !flush()) {
        // Part of the record may already be in the new file, so the error stays and that file can
        // no longer be put in place.
        failure_ = describe_errno(QStringLiteral("write"), path_, error);
        return Status::failure(failure_);
    }
    return Status::success();
}

Status RecordWriter::close(Durable durable) {
    if (!file_)
        return Status::success();
    // Taken out of file_ first, so the writer is closed and no longer counted whether or not the
    // commit works.
    std::unique_ptr<ReplacementFile> file = std::move(file_);
    detail::record_file_closed();
    if (!failure_.isEmpty()) {
        file->discard();
        return Status::failure(failure_);
    }
    // Only a file whose every byte reached the disk is put in place.
    if (const int error = file->commit(durable); error != 0)
        return Status::failure(describe_errno(QStringLiteral("write"), path_, error));
    return Status::success();
}

void RecordWriter::discard() {
    if (!file_)
        return;
    file_->discard();
    file_.reset();
    detail::record_file_closed();
}

Status write_records(const QString& path, std::initializer_list<std::initializer_list<RecordValue>> records,
                     Durable durable) {
    RecordWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    for (const auto& record : records) {
        // After a failed write, close() sees failure_ and discards the new file; the caller gets
        // the error from the write.
        if (Status written = writer.write(record); !written) {
            (void)writer.close();
            return written;
        }
    }
    return writer.close(durable);
}

}  // namespace kitvane
