#!/usr/bin/env bash
# Builds the core's GoogleTest suites whose code starts threads with ThreadSanitizer into
# build-tsan/ and runs them. Any race reported fails the run. Reports that come only from Qt's
# own hand-overs, which ThreadSanitizer cannot see (the system's Qt is not built with it), are
# suppressed in scripts/tsan.supp, each with its reason; a race in our code is fixed, never
# suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-tsan
# The suites whose code starts threads, and only those are built: the add-ons floor's (the jobs,
# the info saves and reads, the notes index, the archives, the info pane, the folder watcher, the
# workspace). The floors below start none.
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
cmake --build "$build" --parallel "$(nproc)" --target "${run[@]}"

# exitcode: a suite that reported a race fails, after all its reports; second_deadlock_stack: both
# stacks of a lock-order report.
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
# ThreadSanitizer needs the address layout it was built for: where the kernel spreads programs
# over more address bits than it knows, it stops with "unexpected memory mapping". The suites
# therefore run with address randomisation off (setarch -R), for them alone, where that is allowed.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
fi
cd "$build/tests/addons"
# Each suite runs whole in one process, two at a time; a suite that hangs is ended. Its output
# stays in SUITE.tsan.log, and is shown where it failed.
failed=0
printf '%s\n' "${run[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'timeout 1200 "$@" ./{} --gtest_brief=1 >{}.tsan.log 2>&1; rc=$?; echo "{}: exit $rc"; [ $rc -eq 0 ] || { cat {}.tsan.log; exit 1; }' \
  sh "${no_aslr[@]}" || failed=1
exit $failed
