// The Preview window follows the add-on the pane shows: the picture beside it, scaled into the
// window, or "No preview"; a later pick supersedes; its place is kept in its own file.
#include "support/archive_maker.h"
#include "support/fake_starter.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "windows/preview_window.h"
#include "support/waits.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QtTest>

namespace kitvane {

class PreviewWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void follows_the_addon_shown() {
        test::WorkspaceWorld world;
        world.save_last_start();
        QVERIFY(!world.workspace.start_up().first_run);
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(world.active_folder + "/map1.png"));
        test::TempFolder::write_file(world.active_folder + "/map1.pak", "map");
        test::TempFolder::write_file(world.active_folder + "/map2.pak", "map");
        // A zip-format add-on with its level shot inside: read from the add-on, not beside it.
        QImage shot(90, 120, QImage::Format_RGB32);
        shot.fill(Qt::blue);
        QByteArray jpg;
        QBuffer jpg_buffer(&jpg);
        QVERIFY(jpg_buffer.open(QIODevice::WriteOnly) && shot.save(&jpg_buffer, "JPG"));
        QVERIFY(kitvane::test::make_archive(world.active_folder + "/map3.pk3", test::MadeFormat::Zip,
                                   {{"maps/map3.bsp", "bsp"}, {"levelshots/map3.jpg", jpg}}));
        world.workspace.show_type(1);
        const QString place = world.dir.file("kitvane-windows.ini");
        {
            PreviewWindow window(world.workspace, place, nullptr);
            window.resize(200, 200);
            window.show();
            for (const auto& [name, shown] : std::vector<std::pair<QString, QString>>{
                     {"map1.pak", "200x100"}, {"map2.pak", "No preview"}, {"map3.pk3", "90x120"},
                     {"map1.pak", "200x100"}}) {
                QVERIFY(select_name(world.workspace.selection(Side::Active), name));
                world.workspace.pick(Side::Active);
                QVERIFY(kitvane::test::wait_until([&] { return !window.loading(); }));
                QCOMPARE(window.shown(), shown);
            }
            // Two picks in a row: only the later one is shown.
            QVERIFY(select_name(world.workspace.selection(Side::Active), "map2.pak"));
            world.workspace.pick(Side::Active);
            QVERIFY(select_name(world.workspace.selection(Side::Active), "map1.pak"));
            world.workspace.pick(Side::Active);
            QVERIFY(kitvane::test::wait_until([&] { return !window.loading(); }));
            QCOMPARE(window.shown(), QString("200x100"));
            window.setGeometry(40, 50, 240, 180);
            window.hide();
        }
        QSettings kept(place, QSettings::IniFormat);
        QCOMPARE(kept.value("Preview/geometry").toRect().size(), QSize(240, 180));
        PreviewWindow again(world.workspace, place, nullptr);
        again.show();
        QCOMPARE(again.size(), QSize(240, 180));
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::PreviewWindowTest)
#include "preview_window_test.moc"
