/*
 * Checks the conversions of a RecordValue: to a 16-bit whole number, which can fail, and to text,
 * which each kind supports.
 */
#include "records/record_value.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace kitvane {
namespace {

struct WholeCase {
    const char* name;
    RecordValue value;
    // nullopt means that the conversion fails; 0 is a real answer, given for an empty value.
    std::optional<qint16> expected;
};

class WholeNumberTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberTest, ConvertsOrFails) { EXPECT_EQ(GetParam().value.as_whole_number(), GetParam().expected); }

// An empty value converts to 0 but an empty text fails. The limits are those of qint16: -32768
// passes, while -32769 and 32768 fail instead of wrapping round, and the text "40000" is held to
// the same range. A fraction such as 2.5 fails and is not rounded.
INSTANTIATE_TEST_SUITE_P(
    Records, WholeNumberTest,
    ::testing::Values(
        WholeCase{"number", RecordValue::whole_number(73), qint16(73)},
        WholeCase{"text_holding_a_number", RecordValue::text("50"), qint16(50)},
        WholeCase{"text_with_sign_and_blanks", RecordValue::text(" -12 "), qint16(-12)},
        WholeCase{"empty_gives_zero", RecordValue(), qint16(0)},
        WholeCase{"other_text_fails", RecordValue::text("NO INFO"), std::nullopt},
        WholeCase{"empty_text_fails", RecordValue::text(""), std::nullopt},
        WholeCase{"lowest", RecordValue::number(-32768, true), qint16(-32768)},
        WholeCase{"below_range_fails", RecordValue::number(-32769, true), std::nullopt},
        WholeCase{"above_range_fails", RecordValue::number(32768, true), std::nullopt},
        WholeCase{"text_above_range_fails", RecordValue::text("40000"), std::nullopt},
        WholeCase{"fraction_fails", RecordValue::number(2.5, false), std::nullopt},
        WholeCase{"date_fails", RecordValue::date(QDate(2026, 1, 1)), std::nullopt}),
    test::CaseName());

TEST(RecordValueText, EachKindAsText) {
    EXPECT_EQ(RecordValue().as_text(), "");
    EXPECT_EQ(RecordValue::text("a,b").as_text(), "a,b");
    EXPECT_EQ(RecordValue::whole_number(-7).as_text(), "-7");
    EXPECT_EQ(RecordValue::number(3.25, false).as_text(), "3.25");
    const QDate date(2026, 12, 13);
    // The text of a date follows the system's locale, so the expected text is computed; a fixed
    // one would fail on differently configured machines.
    EXPECT_EQ(RecordValue::date(date).as_text(), QLocale::system().toString(date, QLocale::ShortFormat));
}

}  // namespace
}  // namespace kitvane
