// The pictures compiled into the program: each loads at its size and shows a drawing, and each
// picture a window shows at its natural size has a twin at twice the size.

#include "windows/widgets/app_icon.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace kitvane {

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void loads_at_its_size_and_is_not_blank_data();
    void loads_at_its_size_and_is_not_blank();
    void the_program_icon_has_both_sizes();
};

void PicturesTest::loads_at_its_size_and_is_not_blank_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("see_through_corners");  // drawn on a transparent background

    QTest::newRow("icon") << ":/kitvane/icon.png" << QSize(32, 32) << true;
    QTest::newRow("icon-256") << ":/kitvane/icon-256.png" << QSize(256, 256) << true;
    // The pictures the windows show at their natural size, each with its twin at twice the size
    // for denser screens.
    struct Shown {
        const char* name;
        QSize size;
        bool see_through_corners;
    };
    for (const Shown& picture : {Shown{"marble", {256, 128}, false}, Shown{"sandstone", {200, 142}, false},
                                 Shown{"tiles", {256, 256}, false}, Shown{"emblem", {32, 32}, true},
                                 Shown{"logo", {161, 61}, false}, Shown{"picicon", {36, 33}, false},
                                 Shown{"ftime_shot", {724, 534}, false}}) {
        const QString name = QString::fromLatin1(picture.name);
        QTest::newRow(picture.name) << QStringLiteral(":/kitvane/%1.png").arg(name) << picture.size
                                    << picture.see_through_corners;
        QTest::newRow(qPrintable(name + QStringLiteral("@2x"))) << QStringLiteral(":/kitvane/%1@2x.png").arg(name)
                                                                << picture.size * 2 << picture.see_through_corners;
    }
}

void PicturesTest::loads_at_its_size_and_is_not_blank() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, see_through_corners);

    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);

    // A drawing, not a plain fill: several colours, and most of it or the middle opaque.
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (qAlpha(pixel) == 255)
                ++opaque;
        }
    }
    QVERIFY2(colours.size() >= 4, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
    QVERIFY(qAlpha(image.pixel(size.width() / 2, size.height() / 2)) == 255);

    const QList<QRgb> corners = {image.pixel(0, 0), image.pixel(size.width() - 1, 0),
                                 image.pixel(0, size.height() - 1),
                                 image.pixel(size.width() - 1, size.height() - 1)};
    if (see_through_corners) {
        for (QRgb corner : corners)
            QCOMPARE(qAlpha(corner), 0);
        QVERIFY(opaque > image.width() * image.height() / 4);
    } else {
        QCOMPARE(opaque, image.width() * image.height());
    }
}

void PicturesTest::the_program_icon_has_both_sizes() {
    const QIcon icon = kitvane_icon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(256, 256)));
    // The small size comes from the small drawing, not a scaled-down large one.
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/kitvane/icon.png")).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace kitvane

QTEST_MAIN(kitvane::PicturesTest)
#include "pictures_test.moc"
