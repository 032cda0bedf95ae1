#!/usr/bin/env bash
# tests/sistema/instalacao.sh BUILD VERSION — installs the build into a scratch prefix and plays the installed
# game as a player would, from an unrelated folder under the test's X display: the window comes up with the
# menu drawn, the keyboard starts the first map, its knowledge base lands in the cache folder and the GPS
# plans a route from it; a player's own map is offered; nothing is written into the prefix or the working
# folder. Then the installed tools, desktop entry, icons and manual pages are checked.
set -euo pipefail
build="$1"
versao="$2"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run the tests under xvfb-run"; exit 1; }
for programa in xdotool xwininfo xwd python3; do
  command -v "$programa" >/dev/null || { echo "missing $programa (scripts/dependencias.sh installs it)"; exit 1; }
done

tmp="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
prefixo="$tmp/prefixo"
falha() { echo "FAIL: $*"; [ -f "$tmp/saida.txt" ] && tail -n 20 "$tmp/saida.txt"; exit 1; }

cmake --install "$build" --prefix "$prefixo" >"$tmp/instalacao.txt" || { cat "$tmp/instalacao.txt"; falha "cmake --install"; }
dados="$prefixo/share/korva"
for f in bin/korva bin/korva-mapa bin/korva-recursos share/korva/exemplo.pl share/korva/models/BLITZ_L.3DS \
  share/korva/Music/Game_music.wav share/korva/mapas/aldeia.txt share/korva/mapas/aldeia.jpg \
  share/applications/korva.desktop share/man/man6/korva.6.gz share/man/man1/korva-mapa.1.gz; do
  [ -e "$prefixo/$f" ] || falha "not installed: $f"
done
[ ! -e "$dados/bc.pl" ] || falha "a knowledge base was installed"

# What the prefix holds before the game runs: every path with its size and modification time.
retrato() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
retrato "$prefixo" >"$tmp/prefixo.antes"

[ "$("$prefixo/bin/korva" --versao)" = "korva $versao" ] || falha "korva --versao"
"$prefixo/bin/korva" --ajuda | grep -q "XDG_CACHE_HOME" || falha "korva --ajuda"

# The player: a home of their own with one map of their own (a copy of a shipped one under another name).
casa="$tmp/casa"
trabalho="$tmp/trabalho"
mkdir -p "$casa/dados/korva/mapas" "$trabalho"
cp "$dados/mapas/aldeia.txt" "$casa/dados/korva/mapas/zz_minha.txt"
cp "$dados/mapas/aldeia.jpg" "$casa/dados/korva/mapas/zz_minha.jpg"
printf 'drivers=wave\n[wave]\nfile=%s/som.wav\n' "$tmp" >"$tmp/alsoft.conf"

cd "$trabalho"
env -u XDG_RUNTIME_DIR HOME="$casa" XDG_DATA_HOME="$casa/dados" XDG_CACHE_HOME="$casa/cache" \
  ALSOFT_CONF="$tmp/alsoft.conf" "$prefixo/bin/korva" >"$tmp/saida.txt" 2>"$tmp/erros.txt" &
pid=$!

janela=""
for _ in $(seq 1 150); do
  janela="$(xdotool search --name '^Cargora$' 2>/dev/null | head -n 1 || true)"
  [ -n "$janela" ] && break
  kill -0 "$pid" 2>/dev/null || falha "korva exited at start: $(cat "$tmp/erros.txt")"
  sleep 0.1
done
[ -n "$janela" ] || falha "no window titled Cargora"
xwininfo -id "$janela" | grep -q "Width: 800" || falha "the window is not 800 pixels wide"

# A picture of the window: how many colours it shows, and how much of it differs from another picture.
cat >"$tmp/quadro.py" <<'PY'
import struct, sys
def pixels(caminho):
    d = open(caminho, "rb").read()
    cab = struct.unpack(">25I", d[:100])
    tamanho_cab, largura, altura, bpp, bpl, ncores = cab[0], cab[4], cab[5], cab[11], cab[12], cab[19]
    inicio = tamanho_cab + 12 * ncores
    passo = bpp // 8
    return [d[inicio + y * bpl + x * passo:inicio + y * bpl + x * passo + 3]
            for y in range(0, altura, 4) for x in range(0, largura, 4)]
a = pixels(sys.argv[1])
if len(sys.argv) == 2:
    print(len(set(a)))
else:
    b = pixels(sys.argv[2])
    print(round(100 * sum(1 for p, q in zip(a, b) if p != q) / max(1, len(a))))
PY
quadro() { xwd -silent -id "$janela" >"$1"; }

# Frames may take a while on a software renderer on a busy machine: each picture is awaited.
cores=0
for _ in $(seq 1 40); do
  sleep 0.5
  quadro "$tmp/menu.xwd"
  cores="$(python3 "$tmp/quadro.py" "$tmp/menu.xwd")"
  [ "$cores" -gt 200 ] && break
done
echo "menu: $cores colours"
[ "$cores" -gt 200 ] || falha "the menu is not drawn ($cores colours)"
grep -q "Filename: zz_minha.txt" "$tmp/saida.txt" || falha "the player's map is not listed"
grep -q "Error loading texture" "$tmp/saida.txt" && falha "a texture did not load"

# Down highlights Iniciar, Enter opens the map choice, Enter plays the first map.
xdotool key --window "$janela" Down
sleep 0.5
xdotool key --window "$janela" Return
sleep 1
xdotool key --window "$janela" Return
base="$casa/cache/korva/bc.pl"
for _ in $(seq 1 100); do
  [ -s "$base" ] && break
  sleep 0.1
done
[ -s "$base" ] || falha "no knowledge base in the cache folder after starting a map"
grep -q "^nodo(" "$base" || falha "the knowledge base has no nodes"
[ "$(stat -c %a "$casa/cache/korva")" = "700" ] || falha "the cache folder is not private"
mudou=0
for _ in $(seq 1 40); do
  sleep 0.5
  quadro "$tmp/mapa.xwd"
  mudou="$(python3 "$tmp/quadro.py" "$tmp/menu.xwd" "$tmp/mapa.xwd")"
  [ "$mudou" -gt 50 ] && break
done
echo "map screen: ${mudou}% of the window changed from the menu"
[ "$mudou" -gt 50 ] || falha "the map is not drawn"

# The GPS consults the knowledge base from the cache folder and the rules from the data folder. The help key
# after it prints the key list again: once that is out, the GPS key has been handled too.
linhas="$(wc -l <"$tmp/saida.txt")"
xdotool key --window "$janela" d
xdotool key --window "$janela" h
for _ in $(seq 1 100); do
  [ "$(wc -l <"$tmp/saida.txt")" -gt "$linhas" ] && break
  sleep 0.1
done
[ "$(wc -l <"$tmp/saida.txt")" -gt "$linhas" ] || falha "the game did not answer the keys d and h"
grep -q "GPS não retornou nenhum nó" "$tmp/saida.txt" && falha "the GPS found no route"
kill -0 "$pid" 2>/dev/null || falha "korva exited while playing: $(cat "$tmp/erros.txt")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

[ -z "$(ls -A "$trabalho")" ] || falha "written into the working folder: $(ls -A "$trabalho")"
retrato "$prefixo" >"$tmp/prefixo.depois"
diff "$tmp/prefixo.antes" "$tmp/prefixo.depois" || falha "the prefix changed while playing"
echo "installed game: window, menu, map started, bc.pl in the cache folder, prefix and working folder untouched"

# The installed tools, from an unrelated folder: korva-mapa finds the installed rule file by itself.
"$prefixo/bin/korva-mapa" verificar "$dados/mapas/aldeia.txt" || falha "korva-mapa verificar on an installed map"
"$prefixo/bin/korva-mapa" rota "$dados/mapas/aldeia.txt" >"$tmp/rota.txt" || falha "korva-mapa rota"
[ -s "$tmp/rota.txt" ] || falha "korva-mapa rota printed no route"
[ -z "$(ls -A "$trabalho")" ] || falha "the tools wrote into the working folder"

# Desktop entry, icons in every size, manual pages that render without warnings.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefixo/share/applications/korva.desktop" || falha "desktop entry"
fi
grep -q "^Categories=Game;" "$prefixo/share/applications/korva.desktop" || falha "not in the Games menu"
python3 - "$prefixo/share/icons/hicolor" <<'PY' || falha "icons"
import struct, sys, zlib
for lado in (16, 22, 24, 32, 48, 64, 128, 256):
    caminho = "%s/%dx%d/apps/korva.png" % (sys.argv[1], lado, lado)
    d = open(caminho, "rb").read()
    assert d[:8] == b"\x89PNG\r\n\x1a\n", caminho
    pos, blocos, idat = 8, [], b""
    while pos < len(d):
        n, = struct.unpack(">I", d[pos:pos + 4])
        tipo, dados = d[pos + 4:pos + 8], d[pos + 8:pos + 8 + n]
        crc, = struct.unpack(">I", d[pos + 8 + n:pos + 12 + n])
        assert zlib.crc32(tipo + dados) == crc, (caminho, tipo)
        blocos.append(tipo)
        if tipo == b"IDAT":
            idat += dados
        pos += 12 + n
    assert blocos[0] == b"IHDR" and blocos[-1] == b"IEND", caminho
    w, h, bits, cor = struct.unpack(">IIBB", d[16:26])
    assert (w, h, bits, cor) == (lado, lado, 8, 6), (caminho, w, h, bits, cor)
    linhas = zlib.decompress(idat)
    assert len(linhas) == lado * (1 + 4 * lado), caminho
    alfas = {linhas[y * (1 + 4 * lado) + 1 + 4 * x + 3] for y in range(lado) for x in range(lado)}
    assert 0 in alfas and 255 in alfas, (caminho, "no clear corners or no solid middle")
print("icons: 8 sizes, 16 to 256")
PY
for pagina in "$prefixo"/share/man/man*/*.gz; do
  avisos="$(zcat "$pagina" | groff -man -ww -z 2>&1)"
  [ -z "$avisos" ] || falha "manual page $(basename "$pagina"): $avisos"
  zcat "$pagina" | grep -q "@VERSAO@" && falha "manual page $(basename "$pagina") has no version"
done
echo "PASS"
