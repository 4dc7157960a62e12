#include "platform/path_bytes.h"

#include <QFile>

#include <climits>

namespace kitvane {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte b (0x80 to 0xFF) reads as kEscapeBase + b
constexpr char16_t kReplacement = 0xFFFD;

bool is_escape(char16_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// Whether text holds any surrogate: a pair, or an escaped byte.
bool has_surrogate(const QString& text) {
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

// The length of the valid UTF-8 sequence at p (RFC 3629: no overlong forms, no surrogates,
// nothing beyond U+10FFFF), or 0 when none starts there.
int valid_sequence(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;  // no overlong form
        else if (b == 0xED)
            high = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    if (p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

}  // namespace

QString path_text(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // Valid UTF-8 never decodes to U+FFFD except from its own three bytes: only then is the slow
    // way needed.
    if (!text.contains(QChar(kReplacement)))
        return text;
    text.clear();
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const int length = valid_sequence(p, end);
        if (length == 0) {
            text.append(QChar(char16_t(kEscapeBase + *p)));
            ++p;
            continue;
        }
        text.append(QString::fromUtf8(reinterpret_cast<const char*>(p), length));
        p += length;
    }
    return text;
}

QByteArray path_bytes(const QString& path) {
    if (!has_surrogate(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    const qsizetype n = path.size();
    qsizetype run = 0;  // start of the text not yet converted
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = path.at(i);
        if (c.isHighSurrogate() && i + 1 < n && path.at(i + 1).isLowSurrogate()) {
            ++i;  // a pair is ordinary text
            continue;
        }
        if (!c.isSurrogate())
            continue;
        bytes += QStringView(path).sliced(run, i - run).toUtf8();
        if (is_escape(c.unicode()))
            bytes += char(c.unicode() - kEscapeBase);
        else
            bytes += QString(QChar(kReplacement)).toUtf8();  // a lone surrogate that came from elsewhere
        run = i + 1;
    }
    bytes += QStringView(path).sliced(run).toUtf8();
    return bytes;
}

bool qt_names_exactly(const QString& path) { return QFile::encodeName(path) == path_bytes(path); }

QString shown_text(const QString& text) {
    if (!has_surrogate(text))
        return text;
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate())
            ++i;  // a pair is ordinary text
        else if (is_escape(shown.at(i).unicode()))
            shown[i] = QChar(kReplacement);
    }
    return shown;
}

bool longer_than_any_path(const QString& path) { return path.size() >= PATH_MAX; }

}  // namespace kitvane

