/*
 * Checks that the bytes of a file name survive the trip into a QString and back, even when they
 * are not valid UTF-8. path_text makes the text, path_bytes turns it back, and shown_text and
 * qt_names_exactly both work on that text. A malformed byte stays recoverable there, while the
 * shown form has U+FFFD in its place.
 */
#include "platform/path_bytes.h"

#include "support/case_name.h"
#include "support/print_qt.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

struct BytesCase {
    std::string name;
    QByteArray bytes;
    QString shown;       // what the user sees
    bool qt_exact;       // whether Qt's own classes name the same file
};

class PathBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(PathBytesTest, KeepsEveryByteAndShowsTheRest) {
    const BytesCase& c = GetParam();
    const QString text = path_text(c.bytes);
    EXPECT_EQ(path_bytes(text), c.bytes);
    EXPECT_EQ(shown_text(text), c.shown);
    EXPECT_EQ(qt_names_exactly(text), c.qt_exact);
}

const QString kFffd(QChar(0xFFFD));

// Each malformed byte shows as its own U+FFFD, not one per broken sequence: ed a0 80 gives three.
// qt_exact is false for just the rows with such bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, PathBytesTest,
    ::testing::Values(
        BytesCase{"Ascii", "/games/map.pak", "/games/map.pak", true},
        BytesCase{"Utf8", "/games/caf\xc3\xa9.pak", QStringLiteral("/games/caf\u00e9.pak"), true},
        BytesCase{"FourByteCharacter", "\xf0\x9f\x98\x80.pak", QString::fromUtf8("\xf0\x9f\x98\x80.pak"), true},
        BytesCase{"Windows1252", "/games/caf\xe9.pak", "/games/caf" + kFffd + ".pak", false},
        BytesCase{"ReplacementCharacterItself", "/games/caf\xef\xbf\xbd.pak", "/games/caf" + kFffd + ".pak", true},
        BytesCase{"OverlongZero", "a\xc0\x80z", "a" + kFffd + kFffd + "z", false},
        BytesCase{"EncodedSurrogate", "a\xed\xa0\x80z", "a" + kFffd + kFffd + kFffd + "z", false},
        BytesCase{"CutOffAtTheEnd", "map\xe2\x82", "map" + kFffd + kFffd, false},
        BytesCase{"BeyondUnicode", "\xf4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, false},
        BytesCase{"LoneContinuationBeforeValid", "\x80\xc3\xa9", kFffd + QStringLiteral("\u00e9"), false},
        // A pair whose low half looks like an escaped byte (U+10080) is a character.
        BytesCase{"PairWithLowHalfLikeAnEscape", "\xf0\x90\x82\x80", QString::fromUtf8("\xf0\x90\x82\x80"), true}),
    test::CaseName());

// In ascending order no lead byte is followed by a continuation byte, so every byte from 0x80 up
// is malformed here. Zero is left out because a path cannot contain it.
TEST(PathBytesTest, EveryByteValueSurvives) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(path_bytes(path_text(all)), all);
}

// The two names the user sees alike stay two names.
TEST(PathBytesTest, ANameIsNeverItsReplacementCharacterTwin) {
    const QString bad = path_text("caf\xe9.pak");
    const QString twin = path_text("caf\xef\xbf\xbd.pak");
    EXPECT_NE(bad, twin);
    EXPECT_EQ(shown_text(bad), shown_text(twin));
    // A real U+FFFD is an ordinary character to Qt, so the twin encodes to its exact bytes.
    EXPECT_EQ(QFile::encodeName(twin), QByteArray("caf\xef\xbf\xbd.pak"));
}

}  // namespace
}  // namespace kitvane
