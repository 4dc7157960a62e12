#pragma once

#include "platform/clock.h"
#include "platform/registry.h"
#include "settings/program_files.h"
#include "records/record_writer.h"
#include "settings/settings.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/fake_starter.h"
#include "windows/main_window.h"
#include "support/fake_dialogs.h"
#include "support/waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kitvane::test {

// The info saves' way to the disk, which a test can hold up as a slow disk would. A save held
// goes through by itself after a while, noting that it had to: a window that waited for it fails
// its test instead of hanging it.
class SaveGate {
public:
    void hold() { set_held(true); }
    void let_through() { set_held(false); }
    // Waits until a save waits at the gate.
    bool wait_for_a_held_save() {
        std::unique_lock lock(shared_->mutex);
        return shared_->changed.wait_for(lock, std::chrono::seconds(10), [this] { return shared_->waiting > 0; });
    }
    int waiting() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->waiting;
    }
    bool went_through_by_itself() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->by_itself;
    }
    InfoSaver::Writer writer() const {
        return [shared = shared_](const QString& path, const std::vector<RecordValue>& record) {
            {
                std::unique_lock lock(shared->mutex);
                ++shared->waiting;
                shared->changed.notify_all();
                if (!shared->changed.wait_for(lock, std::chrono::seconds(20), [&] { return !shared->held; }))
                    shared->by_itself = true;
                --shared->waiting;
            }
            RecordWriter writer;
            if (Status opened = writer.open(path); !opened)
                return opened;
            if (Status written = writer.write(record); !written)
                return written;
            return writer.close();
        };
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        int waiting = 0;
        bool by_itself = false;
    };
    void set_held(bool held) {
        std::lock_guard lock(shared_->mutex);
        shared_->held = held;
        shared_->changed.notify_all();
    }
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// A main window on a fresh program folder, with scripted dialogs and a starter that starts
// nothing.
struct MainWindowWorld {
    // A home of the world's own: what its deletes and replaces send to the trash goes there,
    // never into the real user's trash.
    TempFolder home;
    ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder program;
    FixedClock clock{QDate(2024, 3, 9)};
    ProgramFiles files{ProgramFolder(program.path()), clock};
    Settings settings;
    FakeDialogs dialogs;
    FakeStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    SaveGate saves;  // open unless a test holds it
    Workspace workspace{settings, files, starter, fs, saves.writer()};
    std::unique_ptr<MainWindow> window;

    MainWindowWorld() { window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry); }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // Type 1 on folder "active" holding `active_files`, disabled path "off" holding
    // `disabled_files`, the info folder "info/" (typed into the field), applied to the window.
    void set_up_folders(const QStringList& active_files, const QStringList& disabled_files) {
        const QString active = program.make_folder(QStringLiteral("active"));
        const QString disabled = program.make_folder(QStringLiteral("off"));
        program.make_folder(QStringLiteral("info"));
        for (const QString& name : active_files)
            program.write(QStringLiteral("active/") + name, name.toUtf8());
        for (const QString& name : disabled_files)
            program.write(QStringLiteral("off/") + name, name.toUtf8());
        settings.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        settings.set(SettingsField::Type1Folder, active);
        settings.set(SettingsField::DisabledPath, disabled);
        window->info_folder_field()->setText(info_folder());
        window->apply_options();
    }
    QString info_folder() const { return program.file(QStringLiteral("info")) + QLatin1Char('/'); }
    // An info file once the read out is shown and every save made so far is on the disk.
    QByteArray info_file(const QString& addon) {
        if (!kitvane::test::read_shown(workspace.info_pane()))
            QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);
        workspace.info_pane().flush();
        return TempFolder::read_file(info_folder() + addon + ".ADF");
    }

    // Clicks the row of `name` in the file list `list_name` ("A" or "UA"), and waits until the
    // pane has read its info file, unless told not to.
    void click_addon(const char* list_name, const QString& name, bool wait_for_read = true) {
        auto* view = control<QAbstractItemView>(list_name);
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        view->scrollTo(found.constFirst());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.constFirst()).center());
        if (wait_for_read && !kitvane::test::read_shown(workspace.info_pane()))
            QTest::qFail("the info file\'s read did not come back", __FILE__, __LINE__);
    }
};

// Drags `data` over the list view and drops it there, as a file manager or the other list would;
// returns whether the list took the drop. The window handles a drop once it is over.
inline bool drop_on(QAbstractItemView* list, const QMimeData& data) {
    QWidget* target = list->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Presses "Close" of the modal window that opens next (the welcome window), from the event loop
// that window runs. Gives up after a few seconds, so a window that never comes cannot hang a test.
inline void close_next_modal_window() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        auto* close = modal ? modal->findChild<QPushButton*>(QStringLiteral("Command1")) : nullptr;
        if (close || ++tries > 250) {
            timer->stop();
            timer->deleteLater();
        }
        if (close)
            close->click();
    });
    timer->start();
}

}  // namespace kitvane::test
