/*
 * Reads values separated by commas or line ends, one at a time, from a file or from bytes in
 * memory. open() or open_bytes() sets device_, fill() moves bytes from it into buffer_, and the
 * helpers that scan bytes share the position pos_. read_value() looks at the first byte of a field
 * and hands it to read_quoted() or read_bare(), which consume the field together with its
 * delimiter, so the next call starts at the next field. An I/O error is kept in read_error_, and
 * read() tells it apart from a plain end of the file.
 */
#include "records/record_reader.h"

#include "platform/file_errors.h"
#include "platform/path_bytes.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "records/open_files.h"
#include "records/text_codec.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

constexpr qint64 kChunk = 64 * 1024;
// Lies outside 0..255, the range in which peek() and get() return real bytes, so byte 0xFF is not
// taken for the end.
constexpr int kEnd = -1;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(const char* begin, const char* end) {
    if (begin == end)
        return false;
    for (const char* p = begin; p != end; ++p)
        if (!is_digit(*p))
            return false;
    return true;
}

std::optional<QDate> parse_date(const QByteArray& b) {
    // #yyyy-mm-dd#
    if (b.size() != 12 || b[0] != '#' || b[5] != '-' || b[8] != '-' || b[11] != '#')
        return std::nullopt;
    const char* d = b.constData();
    if (!all_digits(d + 1, d + 5) || !all_digits(d + 6, d + 8) || !all_digits(d + 9, d + 11))
        return std::nullopt;
    const QDate date(b.mid(1, 4).toInt(), b.mid(6, 2).toInt(), b.mid(9, 2).toInt());
    // Well-formed but impossible dates fail here: #2024-02-30# ends up as a Text.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<RecordValue> parse_number(const QByteArray& b) {
    // optional sign, digits, optional decimal point and digits
    const char* p = b.constData();
    const char* end = p + b.size();
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p != end && is_digit(*p))
        ++p;
    if (p == digits)
        return std::nullopt;
    const bool whole = (p == end);
    if (!whole) {
        if (*p != '.')
            return std::nullopt;
        ++p;
        while (p != end && is_digit(*p))
            ++p;
        if (p != end)
            return std::nullopt;
    }
    bool ok = false;
    const double value = b.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return RecordValue::number(value, whole);
}

}  // namespace

// A Date and a number cannot both match, since only a Date starts with #. Text is the fallback,
// and only it depends on form. read_quoted() does not call this, so "12" in quotes stays a Text.
RecordValue classify_bare_field(const QByteArray& bytes, TextBytes form) {
    if (auto date = parse_date(bytes))
        return RecordValue::date(*date);
    if (auto number = parse_number(bytes))
        return *number;
    return RecordValue::text(decode_text(bytes, form));
}

RecordReader::~RecordReader() { close(); }

// On any failure the reader is left closed, because device_ is set only near the end. Until QFile
// takes over the descriptor, each early return after ::open() has to close it.
Status RecordReader::open(const QString& path) {
    close();
    if (path.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot open a file: no file name was given."));
    if (longer_than_any_path(path))
        return Status::failure(describe_errno(QStringLiteral("read"), path, ENAMETOOLONG));
    // The first file read from a folder in a run clears what saves killed half way left there.
    remove_stale_temporaries_beside(path);
    // Opened by its exact bytes, without waiting: only a regular file is read, and a pipe or a
    // device standing at the path fails here at once instead of blocking or never ending.
    const int fd = ::open(path_bytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(describe_errno(QStringLiteral("read"), path, errno));
    struct stat info {};
    // The error is saved before ::close() below can change errno. A folder gets EISDIR although
    // fstat() succeeded; 0 still leaves pipes and devices to the S_ISREG test.
    const int kind_error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (kind_error != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::failure(kind_error != 0 ? describe_errno(QStringLiteral("read"), path, kind_error)
                                               : QCoreApplication::translate("kitvane", "Cannot read %1: it is not a regular file.").arg(path));
    }
    auto file = std::make_unique<QFile>();
    // describe_file_error() reads errno, so a number left by an earlier call must not remain.
    errno = 0;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::failure(describe_file_error(QStringLiteral("read"), path, *file));
    }
    device_ = std::move(file);
    counts_as_file_ = true;
    path_ = path;
    buffer_.clear();
    pos_ = 0;
    read_error_.clear();
    detail::record_file_opened();
    return Status::success();
}

void RecordReader::open_bytes(QByteArray bytes) {
    close();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(bytes));
    buffer->open(QIODevice::ReadOnly);
    device_ = std::move(buffer);
    counts_as_file_ = false;
    buffer_.clear();
    pos_ = 0;
    read_error_.clear();
}

void RecordReader::close() {
    if (!device_)
        return;
    device_->close();
    device_.reset();
    if (counts_as_file_)
        detail::record_file_closed();
    counts_as_file_ = false;
    buffer_.clear();
    pos_ = 0;
}

// Makes sure an unread byte lies at pos_, or returns false at the end, after an error or with no
// device. The old buffer is replaced only once it is used up, so no unread byte is lost.
bool RecordReader::fill() {
    if (pos_ < buffer_.size())
        return true;
    if (!device_)
        return false;
    if (!read_error_.isEmpty())
        return false;
    // A file is read whole, in one piece: its values are then decoded where they lie, and a
    // huge one costs no more than its bytes and its text. A device of unknown size is read in
    // chunks.
    const qint64 available = device_->bytesAvailable();
    errno = 0;
    buffer_ = device_->read(available > 0 ? available : kChunk);
    pos_ = 0;
    if (buffer_.isEmpty()) {
        // An empty read is either the end or an error. The cast gives null for a QBuffer, so bytes
        // in memory end without an error.
        if (auto* file = qobject_cast<QFileDevice*>(device_.get()); file && file->error() != QFileDevice::NoError)
            read_error_ = describe_file_error(QStringLiteral("read"), path_, *file);
    }
    return !buffer_.isEmpty();
}

void RecordReader::take_until(QByteArrayView stops, QByteArray& out) {
    while (fill()) {
        const char* begin = buffer_.constData() + pos_;
        const char* end = buffer_.constData() + buffer_.size();
        const char* stop = std::find_first_of(begin, end, stops.begin(), stops.end());
        out.append(begin, stop - begin);
        pos_ += stop - begin;
        if (stop != end)
            return;
    }
}

int RecordReader::peek() { return fill() ? static_cast<unsigned char>(buffer_[pos_]) : kEnd; }

int RecordReader::get() { return fill() ? static_cast<unsigned char>(buffer_[pos_++]) : kEnd; }

bool RecordReader::at_end() { return !fill(); }

// Makes CR LF one separator: without it, 1 CR LF 2 would read as 1, Empty, 2.
void RecordReader::skip_line_end(int first) {
    if (first == '\r' && peek() == '\n')
        get();
}

// Skips everything up to and including the next comma or line end, or to the end of the file.
void RecordReader::skip_past_delimiter() {
    for (;;) {
        const int c = get();
        if (c == kEnd || c == ',')
            return;
        if (c == '\r' || c == '\n') {
            skip_line_end(c);
            return;
        }
    }
}

RecordValue RecordReader::read_quoted() {
    // Mostly the whole Text lies in the buffer, closed by a quote that is no doubled one: it is
    // decoded where it lies, without a copy of its bytes.
    if (fill()) {
        const qsizetype start = pos_;
        const qsizetype quote = buffer_.indexOf('"', start);
        // A quote that is the last byte of the buffer is settled only if the device has no more
        // bytes, since the next one could be its double.
        const bool closed_there = quote >= 0 && (quote + 1 < buffer_.size() ? buffer_.at(quote + 1) != '"' : device_->atEnd());
        if (closed_there) {
            QString text = decode_text(QByteArrayView(buffer_).sliced(start, quote - start), form_);
            pos_ = quote + 1;
            skip_past_delimiter();
            return RecordValue::text(std::move(text));
        }
    }
    // The slower path gathers raw bytes and decodes them once at the end, so a character split
    // between two buffers stays whole. For "a""b", it takes a, adds one quote for the pair, takes
    // b and stops at the quote before the comma, giving a"b.
    QByteArray bytes;
    for (;;) {
        take_until("\"", bytes);
        if (get() == kEnd)
            break;  // the end of the file ends an unclosed Text
        if (peek() == '"') {  // a doubled quote stands for one quote
            get();
            bytes += '"';
            continue;
        }
        skip_past_delimiter();
        break;
    }
    return RecordValue::text(decode_text(bytes, form_));
}

RecordValue RecordReader::read_bare() {
    QByteArray bytes;
    take_until(",\r\n", bytes);
    if (const int c = get(); c == '\r' || c == '\n')
        skip_line_end(c);
    // Trailing blanks go before classifying, because parse_date() needs exactly 12 bytes.
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\t'))
        bytes.chop(1);
    return classify_bare_field(bytes, form_);
}

std::optional<RecordValue> RecordReader::read_value() {
    while (peek() == ' ' || peek() == '\t')
        get();
    // Checked after the blanks, so a separator that ends the file adds no Empty value: "1,2,"
    // gives two values, while "1,,2" gives 1, Empty, 2.
    if (at_end())
        return std::nullopt;
    const int c = peek();
    if (c == ',') {
        get();
        return RecordValue();
    }
    if (c == '\r' || c == '\n') {
        get();
        skip_line_end(c);
        return RecordValue();
    }
    if (c == '"') {
        get();
        return read_quoted();
    }
    return read_bare();
}

Status RecordReader::read(int n, std::vector<RecordValue>& values) {
    // A negative n is treated as 0: values ends up empty and nothing is read.
    values.assign(std::size_t(std::max(n, 0)), RecordValue());
    if (!device_)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot read: no file is open."));
    for (int i = 0; i < n; ++i) {
        auto value = read_value();
        // Tested before the value is used: an I/O error ends a field just as the end of the file
        // does, so the value may be cut short.
        if (read_failed())
            return Status::failure(read_error_);
        if (!value)
            return Status::failure(QCoreApplication::translate("kitvane", "Cannot read %1: the file ends too early.").arg(path_));
        values[std::size_t(i)] = std::move(*value);
    }
    return Status::success();
}

std::optional<std::vector<RecordValue>> read_record_file(const QString& path, int n) {
    RecordReader reader;
    if (!reader.open(path))
        return std::nullopt;
    std::vector<RecordValue> values;
    const Status read = reader.read(n, values);
    reader.close();
    if (!read)
        return std::nullopt;
    return values;
}

}  // namespace kitvane

namespace kitvane {

RecordFileRead read_record_file_checked(const QString& path, int n) {
    RecordFileRead found;
    found.values.assign(std::size_t(std::max(n, 0)), RecordValue());
    RecordReader reader;
    if (Status opened = reader.open(path); !opened) {
        found.failure = opened.message();
        // The path is looked at again only after a failed open. A folder or a file without read
        // permission exists, so it counts as Unreadable and not as Missing.
        const FileState state = state_of(path);
        found.result = state.exists ? RecordFileRead::Result::Unreadable : RecordFileRead::Result::Missing;
        return found;
    }
    const Status read = reader.read(n, found.values);
    const bool failed_to_read = reader.read_failed();
    reader.close();
    if (read)
        found.result = RecordFileRead::Result::Read;
    else
        found.result = failed_to_read ? RecordFileRead::Result::Unreadable : RecordFileRead::Result::TooShort;
    found.failure = read.message();
    return found;
}

}  // namespace kitvane
