/*
 * Keeps one atomic count that readers and writers raise on open and lower on close.
 */
#include "records/open_files.h"

#include <atomic>

namespace kitvane {

namespace {
std::atomic<int> g_open_files{0};
}

int open_record_files() { return g_open_files.load(); }

namespace detail {
void record_file_opened() { ++g_open_files; }
void record_file_closed() { --g_open_files; }
}  // namespace detail

}  // namespace kitvane
