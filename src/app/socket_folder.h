#pragma once

#include <QByteArray>
#include <QString>

namespace kitvane {

// Where the running copy's socket lives: a folder only this user can enter, so that no other
// user can take the socket's name first, or reach the socket at all.

// The folder for sockets: "kitvane" in the user's runtime folder ($XDG_RUNTIME_DIR) where there
// is one of the user's own that can hold a socket's path, else "kitvane-<user id>" in /tmp.
QString socket_folder_path();

// Makes `path` a folder of mode 0700 where it is missing, and checks that it is one this user
// can trust: a real folder (not a link), owned by this user, that no group or other user may
// enter. Returns what is wrong with it, or nothing when it is fine. A folder that fails is left
// as it is: it is not ours to mend.
QString make_private_folder(const QString& path);

// Whether the process at the other end of the connected local socket `descriptor` runs as
// this user (its credentials as the kernel recorded them at connect or listen).
bool peer_is_this_user(qintptr descriptor);

}  // namespace kitvane
