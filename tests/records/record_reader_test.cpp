/*
 * Checks how RecordReader splits bytes into typed values: quoted text, bare numbers and text,
 * dates between hash signs, and empty fields. The table feeds bytes from memory through
 * read_all(), a round trip feeds it what RecordWriter produced, and the file tests cover opening,
 * reading a given number of values and closing. Commas and line ends separate values alike, so a
 * caller has to know how many values a record holds.
 */
#include "records/open_files.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "support/temp_folder.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

// Reads until read_value() returns nothing, so a surplus or missing empty value at the end changes
// the length of the result and fails the comparison.
std::vector<RecordValue> read_all(const QByteArray& bytes) {
    RecordReader reader;
    reader.open_bytes(bytes);
    std::vector<RecordValue> values;
    while (auto value = reader.read_value())
        values.push_back(*value);
    return values;
}

RecordValue T(const char* text) { return RecordValue::text(QString::fromUtf8(text)); }
// The second argument marks a number as whole. The table uses it to tell 0, which is whole, from
// "1.", which has the value 1 but was written with a point.
RecordValue W(double v) { return RecordValue::number(v, true); }
RecordValue F(double v) { return RecordValue::number(v, false); }
RecordValue D(int y, int m, int d) { return RecordValue::date(QDate(y, m, d)); }
const RecordValue E;

struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<RecordValue> values;
};

class ReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTest, ReadsEveryValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(read_all(c.bytes), c.values);
}

// Two commas and a line end give three empty values: the line end closes the third field and opens
// no fourth. After a closing quote everything up to the next separator is dropped, so "say "hi"
// there" gives only the text before hi. ".5" stays text because no digit comes before the point.
// Bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is the euro sign. The last
// row passes the length 6, as the zero byte would otherwise end the literal; its final 0x01 is
// dropped after the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Records, ReaderTest,
    ::testing::Values(
        ReadCase{"empty_file", "", {}},
        ReadCase{"one_text_record", "\"a\"\r\n", {T("a")}},
        ReadCase{"empty_text", "\"\"\r\n", {T("")}},
        ReadCase{"default_info_record", "\"50\",\"NO INFO\"\r\n", {T("50"), T("NO INFO")}},
        ReadCase{"saved_info_record", "50,\"NO INFO\"\r\n", {W(50), T("NO INFO")}},
        ReadCase{"line_end_separates_like_a_comma", "\"a\"\r\n\"b\"\r\n", {T("a"), T("b")}},
        ReadCase{"lone_cr_and_lone_lf", "1\r2\n3", {W(1), W(2), W(3)}},
        ReadCase{"text_keeps_commas_and_line_breaks", "\"a,b\r\nc\nd\"\r\n", {T("a,b\r\nc\nd")}},
        ReadCase{"doubled_quote_is_one_quote", "\"say \"\"hi\"\"\"\r\n", {T("say \"hi\"")}},
        ReadCase{"lone_quote_ends_the_text", "\"say \"hi\" there\",\"next\"\r\n", {T("say "), T("next")}},
        ReadCase{"no_closing_quote_reads_to_the_end", "\"unterminated\r\nrest", {T("unterminated\r\nrest")}},
        ReadCase{"junk_after_closing_quote_is_skipped", "\"a\" junk,\"b\"", {T("a"), T("b")}},
        ReadCase{"empty_fields", ",,\r\n", {E, E, E}},
        ReadCase{"blank_line_is_one_empty_value", "\r\n\"a\"", {E, T("a")}},
        ReadCase{"spaces_and_tabs_around_bare_fields", " \t 12  ,  abc \t\r\n", {W(12), T("abc")}},
        ReadCase{"number_forms", "-5,+7,3.25,1.,0", {W(-5), W(7), F(3.25), F(1), W(0)}},
        ReadCase{"not_numbers", "12abc,1.2.3,-,.5", {T("12abc"), T("1.2.3"), T("-"), T(".5")}},
        ReadCase{"date", "#2026-12-13#,\"J\"\r\n", {D(2026, 12, 13), T("J")}},
        ReadCase{"impossible_date_is_text", "#2026-02-30#", {T("#2026-02-30#")}},
        ReadCase{"other_hash_forms_are_text", "#TRUE#,#NULL#", {T("#TRUE#"), T("#NULL#")}},
        ReadCase{"utf8_bytes", "\"caf\xc3\xa9\"", {T("caf\u00e9")}},
        ReadCase{"windows_1252_bytes", "\"caf\xe9 \x80\"", {T("caf\u00e9 \u20ac")}},
        ReadCase{"nul_and_binary_bytes", QByteArray("\"a\0b\"\x01", 6), {RecordValue::text(QString::fromLatin1("a\0b", 3))}}),
    test::CaseName());

TEST(RecordReaderRoundTrip, EveryWrittenValueComesBack) {
    const std::vector<RecordValue> values = {
        RecordValue::text(""),
        RecordValue::text("plain"),
        RecordValue::text("commas, and\r\nseveral\r\nlines,"),
        RecordValue::text("quotes \" inside \"\""),
        RecordValue::text("\"leading and trailing\""),
        RecordValue::text("  spaces kept  "),
        RecordValue::text(QString::fromUtf8("\u00e9\u00e8 \u4e2d\u6587 \U0001F600")),
        RecordValue::whole_number(0),
        RecordValue::whole_number(-32768),
        RecordValue::whole_number(32767),
        RecordValue::date(QDate(2026, 12, 13)),
    };
    QByteArray bytes;
    // Each of the 11 values is written as a record of its own and then all as one record, so 22
    // values must come back; how they were split into lines is not visible to the reader.
    for (const RecordValue& v : values)
        bytes += RecordWriter::encode({&v, 1});
    bytes += RecordWriter::encode(values);  // and all of them as one record
    std::vector<RecordValue> expected = values;
    expected.insert(expected.end(), values.begin(), values.end());
    EXPECT_EQ(read_all(bytes), expected);
}

class RecordReaderFileTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local readers are already destroyed, so a count above 0
    // means that one of them left its file open.
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
};

TEST_F(RecordReaderFileTest, ReadingFromAnEmptyFileFailsAtOnce) {
    dir.write("empty", "");
    RecordReader reader;
    ASSERT_TRUE(reader.open(dir.file("empty")));
    std::vector<RecordValue> values;
    EXPECT_FALSE(reader.read(1, values));
    // A failed read still sizes the list to the number asked for and fills it with empty values.
    EXPECT_EQ(values, std::vector<RecordValue>{RecordValue()});
}

TEST_F(RecordReaderFileTest, ReadOfOneLeavesThePositionAtTheNextRecord) {
    dir.write("f", "\"first\"\r\n\"second\",\"third\"\r\n");
    RecordReader reader;
    ASSERT_TRUE(reader.open(dir.file("f")));
    std::vector<RecordValue> values;
    ASSERT_TRUE(reader.read(1, values));
    EXPECT_EQ(values, std::vector{T("first")});
    // Reading "first" must also consume the line end behind it. If that were left, this read would
    // begin with an empty value, as a blank line does.
    ASSERT_TRUE(reader.read(2, values));
    EXPECT_EQ(values, (std::vector{T("second"), T("third")}));
}

TEST_F(RecordReaderFileTest, TooFewValuesFailAndLeaveTheRestEmpty) {
    dir.write("f", "\"only\"\r\n");
    RecordReader reader;
    ASSERT_TRUE(reader.open(dir.file("f")));
    std::vector<RecordValue> values;
    EXPECT_FALSE(reader.read(3, values));
    // What was read before the end is kept: three values asked for and one found give that one and
    // two empty ones.
    EXPECT_EQ(values, (std::vector{T("only"), E, E}));
    reader.close();
    reader.close();  // closing twice does nothing
}

TEST_F(RecordReaderFileTest, OpenFailsForAMissingFileOrAFolder) {
    RecordReader reader;
    const Status missing = reader.open(dir.file("nothing.ADF"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.message(), "File not found: " + dir.file("nothing.ADF"));
    EXPECT_FALSE(reader.open(dir.path()));
    EXPECT_FALSE(reader.open(QString()));
    std::vector<RecordValue> values;
    // After failed opens the same reader must report failure too, not return values.
    EXPECT_FALSE(reader.read(1, values));
}

// Each value is 307200 bytes long, once quoted and once bare, so both ways of collecting a field
// have to carry on when more bytes are loaded.
TEST_F(RecordReaderFileTest, LongValuesCrossTheReadBuffer) {
    const QByteArray big(300 * 1024, 'x');
    dir.write("f", "\"" + big + "\"," + big + "\r\n");
    RecordReader reader;
    ASSERT_TRUE(reader.open(dir.file("f")));
    std::vector<RecordValue> values;
    ASSERT_TRUE(reader.read(2, values));
    EXPECT_EQ(values[0].as_text().size(), big.size());
    EXPECT_EQ(values[1].as_text().size(), big.size());
}

}  // namespace
}  // namespace kitvane
