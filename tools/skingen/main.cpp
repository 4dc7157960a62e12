// skingen: draws every picture of Kitvane into a folder (the repository's resources/).
// Usage: skingen <folder>. The drawings use fixed seeds, so every run writes the same pixels.

#include "badges.h"
#include "glove.h"
#include "stones.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The logo's lettering comes from a font file rather than whatever the system would choose.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

bool save(const QDir& folder, const QString& name, const QImage& image, QTextStream& out) {
    const QString path = folder.filePath(name);
    // A picture without transparency is written without an alpha channel: the program reads it
    // straight into the screen's own format at start.
    bool opaque = true;
    for (int y = 0; opaque && y < image.height(); ++y)
        for (int x = 0; opaque && x < image.width(); ++x)
            opaque = qAlpha(image.pixel(x, y)) == 255;
    const QImage written = opaque ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!written.save(path, "PNG")) {
        out << "Cannot write " << path << Qt::endl;
        return false;
    }
    out << "Wrote " << path << " (" << image.width() << " x " << image.height() << ")" << Qt::endl;
    return true;
}

bool save_text(const QDir& folder, const QString& name, const QByteArray& text, QTextStream& out) {
    const QString path = folder.filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        out << "Cannot write " << path << Qt::endl;
        return false;
    }
    out << "Wrote " << path << " (" << text.size() << " bytes)" << Qt::endl;
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Text needs a QGuiApplication, which needs no display on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        out << "Usage: skingen <folder>" << Qt::endl;
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        out << "Folder not found: " << args.at(1) << Qt::endl;
        return 1;
    }
    const int font = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontFile));
    if (font < 0) {
        out << "Font not found: " << kFontFile << " (Debian package fonts-dejavu-core)" << Qt::endl;
        return 1;
    }
    const QString family = QFontDatabase::applicationFontFamilies(font).value(0);

    using namespace kitvane::skingen;
    bool ok = true;
    ok &= save(folder, "icon.png", glove_icon_32(), out);
    ok &= save(folder, "icon-256.png", glove_icon_256(), out);
    ok &= save_text(folder, "icon.svg", glove_icon_svg(), out);
    // The pictures the windows show at their natural size, once as they are (name.png) and once
    // at twice the size (name@2x.png) for screens of 1.5 or more times the density.
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        auto name = [&](const char* base) { return QString::fromLatin1(base) + suffix + QStringLiteral(".png"); };
        const QImage stone = sandstone(scale);
        // The small icon's pixels are its own drawing; twice as dense, the hand is drawn smoothly.
        const QImage icon = scale == 1 ? glove_icon_32() : glove_icon_drawn(32 * scale);
        ok &= save(folder, name("marble"), marble(scale), out);
        ok &= save(folder, name("sandstone"), stone, out);
        ok &= save(folder, name("tiles"), tiles(scale), out);
        ok &= save(folder, name("emblem"), emblem(scale), out);
        ok &= save(folder, name("logo"), logo(family, scale), out);
        ok &= save(folder, name("picicon"), picicon(stone, icon, scale), out);
    }
    return ok ? 0 : 1;
}
