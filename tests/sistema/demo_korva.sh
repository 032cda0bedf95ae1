#!/usr/bin/env bash
# tests/sistema/demo_korva.sh KORVA RUN_DIR MAPA ACELERAR SEGUNDOS — starts `korva --demo MAPA --acelerar N`
# under the test's X display, sound going to a file, and checks that the game plays itself to the end: the
# map, the GPS route, the packing, a departure after every bay, an unloading at every parcel's destination,
# "FIM DO JOGO" with a score, the ranking and the main menu, each step's line in that order.
set -euo pipefail
korva="$1"
pasta_jogo="$2"
mapa="$3"
acelerar="$4"
limite="$5"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run the tests under xvfb-run"; exit 1; }

tmp="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
printf 'drivers=wave\n[wave]\nfile=%s/som.wav\n' "$tmp" > "$tmp/alsoft.conf"

cd "$pasta_jogo"
ALSOFT_CONF="$tmp/alsoft.conf" "$korva" --demo "$mapa" --acelerar "$acelerar" >"$tmp/saida.txt" 2>"$tmp/erros.txt" &
pid=$!
inicio=$SECONDS
until grep -aq "DEMO: menu principal\|controlo devolvido\|mapa nao encontrado\|mapa recusado" "$tmp/saida.txt"; do
  kill -0 "$pid" 2>/dev/null || { echo "korva ended early:"; cat "$tmp/saida.txt" "$tmp/erros.txt"; exit 1; }
  if (( SECONDS - inicio > limite )); then echo "no end of game after ${limite} s:"; cat "$tmp/saida.txt"; exit 1; fi
  sleep 0.5
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || { echo "korva did not stay in the menu:"; cat "$tmp/erros.txt"; exit 1; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
echo "game seconds against real seconds: $(grep -ao 'PONTUACAO: [0-9]*' "$tmp/saida.txt") in $((SECONDS - inicio)) s"

python3 - "$tmp/saida.txt" "$pasta_jogo/mapas/$mapa.txt" <<'PY'
import re, sys
texto = open(sys.argv[1], encoding="utf-8", errors="replace").read()
# The rules print "Nova Orientacao N" with no line end; the demo's lines may follow it on the same line.
passos = re.findall(r"(DEMO: [^\n]*|FIM DO JOGO|PONTUACAO: -?\d+)", texto)
print("\n".join(passos))
nomes = []
for p in passos:
    for nome, padrao in [("mapa", r"DEMO: mapa "), ("gps", r"DEMO: GPS: \S"), ("baia", r"DEMO: g: abre a baia$"),
                         ("carregar", r"DEMO: carregar \d+ encomendas$"), ("parte", r"DEMO: g: (parte para |percurso acabado)"),
                         ("descarregar", r"DEMO: descarregar em \S+$"), ("fim", r"FIM DO JOGO$"),
                         ("pontuacao", r"PONTUACAO: \d+$"), ("ranking", r"DEMO: ranking com \d+ linhas$"),
                         ("menu", r"DEMO: menu principal$")]:
        if re.match(padrao, p):
            nomes.append(nome)
            break
    else:
        sys.exit("unexpected step line: " + p)
sequencia = " ".join(nomes)
# Each route: the GPS, then g (opening the bay to pack when needed), then a departure after every bay visit.
valida = r"mapa( gps( baia carregar)? parte( descarregar parte)*)+ fim pontuacao ranking menu"
if not re.fullmatch(valida, sequencia):
    sys.exit("steps out of order: " + sequencia)

# Every parcel's destination was unloaded at.
linhas = [l.strip() for l in open(sys.argv[2], encoding="utf-8", errors="replace")]
i = 0
destinos = set()
for seccao in range(7):
    n = int(linhas[i]); i += 1
    if seccao == 4:
        destinos = {linhas[i + k].split(",")[1] for k in range(n)}
    i += n
descarregados = set(re.findall(r"DEMO: descarregar em (\S+)", texto))
if destinos - descarregados:
    sys.exit("never unloaded at: " + ", ".join(sorted(destinos - descarregados)))
pontos = int(re.search(r"PONTUACAO: (\d+)", texto).group(1))
if pontos <= 0:
    sys.exit("a whole game cannot score 0 seconds")
print("demo on %s: %d steps, every destination unloaded, score %d" % (sys.argv[2], len(passos), pontos))
PY
