#!/usr/bin/env bash
# Shows why test.sh's AddressSanitizer stage sets intercept_tls_get_addr=0, with the system
# compiler: a small program whose dlopen'ed library's thread-local block lands 16 bytes into
# a page kills the leak checker at exit without the setting, and exits cleanly with it, while
# a real leak is still reported and a block held only by the thread-local slot is not.
# Usage: Tests/Sanitizers/dtls_probe.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-gcc}
"$cc" -shared -fPIC -O1 -o "$work/libdtls_module.so" "$here/dtls_module.c"
"$cc" -g -O0 -fsanitize=address -o "$work/dtls_probe" "$here/dtls_probe.c" -ldl

base="detect_leaks=1:abort_on_error=0:halt_on_error=1"
count() {  # count <ASAN_OPTIONS> <mode> <pattern>: runs whose output holds the pattern
  local hits=0
  for _ in $(seq 1 "$runs"); do
    local out
    out=$(ASAN_OPTIONS="$1" "$work/dtls_probe" "$work/libdtls_module.so" "$2" 2>&1 || true)
    if grep -q "$3" <<<"$out"; then
      hits=$((hits + 1))
    fi
  done
  echo "$hits"
}
fatal="LeakSanitizer has encountered a fatal error"
leak="detected memory leaks"
echo "block 16 bytes into a page, leak checker fatal error:"
echo "  without intercept_tls_get_addr=0: $(count "$base" steer "$fatal")/$runs runs"
echo "  with    intercept_tls_get_addr=0: $(count "$base:intercept_tls_get_addr=0" steer "$fatal")/$runs runs"
echo "with intercept_tls_get_addr=0:"
echo "  a real leak reported:             $(count "$base:intercept_tls_get_addr=0" leak "$leak")/$runs runs"
echo "  block held by the slot reported:  $(count "$base:intercept_tls_get_addr=0" tlsheld "$leak")/$runs runs"
