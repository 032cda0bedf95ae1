#!/usr/bin/env bash
# test.sh — installs what is missing, builds and runs every test: the normal build, then the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, then each fuzzer for a bounded time.
# KORVA_FUZZ_SECONDS (default 20) sets the time per fuzzer; KORVA_SKIP_ASAN=1 or KORVA_SKIP_FUZZ=1 skip a stage.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/dependencias.sh"
jobs="$(nproc)"

# The tournament tests also run on PostgreSQL: a throwaway server (pg_virtualenv, from postgresql-common,
# creates a cluster on a free port, exports PGHOST, PGPORT, PGUSER and PGPASSWORD to the command and drops
# the cluster after it) unless the PG* variables already name one.
com_postgres() {
  if [ -n "${PGHOST:-}${PGPORT:-}${PGSERVICE:-}" ]; then
    "$@"
  else
    pg_virtualenv -t -- "$@"
  fi
}

executar_testes() {  # build folder, extra cmake arguments...
  local build="$1"; shift
  cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$build" -j"$jobs"
  (cd "$build" && com_postgres xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "== tests"
executar_testes "$raiz/build-test" -DKORVA_WERROR=ON

if [ "${KORVA_SKIP_ASAN:-0}" != "1" ]; then
  echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer"
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  executar_testes "$raiz/build-asan" -DKORVA_SANITIZE=ON -DKORVA_WERROR=ON
  # Leaks: the tests labelled "fugas" (those that need no OpenGL), again with LeakSanitizer on.
  echo "== leak check of the game logic"
  (cd "$raiz/build-asan" && ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" ctest -L fugas --output-on-failure -j"$jobs" --timeout 300) \
    || { echo "leak check failed"; exit 1; }
  unset ASAN_OPTIONS UBSAN_OPTIONS
fi

if [ "${KORVA_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== fuzzers"
  "$raiz/scripts/fuzz.sh" "${KORVA_FUZZ_SECONDS:-20}"
fi
echo "All tests passed."
