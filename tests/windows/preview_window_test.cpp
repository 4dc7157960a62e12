// The Preview window follows the add-on the pane shows: the picture beside it, scaled into the
// window, or "No preview"; a later pick supersedes; its place is kept in its own file, its
// position only where the program places windows (not under a Wayland compositor).
#include "support/archive_maker.h"
#include "support/fake_starter.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "windows/preview_window.h"
#include "support/waits.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QWindow>
#include <QtTest>

namespace kitvane {

// Each test builds its own world and windows, so there is no shared fixture. Windows live in inner
// blocks and are gone before the file that keeps their place is read.
class PreviewWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void follows_the_addon_shown() {
        test::WorkspaceWorld world;
        // Has to come before `start_up`, which then finds an earlier start and does not report a
        // first run.
        world.save_last_start();
        QVERIFY(!world.workspace.start_up().first_run);
        // Twice as wide as high: in a window of 200x200 it must be halved to 200x100, which shows
        // that the scaling keeps the proportions.
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(world.active_folder + "/map1.png"));
        // The add-ons are plain text. Only the picture with the same base name counts for map1,
        // and map2 has none.
        test::TempFolder::write_file(world.active_folder + "/map1.pak", "map");
        test::TempFolder::write_file(world.active_folder + "/map2.pak", "map");
        // A zip-format add-on with its level shot inside: read from the add-on, not beside it.
        QImage shot(90, 120, QImage::Format_RGB32);
        shot.fill(Qt::blue);
        QByteArray jpg;
        QBuffer jpg_buffer(&jpg);
        // Encodes the picture in memory, as the archive maker takes the bytes of each entry and
        // not a file.
        QVERIFY(jpg_buffer.open(QIODevice::WriteOnly) && shot.save(&jpg_buffer, "JPG"));
        QVERIFY(kitvane::test::make_archive(world.active_folder + "/map3.pk3", test::MadeFormat::Zip,
                                   {{"maps/map3.bsp", "bsp"}, {"levelshots/map3.jpg", jpg}}));
        world.workspace.show_type(1);
        const QString place = world.dir.file("kitvane-windows.ini");
        {
            PreviewWindow window(world.workspace, place, nullptr);
            window.resize(200, 200);
            window.show();
            // map1 comes up again at the end, after "No preview" and after a picture from an
            // archive, so nothing of those may linger.
            for (const auto& [name, shown] : std::vector<std::pair<QString, QString>>{
                     {"map1.pak", "200x100"}, {"map2.pak", "No preview"}, {"map3.pk3", "90x120"},
                     {"map1.pak", "200x100"}}) {
                QVERIFY(select_name(world.workspace.selection(Side::Active), name));
                world.workspace.pick(Side::Active);
                // The picture is loaded in the background, so `shown` says nothing reliable until
                // `loading` is false.
                QVERIFY(kitvane::test::wait_until([&] { return !window.loading(); }));
                QCOMPARE(window.shown(), shown);
            }
            // Two picks in a row: only the later one is shown.
            QVERIFY(select_name(world.workspace.selection(Side::Active), "map2.pak"));
            // No wait follows this pick, so the next one arrives while it may still be loading. A
            // late result for map2 must not replace map1's picture.
            world.workspace.pick(Side::Active);
            QVERIFY(select_name(world.workspace.selection(Side::Active), "map1.pak"));
            world.workspace.pick(Side::Active);
            QVERIFY(kitvane::test::wait_until([&] { return !window.loading(); }));
            QCOMPARE(window.shown(), QString("200x100"));
            // Unlike the 200x200 used so far, so the values read back can only come from this
            // change.
            window.setGeometry(40, 50, 240, 180);
            window.hide();
        }
        // Opened after the window is gone, so it reads what was really written to the file.
        QSettings kept(place, QSettings::IniFormat);
        QCOMPARE(kept.value("Preview/geometry").toRect().size(), QSize(240, 180));
        // A second window on the same file stands for the next session and must open at the kept
        // size without being told.
        PreviewWindow again(world.workspace, place, nullptr);
        again.show();
        QCOMPARE(again.size(), QSize(240, 180));
    }

    void keeps_a_position_only_where_the_program_places_windows_data() {
        // The placement travels as an int and is cast back in the test, so the enum needs no
        // registration as a Qt metatype.
        QTest::addColumn<int>("placement");
        QTest::addColumn<QRect>("earlier");        // kept from an earlier session, or none
        QTest::addColumn<bool>("tool_window");
        QTest::addColumn<QSize>("first_size");
        QTest::addColumn<QRect>("geometry_kept");  // after a resize to 260x170
        const QRect earlier(300, 200, 250, 150);     // from a session where the program placed it
        const int program = int(WindowPlacement::ByProgram);
        const int compositor = int(WindowPlacement::ByCompositor);
        // With the program placing the window, the corner at 300,200 stays and the new size goes
        // with it, giving 300,200,260,170.
        QTest::newRow("by the program") << program << earlier << false << earlier.size() << QRect(300, 200, 260, 170);
        // Under a compositor the position is not known, so the earlier rectangle stays untouched,
        // its old size of 250x150 included. The new size is kept under a key of its own.
        QTest::newRow("by the compositor") << compositor << earlier << true << earlier.size() << earlier;
        // Nothing was kept before, so the window opens at 320x240, and no geometry may be written:
        // a missing key reads back as an empty QRect.
        QTest::newRow("by the compositor, first time") << compositor << QRect() << true << QSize(320, 240) << QRect();
    }

    void keeps_a_position_only_where_the_program_places_windows() {
        QFETCH(int, placement);
        QFETCH(QRect, earlier);
        QFETCH(bool, tool_window);
        QFETCH(QSize, first_size);
        QFETCH(QRect, geometry_kept);
        test::WorkspaceWorld world;
        world.save_last_start();
        QVERIFY(!world.workspace.start_up().first_run);
        const QString place = world.dir.file("kitvane-windows.ini");
        // The temporary QSettings writes its value to disk when it is destroyed at the end of the
        // statement, before the window reads the file.
        if (earlier.isValid())
            QSettings(place, QSettings::IniFormat).setValue("Preview/geometry", earlier);
        QWidget main;
        main.setGeometry(10, 10, 200, 150);
        // Must be shown first: a widget has no window handle until then, and the comparison with
        // the transient parent needs one.
        main.show();
        {
            PreviewWindow window(world.workspace, place, &main, WindowPlacement(placement));
            window.show();
            QCOMPARE(window.size(), first_size);
            QCOMPARE(window.windowType() == Qt::Tool, tool_window);
            QVERIFY(window.windowHandle());
            // The preview belongs to the main window under either placement, although it is a tool
            // window only under a compositor.
            QCOMPARE(window.windowHandle()->transientParent(), main.windowHandle());
            window.resize(260, 170);
            window.hide();
        }
        QSettings kept(place, QSettings::IniFormat);
        QCOMPARE(kept.value("Preview/geometry").toRect(), geometry_kept);
        // The size is kept on its own under both placements, next to the geometry.
        QCOMPARE(kept.value("Preview/size").toSize(), QSize(260, 170));
        PreviewWindow again(world.workspace, place, &main, WindowPlacement(placement));
        again.show();
        // In the compositor row with an earlier rectangle the geometry still says 250x150, so a
        // size of 260x170 shows that the separate size is the one used.
        QCOMPARE(again.size(), QSize(260, 170));
    }
};

}  // namespace kitvane

// The tests show real widgets, so they need the QApplication this macro sets up, and a platform
// plugin that can open windows.
QTEST_MAIN(kitvane::PreviewWindowTest)
#include "preview_window_test.moc"
