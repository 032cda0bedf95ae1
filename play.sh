#!/usr/bin/env bash
# play.sh — installs what is missing, builds Korva, prepares the run folder and starts the game there. The
# local tournament service (korva-torneio, database in the run folder) is started beside it unless a service
# already answers at the endpoint, and stopped when the game ends.
# The endpoint is "--torneio URL" on the command line, else $KORVA_TORNEIO, else
# http://localhost:8080/WS/WsAPI.php; only a local endpoint gets a local service.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/dependencias.sh"

build="$raiz/build"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva pasta_jogo korva-torneio

endpoint="${KORVA_TORNEIO:-http://localhost:8080/WS/WsAPI.php}"
argumentos=("$@")
for ((i = 0; i + 1 < ${#argumentos[@]}; i++)); do
  [ "${argumentos[i]}" = "--torneio" ] && endpoint="${argumentos[i + 1]}"
done

servico_pid=""
parar_servico() {
  if [ -n "$servico_pid" ]; then
    kill "$servico_pid" 2>/dev/null || true
    wait "$servico_pid" 2>/dev/null || true
  fi
}
trap parar_servico EXIT

if [[ "$endpoint" =~ ^http://(localhost|127\.0\.0\.1)(:([0-9]+))?/ ]]; then
  porta="${BASH_REMATCH[3]:-80}"
  responde() { (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; }
  if ! responde; then
    "$build/tools/korva-torneio" servir --porta "$porta" --bd "$build/run/torneio.db" \
      >"$build/run/torneio.log" 2>&1 &
    servico_pid=$!
    for _ in $(seq 1 50); do
      responde && break
      kill -0 "$servico_pid" 2>/dev/null || { echo "The tournament service did not start: see $build/run/torneio.log"; servico_pid=""; break; }
      sleep 0.1
    done
    [ -n "$servico_pid" ] && echo "Tournament service at $endpoint (database $build/run/torneio.db)."
  fi
fi

cd "$build/run"
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting the game on a virtual screen (xvfb-run)."
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/korva" "$@"
else
  "$build/src/korva" "$@"
fi
