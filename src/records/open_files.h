#pragma once

namespace kitvane {

// How many record files are open right now. The program keeps at most one open at a time and
// every operation closes what it opened, also when it fails; tests check this count.
int open_record_files();

namespace detail {
void record_file_opened();
void record_file_closed();
}  // namespace detail

}  // namespace kitvane
