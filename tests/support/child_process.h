#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <functional>
#include <optional>

namespace kitvane::test {

// Runs body in a child process (a fork of the test) and waits at most `limit` for it to end.
// Returns the child's exit code (what body returned, 0 to 255), or nothing when the child
// had to be killed because it was still running: a step that would hang fails the test instead
// of hanging it.
std::optional<int> run_in_child(const std::function<int()>& body,
                                std::chrono::milliseconds limit = std::chrono::seconds(10));

// The id of a process that has ended (a child that exited at once and was reaped), for files
// named after a process that is gone.
int ended_process_id();

// Files named by their exact bytes, for names that are not valid UTF-8.
void write_bytes_file(const QByteArray& path, const QByteArray& contents);
QByteArray read_bytes_file(const QByteArray& path);
// The inode of the file at path (links followed), or 0 when there is none.
unsigned long long inode_of(const QByteArray& path);
bool is_fifo(const QByteArray& path);
void make_fifo(const QByteArray& path);
// The names in a folder, hidden ones too, as bytes.
QList<QByteArray> entries_of(const QByteArray& folder);
// Removes everything under folder, whatever the names (QTemporaryDir cannot remove a name that
// is not valid UTF-8).
void remove_contents(const QByteArray& folder);

}  // namespace kitvane::test
