// The program's own pictures: those the main window shows at start come from the pixels laid
// down at build time, the others from their PNGs; either way the picture is the PNG's, pixel for
// pixel, at the screen's density, and it is decoded once.
#include "windows/widgets/built_in_picture.h"
#include "windows/widgets/picture_pixels.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QtTest>

namespace {

// Compares the pixmaps the program hands out with images made here by another route: png() decodes
// the file itself, and stretched_picture() stretches the plain picture afresh. Each data table
// says for its row whether pixels were laid down, and the first also whether the @2x file should
// be read; the test picks the expected image and density from those flags. The _data functions
// fill the tables, and Qt Test then runs the test of the same name once per row.
QImage png(const QString& path) {
    QImageReader reader(path, "png");
    // With detection off only the PNG decoder is tried, so a file in some other format gives a
    // null image, which the test's null check catches.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString twin(const QString& path) {
    QString name = path;
    return name.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

}  // namespace

class BuiltInPictureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void is_the_png_pixel_for_pixel_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("laid_down");
        QTest::addColumn<bool>("twin_read");
        QTest::newRow("marble") << QStringLiteral(":/kitvane/marble.png") << 1.0 << true << false;
        QTest::newRow("sandstone") << QStringLiteral(":/kitvane/sandstone.png") << 1.0 << true << false;
        QTest::newRow("tiles") << QStringLiteral(":/kitvane/tiles.png") << 1.0 << true << false;
        QTest::newRow("icon, with alpha") << QStringLiteral(":/kitvane/icon.png") << 1.0 << true << false;
        QTest::newRow("icon 256, with alpha") << QStringLiteral(":/kitvane/icon-256.png") << 1.0 << true << false;
        QTest::newRow("logo: its PNG") << QStringLiteral(":/kitvane/logo.png") << 1.0 << false << false;
        QTest::newRow("emblem, with alpha: its PNG") << QStringLiteral(":/kitvane/emblem.png") << 1.0 << false << false;
        QTest::newRow("marble at 150 %: the twin") << QStringLiteral(":/kitvane/marble.png") << 1.5 << true << true;
        QTest::newRow("tiles at 200 %: the twin") << QStringLiteral(":/kitvane/tiles.png") << 2.0 << true << true;
        // With the 150 % row this brackets the switch to the twin: 1.25 still takes the plain
        // file, 1.5 already takes the doubled one.
        QTest::newRow("marble at 125 %: the plain one") << QStringLiteral(":/kitvane/marble.png") << 1.25 << true << false;
    }
    void is_the_png_pixel_for_pixel() {
        QFETCH(QString, path);
        QFETCH(qreal, ratio);
        QFETCH(bool, laid_down);
        QFETCH(bool, twin_read);
        // Asked separately, because a picture decoded from its PNG would pass the pixel comparison
        // below just as well.
        QCOMPARE(QResource(kitvane::laid_down_pixels_path(path)).isValid(), laid_down);
        const QPixmap picture = kitvane::built_in_picture(path, ratio);
        QVERIFY(!picture.isNull());
        // The density is that of the file read and not the ratio asked for: a request for 1.5
        // gives 2.0, and one for 1.25 gives 1.0.
        QCOMPARE(picture.devicePixelRatio(), twin_read ? 2.0 : 1.0);
        const QImage expected = png(twin_read ? twin(path) : path);
        QVERIFY(!expected.isNull());
        const QImage shown = picture.toImage();
        QCOMPARE(shown.size(), expected.size());
        // QImage's comparison fails on differing formats even where the colours agree, so both
        // sides are brought to one format first.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        // Asked again, the same pixels: decoded once.
        QCOMPARE(kitvane::built_in_picture(path, ratio).cacheKey(), picture.cacheKey());
    }

    // The stone panels stretched at build time are the plain picture stretched as the window
    // stretches it; a size not laid down is not there.
    void a_stretched_picture_is_the_one_the_window_would_stretch_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("laid_down");
        QTest::newRow("tiles, behind the info pane") << QStringLiteral(":/kitvane/tiles.png") << QSize(232, 256) << true;
        QTest::newRow("tiles, below it") << QStringLiteral(":/kitvane/tiles.png") << QSize(232, 264) << true;
        QTest::newRow("tiles, along the top") << QStringLiteral(":/kitvane/tiles.png") << QSize(256, 40) << true;
        QTest::newRow("sandstone, across the bottom") << QStringLiteral(":/kitvane/sandstone.png") << QSize(272, 142) << true;
        QTest::newRow("tiles at twice the size: not laid down") << QStringLiteral(":/kitvane/tiles.png") << QSize(464, 512) << false;
        QTest::newRow("marble: never stretched") << QStringLiteral(":/kitvane/marble.png") << QSize(256, 128) << false;
        QTest::newRow("no size") << QStringLiteral(":/kitvane/tiles.png") << QSize() << false;
    }
    void a_stretched_picture_is_the_one_the_window_would_stretch() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, laid_down);
        const QPixmap stretched = kitvane::laid_down_stretched_picture(path, size);
        QCOMPARE(!stretched.isNull(), laid_down);
        if (!laid_down)
            return;
        QCOMPARE(stretched.devicePixelRatio(), 1.0);
        // Ratio 1.0 yields the plain file and not its twin, which would be a different source to
        // stretch from.
        const QImage plain = kitvane::built_in_picture(path, 1.0).toImage();
        QCOMPARE(stretched.toImage(), kitvane::stretched_picture(plain, size));
    }

    // A name that is no picture of the program: an empty pixmap, every time.
    void a_missing_picture_is_empty() {
        QVERIFY(kitvane::built_in_picture(QStringLiteral(":/kitvane/none.png"), 1.0).isNull());
        QVERIFY(kitvane::built_in_picture(QStringLiteral(":/kitvane/none.png"), 1.0).isNull());
        // marble.png exists under :/kitvane, so this fails if a picture is looked up by its file
        // name alone.
        QVERIFY(kitvane::built_in_picture(QStringLiteral(":/elsewhere/marble.png"), 1.0).isNull());
    }
};

QTEST_MAIN(BuiltInPictureTest)
#include "built_in_picture_test.moc"
