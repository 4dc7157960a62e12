// Saves pictures of the main window and the options window, under the default palette and a dark
// one, to be looked at: window_screenshots [folder] (default "screenshots"). The main window shows
// a few add-ons, one highlighted with its info, the keyboard focus in the active list and the
// extra options row with an info folder that does not exist; a second picture has the focus on
// a picture button. The welcome and install windows, whose texts give path advice, come too.
// The About and What's New windows come, then the install window reading and listing an
// archive's files and the Preview window with a picture and without, and last a window of 2,000
// add-ons with ratings, ordered by rating and narrowed by the find field. A second argument names
// a desktop font size in points (DejaVu Sans at that size instead of the program's own font), to
// see the windows grown to fit it. Run with QT_QPA_PLATFORM=offscreen (or on a display, under
// any QT_SCALE_FACTOR) and QT_STYLE_OVERRIDE=Fusion, the style the program has where no desktop
// gives it one.
#include "support/archive_maker.h"
#include "support/dark_palette.h"
#include "windows/main_window_world.h"
#include "windows/install_window.h"
#include "windows/options_window.h"
#include "windows/preview_window.h"
#include "windows/welcome_window.h"
#include "windows/about_window.h"
#include "windows/whats_new_window.h"
#include "windows/widgets/program_font.h"
#include "records/record_writer.h"
#include "support/waits.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

namespace {

using kitvane::SettingsField;
using kitvane::test::MainWindowWorld;

bool save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

// A picture of a landscape, to be seen at a glance: a sky fading to the evening, a sun, hills
// and a tower with a window.
QImage landscape() {
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(40, 80, 190));
    sky.setColorAt(1, QColor(250, 170, 80));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 90));
    painter.drawEllipse(QPoint(370, 90), 45, 45);
    painter.setBrush(QColor(50, 130, 60));
    painter.drawEllipse(QRect(-120, 200, 460, 260));
    painter.setBrush(QColor(30, 100, 45));
    painter.drawEllipse(QRect(200, 230, 420, 220));
    painter.setBrush(QColor(120, 110, 100));
    painter.drawRect(120, 120, 50, 120);
    painter.drawPolygon(QPolygon({QPoint(110, 120), QPoint(145, 80), QPoint(180, 120)}));
    painter.setBrush(QColor(40, 30, 30));
    painter.drawRect(137, 150, 16, 24);
    return image;
}

bool shoot(const QString& folder, const QString& palette_name) {
    MainWindowWorld w;
    const QString maps = w.program.make_folder(QStringLiteral("maps"));
    const QString off = w.program.make_folder(QStringLiteral("off"));
    for (const char* name : {"castle.map", "dungeon.pak", "forest & lake.map", "tower.map"})
        w.program.write(QStringLiteral("maps/") + QString::fromLatin1(name), "m");
    for (const char* name : {"old arena.map", "README"})
        w.program.write(QStringLiteral("off/") + QString::fromLatin1(name), "d");
    w.settings.set_from({QStringLiteral("/usr/games/raider"), off, QStringLiteral("Raider"), QStringLiteral("Maps"), maps,
                         QStringLiteral("Models"), QString(), QStringLiteral("Sounds"), QString(), QStringLiteral("Skins"),
                         QString()});
    w.window->info_folder_field()->setText(w.program.make_folder(QStringLiteral("info")) + QLatin1Char('/'));
    w.window->apply_options();
    w.window->show();
    w.window->activateWindow();
    QApplication::processEvents();

    kitvane::select_name(w.workspace.selection(kitvane::Side::Active), QStringLiteral("forest & lake.map"));
    w.workspace.pick(kitvane::Side::Active);
    // The pane takes the notes once their info file (none yet) has been read.
    if (!kitvane::test::read_shown(w.workspace.info_pane()))
        QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);
    w.window->info_pane().set_notes(QStringLiteral("Two bridges, a good lake.\r\nBest with 4 players."));
    w.window->info_pane().set_rating(87);
    w.control("A")->setFocus(Qt::TabFocusReason);
    bool saved = save(w.window.get(), folder + QStringLiteral("/main-%1.png").arg(palette_name));

    // A copy across disks under way: the progress over the status line, 40% done.
    kitvane::JobRunner& jobs = w.workspace.jobs();
    jobs.start(QStringLiteral("big"), QStringLiteral("forest & lake.map"), qint64(1) << 30,
               [](kitvane::JobControl& control) {
                   control.set_done((qint64(1) << 30) * 2 / 5);
                   while (!control.cancelled())
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
               },
               {});
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 600)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    saved = save(w.window.get(), folder + QStringLiteral("/main-copying-%1.png").arg(palette_name)) && saved;
    jobs.cancel();
    if (!kitvane::test::jobs_done(jobs))
        return false;

    w.window->show_extra_options();
    w.window->info_folder_field()->setText(QDir::homePath() + QStringLiteral("/no such folder/"));
    w.control("ActivateAddon")->setFocus(Qt::TabFocusReason);
    saved = save(w.window.get(), folder + QStringLiteral("/main-focus-%1.png").arg(palette_name)) && saved;

    w.window->open_options();
    kitvane::OptionsWindow* options = w.window->options_window();
    options->box(SettingsField::Type1Name)->setFocus(Qt::TabFocusReason);
    saved = save(options, folder + QStringLiteral("/options-%1.png").arg(palette_name)) && saved;
    options->hide();

    // The two windows whose texts give path advice.
    kitvane::WelcomeWindow welcome(w.workspace);
    welcome.show();
    saved = save(&welcome, folder + QStringLiteral("/welcome-%1.png").arg(palette_name)) && saved;
    kitvane::InstallWindow install(maps, w.dialogs, w.workspace);
    install.show();
    saved = save(&install, folder + QStringLiteral("/install-%1.png").arg(palette_name)) && saved;
    kitvane::AboutWindow about(w.registry, w.starter, w.dialogs);
    about.show();
    saved = save(&about, folder + QStringLiteral("/about-%1.png").arg(palette_name)) && saved;
    kitvane::WhatsNewWindow whats_new;
    whats_new.show();
    saved = save(&whats_new, folder + QStringLiteral("/whats-new-%1.png").arg(palette_name)) && saved;

    // An archive's files to choose from: the add-on checked, the readme not, and an entry whose
    // name leads out of the folder without a box.
    const QString archive = w.program.make_folder(QStringLiteral("downloads")) + QStringLiteral("/castle pack.zip");
    if (!kitvane::test::make_archive(archive, kitvane::test::MadeFormat::Zip,
                                     {{"castle.map", "map"}, {"readme.txt", "Castle, by K."}, {"../escape.pak", "out"}}))
        return false;
    // First while its files are being read, the read held up as on a slow disk.
    kitvane::InstallWindow archive_install(maps, w.dialogs, w.workspace);
    std::promise<void> release;
    archive_install.set_lister([released = release.get_future().share()](const QString& path) {
        (void)released.wait_for(std::chrono::seconds(10));
        return kitvane::list_archive(path);
    });
    archive_install.give_files({archive});
    archive_install.show();
    saved = save(&archive_install, folder + QStringLiteral("/install-reading-%1.png").arg(palette_name)) && saved;
    release.set_value();
    if (!kitvane::test::wait_until([&] { return archive_install.reading_archives().isEmpty(); }))
        return false;
    saved = save(&archive_install, folder + QStringLiteral("/install-archive-%1.png").arg(palette_name)) && saved;
    archive_install.hide();

    // The Preview window on castle.map, which has a picture beside it, then on tower.map, which has none.
    if (!landscape().save(maps + QStringLiteral("/castle.png")))
        return false;
    w.window->findChild<QAction*>(QStringLiteral("PREVIEWITEM"))->trigger();
    auto* preview = w.window->findChild<kitvane::PreviewWindow*>(QStringLiteral("PREVIEW"));
    for (const auto& [name, picture] : {std::pair{"castle.map", "preview"}, std::pair{"tower.map", "preview-none"}}) {
        kitvane::select_name(w.workspace.selection(kitvane::Side::Active), QString::fromLatin1(name));
        w.workspace.pick(kitvane::Side::Active);
        if (!kitvane::test::wait_until([&] { return !preview->loading(); }))
            return false;
        saved = save(preview, folder + QStringLiteral("/%1-%2.png").arg(QLatin1String(picture), palette_name)) && saved;
    }
    return saved;
}

// 2,000 disabled and 500 active add-ons, most of them rated with a line of notes, ordered by
// rating and narrowed to the names or notes holding "castle".
bool shoot_many(const QString& folder, const QString& palette_name) {
    MainWindowWorld w;
    const char* const kinds[] = {"Castle", "Dungeon", "Forest", "Harbour", "Tower"};
    QStringList disabled;
    QStringList active;
    for (int i = 0; i < 2500; ++i) {
        const QString name = QStringLiteral("%1 of the %2 %3.pak").arg(QString::fromLatin1(kinds[i % 5])).arg(QLatin1String(i % 7 ? "north" : "old")).arg(i, 4, 10, QLatin1Char('0'));
        (i < 2000 ? disabled : active).push_back(name);
    }
    w.set_up_folders(active, disabled);
    for (int i = 0; i < 2500; ++i) {
        if (i % 9 == 0)
            continue;  // some add-ons have no info file yet
        const QString name = (i < 2000 ? disabled.at(i) : active.at(i - 2000));
        const QString notes = i % 4 ? QStringLiteral("Played with the clan, round %1.\r\nGood music.").arg(i)
                                    : QStringLiteral("A castle siege on a river; long but fair.");
        (void)kitvane::write_records(w.info_folder() + name + QStringLiteral(".ADF"),
                                     {{kitvane::RecordValue::whole_number(qint16(1 + (i * 37) % 100)), kitvane::RecordValue::text(notes)}},
                                     kitvane::Durable::Later);
    }
    w.window->show();
    w.window->activateWindow();
    w.workspace.read_again();
    if (!kitvane::test::index_read(w.workspace.notes_index()))
        return false;
    QApplication::processEvents();
    w.window->findChild<QAction*>(QStringLiteral("SORTRATING"))->trigger();
    w.window->open_find();
    QTest::keyClicks(w.window->find_field(), QStringLiteral("castle"));
    QApplication::processEvents();
    w.click_addon("UA", w.workspace.list(kitvane::Side::Disabled).names().value(1));
    return save(w.window.get(), folder + QStringLiteral("/main-many-%1.png").arg(palette_name));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program's own font, or a desktop font of the size asked for.
    kitvane::use_program_font();
    if (argc > 2) {
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSize(QString::fromLocal8Bit(argv[2]).toInt());
        QApplication::setFont(desktop);
    }

    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    bool saved = shoot(folder, QStringLiteral("default"));
    saved = shoot_many(folder, QStringLiteral("default")) && saved;
    {
        kitvane::test::ScopedAppPalette dark(kitvane::test::dark_palette());
        saved = shoot(folder, QStringLiteral("dark")) && saved;
        saved = shoot_many(folder, QStringLiteral("dark")) && saved;
    }
    return saved ? 0 : 1;
}
