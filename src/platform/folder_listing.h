#pragma once

#include <QByteArray>
#include <QString>

namespace kitvane {

// The names of the regular files directly in `folder` (a link counts when it leads to a regular
// file), in the folder's own order, each as its bytes ended by a zero byte. Hidden files (names
// starting with a dot) are listed as any other; subfolders and our own temporary files are left
// out, and those of them that are stale are removed on the way (temporary_files.h). Empty when
// the folder cannot be read.
// Equal bytes mean an equal set of names, which lets a caller skip work on an unchanged folder.
// Where `error` is given it is set to 0, or to the errno that kept the folder from being read.
QByteArray read_file_names(const QString& folder, int* error = nullptr);

// The names the folder itself marks as plain regular files (no links, no folders, nothing whose
// kind the folder does not say), hidden ones too, in the same form, read without a look at any
// file: what a batch of renames may move without checking each file first. Nothing is removed.
// Empty when the folder cannot be read.
QByteArray read_plain_file_names(const QString& folder);

}  // namespace kitvane
