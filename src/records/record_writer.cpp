#include "records/record_writer.h"

#include "platform/file_errors.h"
#include "records/open_files.h"
#include "records/text_codec.h"

#include "platform/durable_file.h"
#include "platform/file_system.h"
#include "platform/path_bytes.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace kitvane {

namespace {

// The longest file name QSaveFile can write: it adds 7 characters for its temporary file, and a
// name has 255 bytes at most.
constexpr qsizetype kLongestNameForQt = 255 - 7;

void append_field(QByteArray& out, const RecordValue& value) {
    switch (value.kind()) {
    case RecordValue::Kind::Empty:
        break;
    case RecordValue::Kind::Text: {
        QString text = *value.text_value();
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += '"';
        out += encode_text(text);
        out += '"';
        break;
    }
    case RecordValue::Kind::Number:
        out += encode_text(value.as_text());
        break;
    case RecordValue::Kind::Date:
        out += '#';
        out += value.date_value()->toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        out += '#';
        break;
    }
}

}  // namespace

RecordWriter::~RecordWriter() { discard(); }

QByteArray RecordWriter::encode(std::span<const RecordValue> values) {
    QByteArray out;
    bool first = true;
    for (const RecordValue& value : values) {
        if (!first)
            out += ',';
        first = false;
        append_field(out, value);
    }
    out += "\r\n";
    return out;
}

Status RecordWriter::open(const QString& path) {
    discard();
    if (path.isEmpty())
        return Status::failure(QStringLiteral("Cannot create a file: no file name was given."));
    const QFileInfo info(path);
    const FileState existing = state_of(path);
    if (existing.is_dir)
        return Status::failure(describe_errno(QStringLiteral("write"), path, EISDIR));
    if (existing.exists && !existing.is_regular)
        return Status::failure(QStringLiteral("Cannot write %1: it is not a regular file.").arg(path));
    const FileState folder = state_of(info.absolutePath());
    if (!folder.exists || !folder.is_dir)
        return Status::failure(QStringLiteral("Cannot write %1: the folder %2 does not exist.")
                                   .arg(path, info.absolutePath()));
    // Qt's classes cannot name a file whose name is not valid UTF-8, and QSaveFile cannot write
    // beside a name too long for its own temporary name (the name and 7 characters): such a
    // file is written under a short hidden name beside it and given its exact name once whole.
    const bool qt_can_write = qt_names_exactly(path) && path_bytes(info.fileName()).size() <= kLongestNameForQt;
    stand_in_ = qt_can_write ? QString()
                             : info.absolutePath() + QStringLiteral("/.kitvane-save-") +
                                   QString::number(QRandomGenerator::global()->generate64(), 36);
    auto file = std::make_unique<QSaveFile>(stand_in_.isEmpty() ? path : stand_in_);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly))
        return Status::failure(describe_file_error(QStringLiteral("write"), path, *file));
    file_ = std::move(file);
    path_ = path;
    failure_.clear();
    detail::record_file_opened();
    return Status::success();
}

Status RecordWriter::write(std::span<const RecordValue> values) {
    if (!file_)
        return Status::failure(QStringLiteral("Cannot write: no file is open."));
    const QByteArray bytes = encode(values);
    errno = 0;
    if (file_->write(bytes) != bytes.size()) {
        failure_ = describe_file_error(QStringLiteral("write"), path_, *file_);
        return Status::failure(failure_);
    }
    return Status::success();
}

Status RecordWriter::close() {
    if (!file_)
        return Status::success();
    std::unique_ptr<QSaveFile> file = std::move(file_);
    detail::record_file_closed();
    if (!failure_.isEmpty()) {
        file->cancelWriting();
        return Status::failure(failure_);
    }
    // QSaveFile::commit() does not notice a write that fails while its buffer is flushed on
    // closing (a full disk): it would put the empty or cut-off new file in place of the old
    // one. So the buffer is flushed and the file synced here, and only a file whose every
    // byte reached the disk is committed.
    errno = 0;
    const bool flushed = file->flush();
    const int sync_error = flushed ? sync_to_disk(file->handle()) : errno;
    if (!flushed || sync_error != 0) {
        const QString reason = file->errorString();
        file->cancelWriting();
        return Status::failure(sync_error != 0 ? describe_errno(QStringLiteral("write"), path_, sync_error)
                                          : QStringLiteral("Cannot write %1: %2.").arg(path_, reason));
    }
    errno = 0;
    if (!file->commit()) {
        const int saved = errno;
        return Status::failure(saved != 0 ? describe_errno(QStringLiteral("write"), path_, saved)
                                          : QStringLiteral("Cannot write %1: %2.").arg(path_, file->errorString()));
    }
    if (!stand_in_.isEmpty() && ::rename(path_bytes(stand_in_).constData(), path_bytes(path_).constData()) != 0) {
        const int saved = errno;
        ::unlink(path_bytes(stand_in_).constData());
        return Status::failure(describe_errno(QStringLiteral("write"), path_, saved));
    }
    return Status::success();
}

void RecordWriter::discard() {
    if (!file_)
        return;
    file_->cancelWriting();
    file_.reset();
    detail::record_file_closed();
}

Status write_records(const QString& path, std::initializer_list<std::initializer_list<RecordValue>> records) {
    RecordWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    for (const auto& record : records) {
        if (Status written = writer.write(record); !written) {
            (void)writer.close();
            return written;
        }
    }
    return writer.close();
}

}  // namespace kitvane
