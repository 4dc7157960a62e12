#include "addons/folder_watcher.h"
#include "platform/file_path.h"

#include "platform/folder_listing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace kitvane {

namespace {

using std::chrono::milliseconds;

// The folder as one absolute text, the way the watcher names it back.
QString absolute_folder(const QString& folder) {
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The nearest folder above `folder` that exists.
QString existing_ancestor(const QString& folder) {
    QString ancestor = FilePath(folder).parent().text();
    while (!ancestor.isEmpty() && !QFileInfo(ancestor).isDir())
        ancestor = FilePath(ancestor).parent().text();
    return ancestor;
}

bool is_folder(const FileState& state) { return state.exists && state.is_dir; }

}  // namespace

FolderWatcher::FolderWatcher(AddonList& active, AddonList& disabled, QObject* parent) : QObject(parent) {
    watches_[0].list = &active;
    watches_[1].list = &disabled;
    for (Watch& watch : watches_) {
        watch.listings = std::make_shared<AnswerBox<Listing>>(this, [this, &watch] { read_done(watch); });
        watch.timer.setSingleShot(true);
        connect(&watch.timer, &QTimer::timeout, this, [this, &watch] { timed_out(watch); });
        connect(watch.list, &QAbstractItemModel::modelReset, this, &FolderWatcher::follow);
        connect(watch.list, &AddonList::keys_wanted, this, [this, &watch] {
            watch.keys = true;
            schedule(watch);
        });
    }
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::folder_changed);
}

FolderWatcher::~FolderWatcher() {
    for (Watch& watch : watches_)
        watch.listings->close();
}

void FolderWatcher::follow() {
    QStringList wanted;
    QStringList replaced;
    std::array<bool, 2> came_back{};
    std::array<bool, 2> went{};
    for (std::size_t i = 0; i < watches_.size(); ++i) {
        Watch& watch = watches_[i];
        const QString folder = absolute_folder(watch.list->folder());
        const FileState now = folder.isEmpty() ? FileState{} : state_of(folder);
        const bool present = is_folder(now);
        if (folder != watch.folder) {
            // Another folder: the list has just read it.
            watch.pending = false;
            watch.timer.stop();
        } else if (present && !now.same_file_as(watch.state)) {
            // The folder came back, or another folder now stands at its place.
            came_back[i] = true;
            if (watch.state.exists)
                replaced.push_back(folder);
        } else if (!present && watch.state.exists) {
            went[i] = true;  // its list is read again, to show that nothing is there
        }
        watch.folder = folder;
        watch.state = present ? now : FileState{};
        if (folder.isEmpty())
            continue;
        if (present)
            wanted.push_back(folder);
        if (const QString above = present ? FilePath(folder).parent().text() : existing_ancestor(folder); !above.isEmpty())
            wanted.push_back(above);
    }
    wanted.removeDuplicates();

    // A watch follows the folder it was put on, wherever it went: a folder renamed away, or
    // replaced, is watched anew at its place.
    QStringList stale = replaced;
    for (const QString& path : watcher_.directories()) {
        if (!wanted.contains(path))
            stale.push_back(path);
    }
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    QStringList added;
    const QStringList watched = watcher_.directories();
    for (const QString& path : wanted) {
        if (!watched.contains(path))
            added.push_back(path);
    }
    if (!added.isEmpty())
        (void)watcher_.addPaths(added);
    QStringList unwatched;
    const QStringList now_watched = watcher_.directories();
    for (const QString& path : wanted) {
        if (!now_watched.contains(path))
            unwatched.push_back(path);
    }
    if (unwatched != unwatched_) {
        unwatched_ = unwatched;
        Q_EMIT unwatched_changed(unwatched_);
    }

    for (std::size_t i = 0; i < watches_.size(); ++i) {
        Watch& watch = watches_[i];
        if (came_back[i] || went[i]) {
            schedule(watch);
        } else if (!watch.folder.isEmpty() && !watch.state.exists && QFileInfo(watch.folder).isDir()) {
            // It came back before the folder above it was watched: look again.
            follow();
            return;
        }
    }
}

void FolderWatcher::folder_changed(const QString& path) {
    // Whatever changed, the shown folders may have gone or come back.
    follow();
    for (Watch& watch : watches_) {
        if (watch.folder == path && watch.state.exists)
            schedule(watch);
    }
}

void FolderWatcher::read_now() {
    follow();
    for (Watch& watch : watches_) {
        if (watch.list->folder().isEmpty())
            continue;
        watch.pending = true;
        watch.keys = true;
        if (!watch.reading) {
            watch.timer.stop();
            timed_out(watch);
        }
    }
}

void FolderWatcher::schedule(Watch& watch) {
    watch.pending = true;
    if (!watch.timer.isActive())
        watch.timer.start(0);
}

void FolderWatcher::timed_out(Watch& watch) {
    if (!watch.pending || watch.reading)
        return;  // the cool-down ended without a change, or the read still running comes back here
    watch.pending = false;
    if (watch.state.exists && !state_of(watch.folder).same_file_as(watch.state)) {
        follow();  // the folder has gone or another stands in its place: follow() reads it
        return;
    }
    // A large folder takes a while to read: it is read on another thread, and the list takes
    // what was read when it comes.
    watch.reading = true;
    const bool with_keys = watch.keys && watch.list->wants_keys();
    watch.keys = false;
    watch.reader.run([box = watch.listings, folder = watch.list->folder(), revision = watch.list->revision(), with_keys] {
        QElapsedTimer took;
        took.start();
        Listing listing{folder, revision, {}, 0, {}, {}};
        listing.names = read_file_names(folder, &listing.error);
        if (with_keys)
            listing.keys = AddonList::read_keys(folder, listing.names);
        listing.took = milliseconds(took.elapsed());
        box->put(std::move(listing));
    });
}

void FolderWatcher::read_done(Watch& watch) {
    std::optional<Listing> listing = watch.listings->take();
    if (!listing)
        return;
    watch.reading = false;
    if (watch.list->folder() != listing->folder)
        return;  // the list shows another folder now, read when it was set
    if (watch.list->revision() != listing->revision || (!listing->keys && watch.keys)) {
        // A move or delete changed the list while the folder was read (the listing may lack
        // it), or the keys were asked for meanwhile: read again.
        watch.keys = watch.keys || listing->keys.has_value();
        schedule(watch);
        return;
    }
    QElapsedTimer taking;
    taking.start();
    watch.list->take_listing(std::move(listing->names), listing->error, std::move(listing->keys));
    watch.cost = listing->took + milliseconds(taking.elapsed());
    Q_EMIT refreshed(watch.list);
    watch.timer.start(std::max(interval_, 4 * watch.cost));
}

}  // namespace kitvane
