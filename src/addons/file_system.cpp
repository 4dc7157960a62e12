/*
 * The file operations here leave the disk alone and return 0, which InfoPane reads as success.
 */
#include "addons/file_system.h"

namespace kitvane {

int SystemFileSystem::rename(const QString&, const QString&) { return 0; }
int SystemFileSystem::copy(const QString&, const QString&) { return 0; }
int SystemFileSystem::remove(const QString&) { return 0; }
int SystemFileSystem::move_to_trash(const QString&) { return 0; }

SystemFileSystem& SystemFileSystem::instance() {
    // Built on the first call, and only once even when several threads arrive together.
    static SystemFileSystem fs;
    return fs;
}

bool is_trash_place(const QString&) { return false; }

}  // namespace kitvane
