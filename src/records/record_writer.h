#pragma once

#include "platform/replacement_file.h"
#include "platform/status.h"
#include "records/record_value.h"
#include "records/text_codec.h"


#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

namespace kitvane {

// Writes a file of records, one line each: fields separated by single commas, CR LF after the
// last. A Text is written between double quotes, with a double quote inside it doubled; a whole
// number as its digits; a Date as #yyyy-mm-dd#.
//
// The file is written beside its target and renamed into place by close(), so the target holds
// either its old contents or the whole new ones, never a part; close() syncs it to the disk
// once. A writer destroyed without close() leaves the old file untouched.
class RecordWriter {
public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Starts a new file at path, replacing any file there once closed. Fails when the file
    // cannot be created there (missing folder, no rights, empty path) or when something other
    // than a regular file stands at path (a pipe or a device is never written through).
    // Texts are written in the given form (text_codec.h).
    Status open(const QString& path, TextBytes form = TextBytes::CodePage);
    Status write(std::span<const RecordValue> values);
    Status write(std::initializer_list<RecordValue> values) { return write(std::span(values.begin(), values.size())); }
    // Puts the new file in place, synced to the disk first unless Later. Closing a writer that
    // is not open does nothing.
    Status close(Durable durable = Durable::Now);
    bool is_open() const { return file_ != nullptr; }

    // The bytes of one record, line end included.
    static QByteArray encode(std::span<const RecordValue> values, TextBytes form = TextBytes::CodePage);
    // The same bytes handed to `take` piece by piece, in order, so that a huge Text is never
    // whole in memory a second time; stops at the first piece that take refuses. Returns whether
    // every piece was taken.
    using Take = std::function<bool(QByteArrayView piece)>;
    static bool encode(std::span<const RecordValue> values, const Take& take, TextBytes form = TextBytes::CodePage);

private:
    void discard();

    std::unique_ptr<ReplacementFile> file_;
    QString path_;
    QString failure_;
    TextBytes form_ = TextBytes::CodePage;
};

// Writes one file of the given records and closes it.
Status write_records(const QString& path, std::initializer_list<std::initializer_list<RecordValue>> records,
                     Durable durable = Durable::Now);

}  // namespace kitvane
