#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite three times:
# a plain build, an AddressSanitizer + UndefinedBehaviorSanitizer build, and the
# threaded tests under ThreadSanitizer. Starts Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")"
./install.sh

JOBS=$(nproc)
ROOT=$(pwd)

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
# Mesa's software rasteriser provides OpenGL 3.3 core.
export LIBGL_ALWAYS_SOFTWARE=1

# Every suite runs even when an earlier one fails; the script fails if any did.
FAILED=""
run_suite() {
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j"$JOBS" --timeout 300 "$@" || FAILED="$FAILED $dir"
}

echo "== plain build =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS"
run_suite build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORBRISK_SANITIZE=address >/dev/null
cmake --build build-asan -j"$JOBS"
# intercept_tls_get_addr=0: GCC 12's leak checker guesses the bounds of a dlopen'ed library's
# thread-local block from an old glibc's layout whenever the block starts 16 bytes into a page,
# reading them from what is, under this allocator, a chunk header, and at exit its tracer dies
# on the bogus range ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error").
# Mesa's software driver (libLLVM) has such a block on the main thread of every GL test; where
# it lands moves with the heap, so now and then a GL test passed and then failed at exit.
# Without the interception those blocks are still reached through the thread's own TLS, and
# leaks are still reported (Tests/Sanitizers/dtls_probe.sh shows both).
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0" \
LSAN_OPTIONS="suppressions=$ROOT/Tests/Sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_suite build-asan

# This build holds only the threaded test programs, so all of its tests run.
echo "== ThreadSanitizer (threaded tests) =="
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORBRISK_SANITIZE=thread -DORBRISK_THREAD_TESTS_ONLY=ON >/dev/null
cmake --build build-tsan -j"$JOBS"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/Tests/Sanitizers/tsan.supp" \
  run_suite build-tsan

if [ -n "$FAILED" ]; then
  echo "Failing suites:$FAILED" >&2
  exit 1
fi
