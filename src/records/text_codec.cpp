#include "records/text_codec.h"

#include "platform/path_bytes.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace kitvane {

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; the five bytes that it leaves undefined map
// to the C1 control of the same value, as Windows itself does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The system's code page. Qt takes it to be UTF-8 on every system but Windows, and converts by it
// exactly as by its UTF-8 converter, which is named here directly: the locale converter passes
// a text through a second buffer of its whole size.
constexpr QStringConverter::Encoding kSystemEncoding =
#ifdef Q_OS_WIN
    QStringConverter::System;
#else
    QStringConverter::Utf8;
#endif

}  // namespace

QByteArray encode_text(const QString& text) {
    QStringEncoder encoder(kSystemEncoding);
    return encoder.encode(text);
}

QStringEncoder text_encoder() { return QStringEncoder(kSystemEncoding); }

QString decode_text(QByteArrayView bytes) {
    QStringDecoder decoder(kSystemEncoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    text = QString();  // let it go before the second decoding of a large text
    return decode_windows_1252(bytes);
}

QString decode_windows_1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray encode_text(const QString& text, TextBytes form) {
    return form == TextBytes::Exact ? path_bytes(text) : encode_text(text);
}

QString decode_text(QByteArrayView bytes, TextBytes form) {
    return form == TextBytes::Exact ? path_text(bytes.toByteArray()) : decode_text(bytes);
}

}  // namespace kitvane
