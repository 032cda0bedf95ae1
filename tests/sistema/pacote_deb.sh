#!/usr/bin/env bash
# tests/sistema/pacote_deb.sh BUILD VERSION — builds the Debian package with CPack, as the README says, and
# inspects it: its control fields and the dependencies dpkg-shlibdeps found (dpkg-deb -I), every file the
# game needs and nothing else (dpkg-deb -c); then runs the unpacked programs, which find their data from
# their own place.
set -euo pipefail
build="$1"
versao="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pacote" >"$tmp/cpack.txt" 2>&1) \
  || { tail -n 30 "$tmp/cpack.txt"; falha "cpack"; }
deb="$(ls "$tmp"/pacote/korva_"$versao"_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || { tail -n 30 "$tmp/cpack.txt"; falha "no korva_${versao}_*.deb"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

dpkg-deb -I "$deb" >"$tmp/info.txt"
cat "$tmp/info.txt"
campo() { sed -n "s/^ $1: //p" "$tmp/info.txt"; }
[ "$(campo Package)" = "korva" ] || falha "Package"
[ "$(campo Version)" = "$versao" ] || falha "Version"
[ "$(campo Section)" = "games" ] || falha "Section"
[ "$(campo Architecture)" = "$(dpkg --print-architecture)" ] || falha "Architecture"
[ -n "$(campo Maintainer)" ] || falha "Maintainer"
dependencias="$(campo Depends)"
# The libraries the programs link, as dpkg-shlibdeps names their packages, and the fonts read by path.
for pacote in libc6 libstdc++6 libglut3.12 'libglu1-mesa | libglu1' libopengl0 libopenal1 libalut0 \
  libjpeg62-turbo libswipl9 libfreetype6 fonts-dejavu-core; do
  echo "$dependencias" | grep -qF "$pacote" || falha "Depends lacks $pacote: $dependencias"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sort >"$tmp/conteudo.txt"
necessarios=(./usr/bin/korva ./usr/bin/korva-mapa ./usr/bin/korva-recursos ./usr/share/korva/exemplo.pl
  ./usr/share/korva/models/BLITZ_L.3DS ./usr/share/korva/Music/Game_music.wav ./usr/share/korva/Music/buzina.wav
  ./usr/share/korva/images/menu_back.jpg ./usr/share/applications/korva.desktop
  ./usr/share/man/man6/korva.6.gz ./usr/share/man/man1/korva-mapa.1.gz ./usr/share/man/man1/korva-recursos.1.gz)
for lado in 16 22 24 32 48 64 128 256; do
  necessarios+=("./usr/share/icons/hicolor/${lado}x${lado}/apps/korva.png")
done
for mapa in "$build"/instalacao/arvore/korva/mapas/*.txt; do
  nome="$(basename "$mapa" .txt)"
  necessarios+=("./usr/share/korva/mapas/$nome.txt" "./usr/share/korva/mapas/$nome.jpg")
done
for f in "${necessarios[@]}"; do grep -qxF "$f" "$tmp/conteudo.txt" || falha "not in the package: $f"; done
grep -v '^\./usr/' "$tmp/conteudo.txt" | grep -vx '\./' && falha "files outside /usr"
grep -E 'bc\.pl$|/run/|CMake|\.o$' "$tmp/conteudo.txt" && falha "build leftovers in the package"
echo "contents: $(wc -l <"$tmp/conteudo.txt") entries, every required file present"

# Unpacked anywhere, the programs work: stripped, the game answers, the map tool plans with the packaged rules.
dpkg-deb -x "$deb" "$tmp/raiz"
file "$tmp/raiz/usr/bin/korva" | grep -q ", stripped" || falha "korva is not stripped"
[ "$("$tmp/raiz/usr/bin/korva" --versao)" = "korva $versao" ] || falha "unpacked korva --versao"
(cd "$tmp" && "$tmp/raiz/usr/bin/korva-mapa" rota "$tmp/raiz/usr/share/korva/mapas/aldeia.txt" >"$tmp/rota.txt") \
  || falha "unpacked korva-mapa rota"
[ -s "$tmp/rota.txt" ] || falha "no route from the unpacked korva-mapa"
echo "PASS"
