#pragma once

#include "addons/addon_list.h"
#include "addons/latest_job.h"
#include "platform/file_system.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace kitvane {

// Keeps the two add-on lists in step with their folders while other programs change them:
// a file created, removed or renamed there shows in the list without a click.
//
// Changes come in bursts (a download written in many steps, an unpack of a thousand files), so
// refreshes are paced per list. The first change after a quiet spell refreshes the list on the
// next pass of the event loop; while changes keep coming the list is refreshed at most once per
// cool-down, and once more after the last change. The cool-down is the longer of interval()
// and four times what the list's last refresh took, so a large folder that keeps changing
// costs at most a fifth of the time. A burst lasting T therefore costs at most
// 2 + T / interval() refreshes of each list; a quiet folder costs none, and nothing polls.
//
// A shown folder that is removed or renamed, or can no longer be read, is read again: its list
// shows nothing and says why (AddonList::folder_error). The folder above is watched too, so the
// folder is listed again as soon as it comes back.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{100};

    FolderWatcher(AddonList& active, AddonList& disabled, QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches the folders the lists show now. Called whenever a list may show another folder;
    // a list that changes its names calls it too.
    void follow();

    // Reads both folders again now, away from the window's thread, whatever their cool-down: the
    // user asked (F5). A folder being read is read again when that read is back.
    void read_now();

    std::chrono::milliseconds interval() const { return interval_; }
    void set_interval(std::chrono::milliseconds interval) { interval_ = interval; }

    // The folders watched: the shown folders that exist and the folders holding them.
    QStringList watched() const { return watcher_.directories(); }
    // The folders that should be watched and are not: the system refused them (its limit of
    // watched folders reached, or no permission to read one).
    const QStringList& unwatched() const { return unwatched_; }

Q_SIGNALS:
    // The watcher refreshed `list` after a change on disk.
    void refreshed(kitvane::AddonList* list);
    // unwatched() changed.
    void unwatched_changed(const QStringList& folders);

private:
    // A folder read on the list's reading thread.
    struct Listing {
        QString folder;
        quint64 revision = 0;  // the list's, when the read was asked
        QByteArray names;      // read_file_names()
        int error = 0;
        std::chrono::milliseconds took{0};
        std::optional<AddonList::FileKeys> keys;  // the files' sizes and dates, where they were asked for
    };
    struct Watch {
        AddonList* list = nullptr;
        QString folder;    // the folder `state` belongs to
        FileState state;   // that folder when last looked at; exists is false while it is missing
        QTimer timer;      // the next refresh, or the cool-down after the last one
        bool pending = false;
        bool reading = false;  // its folder is being read on another thread
        bool keys = false;     // the next read brings the files' sizes and dates, where the list's order needs them
        std::chrono::milliseconds cost{0};  // what the last refresh took
        // Reads the changed folder away from the window's thread, one read at a time, and hands
        // it back through `listings`; a read still running when the watcher goes is left to
        // end on its own.
        LatestJob reader;
        std::shared_ptr<AnswerBox<Listing>> listings;
    };

    void folder_changed(const QString& path);
    void schedule(Watch& watch);
    void timed_out(Watch& watch);
    void read_done(Watch& watch);

    QFileSystemWatcher watcher_;
    std::array<Watch, 2> watches_;
    std::chrono::milliseconds interval_ = kDefaultInterval;
    QStringList unwatched_;
};

}  // namespace kitvane
