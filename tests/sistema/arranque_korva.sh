#!/usr/bin/env bash
# tests/sistema/arranque_korva.sh KORVA RUN_DIR — starts the real game under the test's X display and
# checks: the 800 x 600 window "Cargora" appears, the help text is printed, the music really plays.
set -euo pipefail
korva="$1"
pasta_jogo="$2"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run the tests under xvfb-run"; exit 1; }
[ -f "$pasta_jogo/Music/Game_music.wav" ] || { echo "run folder has no music: $pasta_jogo"; exit 1; }

tmp="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
printf 'drivers=wave\n[wave]\nfile=%s/som.wav\n' "$tmp" > "$tmp/alsoft.conf"

cd "$pasta_jogo"
ALSOFT_CONF="$tmp/alsoft.conf" "$korva" >"$tmp/saida.txt" 2>"$tmp/erros.txt" &
pid=$!

janela=""
for _ in $(seq 1 100); do
  janela="$(xwininfo -root -tree 2>/dev/null | grep '"Cargora"' || true)"
  [ -n "$janela" ] && break
  sleep 0.1
done
# The music is checked on a recording of at least a second (16-bit stereo at 44.1 kHz), awaited up to 20 s.
for _ in $(seq 1 200); do
  [ "$(stat -c %s "$tmp/som.wav" 2>/dev/null || echo 0)" -gt $((44 + 4 * 44100)) ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" || { echo "korva exited early:"; cat "$tmp/saida.txt" "$tmp/erros.txt"; exit 1; }
kill "$pid"; wait "$pid" 2>/dev/null || true

echo "window: $janela"
echo "$janela" | grep -q '800x600' || { echo "no 800x600 window titled Cargora"; exit 1; }
grep -q "d,D - Pede ao GPS o percurso" "$tmp/saida.txt" || { echo "no help text"; cat "$tmp/saida.txt"; exit 1; }
if grep -q "Error loading texture" "$tmp/saida.txt"; then echo "a scene texture failed:"; grep "Error loading" "$tmp/saida.txt"; exit 1; fi

# The wave backend records what the game played: the music must be far from silence.
python3 - "$tmp/som.wav" <<'PY'
import struct, sys
dados = open(sys.argv[1], "rb").read()
if len(dados) < 44 + 44100:
    sys.exit("recording too short: %d bytes" % len(dados))
amostras = struct.unpack("<%dh" % ((len(dados) - 44) // 2), dados[44:44 + (len(dados) - 44) // 2 * 2])
pico = max(abs(a) for a in amostras)
print("music peak sample:", pico)
sys.exit(0 if pico > 1000 else "the music is silent")
PY
