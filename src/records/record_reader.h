#pragma once

#include "platform/status.h"
#include "records/record_value.h"
#include "records/text_codec.h"

#include <QByteArray>
#include <QIODevice>

#include <memory>
#include <optional>
#include <vector>

namespace kitvane {

// Reads values back from a file of records. Values are taken one after another; a line end
// separates two values exactly as a comma does, so nothing ties a read to a line.
class RecordReader {
public:
    RecordReader() = default;
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Opens an existing file for reading from its start. The first file opened in a folder in a
    // run also clears that folder's stale temporary files (temporary_files.h).
    Status open(const QString& path);
    // Reads from bytes in memory instead of a file.
    void open_bytes(QByteArray bytes);
    // Texts are read in the given form (text_codec.h); the code page unless told.
    void set_text_bytes(TextBytes form) { form_ = form; }
    // Closing a reader that is not open does nothing.
    void close();
    bool is_open() const { return device_ != nullptr; }

    // The next value, or nothing when the position is at the end of the file.
    std::optional<RecordValue> read_value();

    // The next n values. Fails when the file ends first or cannot be read; the values that
    // could not be read are Empty in values, which always holds n entries afterwards.
    Status read(int n, std::vector<RecordValue>& values);

    // Whether reading the open file failed (an I/O error), rather than the file ending: such
    // a file may hold good records that could not be seen, and must not be written over.
    bool read_failed() const { return !read_error_.isEmpty(); }
    const QString& read_error() const { return read_error_; }

private:
    bool fill();
    // Appends to `out` the bytes from the position up to the first of `stops` (not consumed),
    // or to the end of the file.
    void take_until(QByteArrayView stops, QByteArray& out);
    int peek();
    int get();
    bool at_end();
    void skip_line_end(int first);
    void skip_past_delimiter();
    RecordValue read_quoted();
    RecordValue read_bare();

    std::unique_ptr<QIODevice> device_;
    bool counts_as_file_ = false;
    QString path_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    QString read_error_;
    TextBytes form_ = TextBytes::CodePage;
};

// Opens the file at `path`, reads its first n values and closes it again: the values, or nothing
// when the file cannot be opened or ends first.
std::optional<std::vector<RecordValue>> read_record_file(const QString& path, int n);

// What reading the first n values of a record file found.
struct RecordFileRead {
    enum class Result {
        Read,        // values holds the n values
        Missing,     // no file there
        TooShort,    // the file ends before the n-th value (an empty file, say)
        Unreadable,  // the file is there but cannot be read: no permission, an I/O error
    };
    Result result = Result::Missing;
    std::vector<RecordValue> values;  // n entries; Empty where nothing was read
    QString failure;                  // why it was not Read, in plain words
};
RecordFileRead read_record_file_checked(const QString& path, int n);

// Parses the collected characters of an unquoted field: #yyyy-mm-dd# gives a Date, a decimal
// number gives a number, anything else a Text.
RecordValue classify_bare_field(const QByteArray& bytes, TextBytes form = TextBytes::CodePage);

}  // namespace kitvane
