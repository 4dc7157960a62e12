/*
 * Round-trips text through encode_text and decode_text, and pins the Windows-1252 reading of bytes
 * that are not valid text.
 */
#include "records/text_codec.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

TEST(TextCodec, ValidSystemBytesDecodeAsThemselves) {
    const QString text = QString::fromUtf8("Stra\u00dfe \u20ac \u4e2d");
    EXPECT_EQ(decode_text(encode_text(text)), text);
}

TEST(TextCodec, InvalidBytesAreTakenAsWindows1252) {
    EXPECT_EQ(decode_text("\xe9t\xe9 \x93q\x94 \x80"), QString::fromUtf8("\u00e9t\u00e9 \u201cq\u201d \u20ac"));
    // 0x81 has no character in Windows-1252 and comes out as U+0081.
    EXPECT_EQ(decode_windows_1252("\x81\x9f\xff"), QString::fromUtf8("\u0081\u0178\u00ff"));
}

}  // namespace
}  // namespace kitvane
