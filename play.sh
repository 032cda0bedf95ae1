#!/usr/bin/env bash
# play.sh — installs what is missing, builds Korva, prepares the run folder and starts the game there.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/dependencias.sh"

build="$raiz/build"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva pasta_jogo

cd "$build/run"
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting the game on a virtual screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/korva" "$@"
fi
exec "$build/src/korva" "$@"
