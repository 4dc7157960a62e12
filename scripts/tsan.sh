#!/usr/bin/env bash
# Builds the core's GoogleTest suites with ThreadSanitizer into build-tsan/ and runs those whose
# code starts threads (jobs, info saves and reads, the notes index, archives, the folder
# watcher). Any race reported fails the run. Known false positives of the uninstrumented Qt
# and GLib libraries are listed, each with its reason, in scripts/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-tsan
# The suites built: every GoogleTest suite of the core floors. Only addons' start threads.
targets=(platform_test records_test settings_test settings_sync_test
         addons_test addons_watch_test addons_jobs_test addons_find_test addons_archive_test)
run=(addons_test addons_watch_test addons_jobs_test addons_find_test addons_archive_test)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
  -DKITVANE_BUILD_TESTS=ON -DKITVANE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# exitcode: a suite that reported a race fails, after all its reports; second_deadlock_stack: both stacks of a
# lock-order report.
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
cd "$build/tests/addons"
# Each suite runs whole in one process, two at a time; a suite that hangs is ended.
failed=0
printf '%s\n' "${run[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'timeout 1200 ./{} --gtest_brief=1 >{}.tsan.log 2>&1; rc=$?; echo "{}: exit $rc"; [ $rc -eq 0 ] || { cat {}.tsan.log; exit 1; }' \
  || failed=1
exit $failed
