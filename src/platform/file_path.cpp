/*
 * Builds and splits paths as path text, looking only for the separator and never checking the
 * disk. Bytes come in percent-decoded from a URL and leave percent-encoded into one, without
 * passing through a UTF-8 decoder. Every operation returns a new value and leaves its own path
 * unchanged.
 */
#include "platform/file_path.h"

#include <QDir>
#include <QFile>

namespace kitvane {

namespace {

constexpr QChar kSeparator = QLatin1Char('/');

}  // namespace

FilePath FilePath::from_url(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // The path as the URL carries it, percent-encoded: decoded to bytes, not to UTF-8 text.
    return from_bytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl FilePath::url() const {
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // The slash stays unencoded so that the parts of the path remain apart; the byte E9 becomes
    // "%E9", which strict mode takes as already encoded.
    url.setPath(QString::fromLatin1(bytes().toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

FilePath FilePath::joined(const QString& name) const {
    if (!text_.isEmpty() && text_.back() == kSeparator)
        return FilePath(text_ + name);
    return FilePath(text_ + kSeparator + name);
}

FilePath FilePath::without_trailing_separator() const {
    QString text = text_;
    // Stopping at one character keeps the root: "/games//" becomes "/games", and "//" becomes "/".
    while (text.size() > 1 && text.back() == kSeparator)
        text.chop(1);
    return FilePath(std::move(text));
}

QString FilePath::file_name() const {
    const qsizetype slash = text_.lastIndexOf(kSeparator);
    return slash < 0 ? text_ : text_.sliced(slash + 1);
}

FilePath FilePath::folder() const {
    // The working folder's path comes from the system as bytes too.
    const QString absolute = QDir::isAbsolutePath(text_)
                                 ? text_
                                 : FilePath::from_bytes(QFile::encodeName(QDir::currentPath())).joined(text_).text();
    const qsizetype slash = absolute.lastIndexOf(kSeparator);
    // For "/a" the slash is at 0, and cutting there would leave an empty path instead of the root.
    return FilePath(slash <= 0 ? QStringLiteral("/") : absolute.left(slash));
}

FilePath FilePath::parent() const {
    const qsizetype slash = text_.lastIndexOf(kSeparator);
    if (slash < 0 || text_ == QLatin1String("/"))
        return {};
    return FilePath(slash == 0 ? QStringLiteral("/") : text_.left(slash));
}

}  // namespace kitvane
