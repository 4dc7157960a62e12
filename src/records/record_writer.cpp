#include "records/record_writer.h"

#include "platform/file_errors.h"
#include "records/open_files.h"
#include "records/text_codec.h"

#include "platform/file_system.h"
#include "platform/replacement_file.h"

#include <QFileInfo>

#include <cerrno>

namespace kitvane {

namespace {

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
    auto file = std::make_unique<ReplacementFile>();
    if (const int error = file->open(path); error != 0)
        return Status::failure(describe_errno(QStringLiteral("write"), path, error));
    file_ = std::move(file);
    path_ = path;
    failure_.clear();
    detail::record_file_opened();
    return Status::success();
}

Status RecordWriter::write(std::span<const RecordValue> values) {
    if (!file_)
        return Status::failure(QStringLiteral("Cannot write: no file is open."));
    if (!failure_.isEmpty())
        return Status::failure(failure_);
    if (const int error = file_->write(encode(values)); error != 0) {
        failure_ = describe_errno(QStringLiteral("write"), path_, error);
        return Status::failure(failure_);
    }
    return Status::success();
}

Status RecordWriter::close() {
    if (!file_)
        return Status::success();
    std::unique_ptr<ReplacementFile> file = std::move(file_);
    detail::record_file_closed();
    if (!failure_.isEmpty()) {
        file->discard();
        return Status::failure(failure_);
    }
    // Only a file whose every byte reached the disk is put in place.
    if (const int error = file->commit(); error != 0)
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
