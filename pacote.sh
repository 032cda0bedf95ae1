#!/usr/bin/env bash
# pacote.sh — installs what is missing, builds Korva for release and makes its Debian package with CPack
# (dependencies computed by dpkg-shlibdeps). Install it with: sudo apt install ./build-pacote/korva_*.deb
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/dependencias.sh"

build="$raiz/build-pacote"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/korva_*.deb
