/*
 * Checks the bytes RecordWriter produces and what happens to the file they go to. The encoding
 * tests compare records with exact bytes, in the ordinary encoding and in the exact mode for file
 * names, which is also read back through RecordReader. Long texts check that encoding in pieces
 * changes nothing. The file tests check that the old file is replaced only by a writer that was
 * closed, and stays whole otherwise.
 */
#include "records/open_files.h"
#include "platform/path_bytes.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "support/temp_folder.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kitvane {
namespace {

using test::TempFolder;

struct EncodeCase {
    const char* name;
    std::vector<RecordValue> values;
    QByteArray bytes;
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, WritesTheRecordLine) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(RecordWriter::encode(c.values), c.bytes);
}

// Only quotes are escaped, by doubling; commas and line breaks stand unchanged between the quotes.
// The year is padded like month and day, so the year 987 is written as 0987. Text "50" and number
// 50 differ in the file only by the quotes, which is how the reader can tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Records, EncodeTest,
    ::testing::Values(
        EncodeCase{"empty_text", {RecordValue::text("")}, "\"\"\r\n"},
        EncodeCase{"whole_number_5", {RecordValue::whole_number(5)}, "5\r\n"},
        EncodeCase{"negative_number", {RecordValue::whole_number(-32768)}, "-32768\r\n"},
        EncodeCase{"default_info_record", {RecordValue::text("50"), RecordValue::text("NO INFO")}, "\"50\",\"NO INFO\"\r\n"},
        EncodeCase{"saved_info_record", {RecordValue::whole_number(50), RecordValue::text("NO INFO")}, "50,\"NO INFO\"\r\n"},
        EncodeCase{"first_run_record", {RecordValue::date(QDate(2026, 12, 13)), RecordValue::text("J")}, "#2026-12-13#,\"J\"\r\n"},
        EncodeCase{"date_pads_month_and_day", {RecordValue::date(QDate(987, 1, 2))}, "#0987-01-02#\r\n"},
        EncodeCase{"commas_and_line_breaks_unescaped", {RecordValue::text("a,b\r\nc")}, "\"a,b\r\nc\"\r\n"},
        EncodeCase{"quote_is_doubled", {RecordValue::text("say \"hi\"")}, "\"say \"\"hi\"\"\"\r\n"},
        EncodeCase{"non_ascii_in_system_encoding", {RecordValue::text(QString::fromUtf8("caf\u00e9"))}, "\"caf\xc3\xa9\"\r\n"}),
    test::CaseName());

// Texts of exact bytes (file names): written as the name's own bytes and read back as the same
// name, valid UTF-8 or not; a valid UTF-8 name has the bytes of the code page too, so a file
// written that way reads the same.
struct ExactCase {
    const char* name;
    QByteArray name_bytes;
    QByteArray written;  // the record of the name alone
    bool same_in_the_code_page;
};

class ExactBytesTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactBytesTest, AName) {
    const ExactCase& c = GetParam();
    const std::vector<RecordValue> record = {RecordValue::text(path_text(c.name_bytes))};
    EXPECT_EQ(RecordWriter::encode(record, TextBytes::Exact), c.written);
    // The comparison itself is compared with the flag, so a row with false fails if the ordinary
    // encoding happens to give the same bytes.
    EXPECT_EQ(RecordWriter::encode(record) == c.written, c.same_in_the_code_page);
    RecordReader reader;
    reader.open_bytes(c.written);
    // The mode has to be set before the value is read, as it decides how the bytes become text.
    // Without it the byte 0xe9 would be read as a Windows-1252 letter, and path_bytes() is
    // expected to return the name's own bytes.
    reader.set_text_bytes(TextBytes::Exact);
    const std::optional<RecordValue> read = reader.read_value();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record[0]);
    EXPECT_EQ(path_bytes(*read->text_value()), c.name_bytes);
}

// The stray row shows both rules at once: the bytes 0x80 and 0xff pass through untouched, while
// the quote between them is still doubled.
INSTANTIATE_TEST_SUITE_P(
    Names, ExactBytesTest,
    ::testing::Values(ExactCase{"ascii", "map.pak", "\"map.pak\"\r\n", true},
                      ExactCase{"utf8", "caf\xc3\xa9.pak", "\"caf\xc3\xa9.pak\"\r\n", true},
                      ExactCase{"latin1_byte", "caf\xe9.pak", "\"caf\xe9.pak\"\r\n", false},
                      ExactCase{"stray_bytes_and_quote", "\x80\"\xff", "\"\x80\"\"\xff\"\r\n", false},
                      ExactCase{"empty", "", "\"\"\r\n", true}),
    test::CaseName());

// The exact mode covers bare fields as well as quoted ones, and it changes text only: the date in
// the same record is still read as a date.
TEST(ExactBytesTest, AnUnquotedNameIsReadAsItsBytesToo) {
    RecordReader reader;
    reader.open_bytes("caf\xe9.pak,#2026-01-02#\r\n");
    reader.set_text_bytes(TextBytes::Exact);
    std::vector<RecordValue> values;
    ASSERT_TRUE(reader.read(2, values));
    EXPECT_EQ(path_bytes(values[0].as_text()), "caf\xe9.pak");
    EXPECT_EQ(values[1], RecordValue::date(QDate(2026, 1, 2)));
}

// A long Text is encoded and written in pieces; the pieces join into the bytes of the whole,
// also where a piece ends inside a pair of surrogates or just before a quote.
struct LongTextCase {
    const char* name;
    QString text;
};

// The length counts UTF-16 units, so the tail begins at exactly that index; the cases below depend
// on this.
QString long_text(qsizetype length, const QString& tail) { return QString(length, u'a') + tail; }

class LongTextTest : public ::testing::TestWithParam<LongTextCase> {
protected:
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
};

TEST_P(LongTextTest, IsWrittenAsTheWholeTextWouldBe) {
    const QString& text = GetParam().text;
    // Doubling the quotes after the conversion is correct because in UTF-8 the byte of a quote
    // never occurs inside a longer character.
    const QByteArray whole = "7,\"" + text.toUtf8().replace("\"", "\"\"") + "\"\r\n";
    const RecordValue record[] = {RecordValue::whole_number(7), RecordValue::text(text)};
    EXPECT_EQ(RecordWriter::encode(record), whole);
    // The same record also goes through a file, so the joined pieces are checked on disk as well
    // as in memory.
    ASSERT_TRUE(write_records(dir.file("f.txt"), {{record[0], record[1]}}));
    EXPECT_EQ(dir.read("f.txt"), whole);
}

// The lengths are set around a boundary at 65536 units. After 65535 letters the surrogate pair
// takes the indexes 65535 and 65536 and is cut in two; converted separately, its halves would not
// give the character. A quote at index 65536 is the first unit after the boundary, one at 65535
// the last before it, and each must be doubled once. The last case repeats over three million
// units twice, so many boundaries are crossed.
INSTANTIATE_TEST_SUITE_P(
    Pieces, LongTextTest,
    ::testing::Values(
        LongTextCase{"pair_split_between_pieces", long_text(65535, QString::fromUtf8("\U0001F600 end"))},
        LongTextCase{"quote_opening_a_piece", long_text(65536, "\"b\"")},
        LongTextCase{"quote_closing_a_piece", long_text(65535, "\"")},
        LongTextCase{"several_megabytes", long_text(3 << 20, QString::fromUtf8("caf\u00e9 \U0001F600 \"x\""))
                                               .repeated(2)}),
    test::CaseName());

class RecordWriterTest : public ::testing::Test {
protected:
    // Writers made in the test body are gone by now, so this also catches one that was destroyed
    // without close() and kept its file open.
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
};

TEST_F(RecordWriterTest, WritesSeveralRecordsAndReplacesTheOldFile) {
    // The old text is longer than the new one, so bytes left over from it would show at the end of
    // the file.
    dir.write("f.txt", "old contents that are longer than the new ones\r\n");
    ASSERT_TRUE(write_records(dir.file("f.txt"), {{RecordValue::text("a")}, {RecordValue::whole_number(7), RecordValue::text("b")}}));
    EXPECT_EQ(dir.read("f.txt"), "\"a\"\r\n7,\"b\"\r\n");
}

TEST_F(RecordWriterTest, OpenFailsWhereTheFileCannotBeCreated) {
    RecordWriter writer;
    EXPECT_FALSE(writer.open(QString()));
    EXPECT_FALSE(writer.open(dir.file("missing/f.txt")));
    const QString folder = dir.make_folder("sub");
    const Status status = writer.open(folder);
    EXPECT_FALSE(status);
    // The message has to name the path, so that a user can see which file could not be written.
    EXPECT_TRUE(status.message().contains(folder));
    EXPECT_FALSE(writer.is_open());
    EXPECT_TRUE(writer.close());  // closing what is not open does nothing
}

TEST_F(RecordWriterTest, AWriteThatNeverClosesLeavesTheOldFileWhole) {
    dir.write("f.txt", "\"old\"\r\n");
    {
        RecordWriter writer;
        ASSERT_TRUE(writer.open(dir.file("f.txt")));
        // The record must not reach f.txt yet: the old contents are replaced at close(), not by
        // write().
        ASSERT_TRUE(writer.write({RecordValue::text("new")}));
        // the writer dies here without close(), as in a crash half way through
    }
    // Checked after the inner block, when the writer's destructor has run; it must drop the new
    // record, not complete the replacement.
    EXPECT_EQ(dir.read("f.txt"), "\"old\"\r\n");
    // No unfinished file may be listed beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.txt"});
}

TEST_F(RecordWriterTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    dir.write("f.txt", "\"old\"\r\n");
    // Only the folder loses its write permission, f.txt keeps its own. Opening must fail all the
    // same, since the new contents need a new file in this folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    RecordWriter writer;
    EXPECT_FALSE(writer.open(dir.file("f.txt")));
    // Restored so that the temporary folder can be removed. The check above is an EXPECT, which
    // lets the test go on to this line even when it fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(dir.read("f.txt"), "\"old\"\r\n");
}

}  // namespace
}  // namespace kitvane
