// tools/mapa/importar.cpp — korva-mapa importar: reads the OSM file, builds the map, checks it as verificar
// does, and only then writes NOME.txt and its preview NOME.jpg into the player's map folder.
#include "importar.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "construcao_mapa.h"
#include "leitura_osm.h"
#include "mundo/mundo.h"
#include "previsao_mapa.h"
#include "verificacao.h"

namespace fs = std::filesystem;

namespace {

// Printed to standard output on --help, and to standard error after any usage error.
const char* const USO_IMPORTAR =
    "usage: korva-mapa importar FICHEIRO [--caixa OESTE,SUL,LESTE,NORTE] [--nome NOME] [--encomendas N]\n"
    "                           [--semente S] [--hora HH:MM] [--nublado] [--saida PASTA]\n"
    "Makes a map of a town from OpenStreetMap data (.osm, .osm.bz2, .osm.gz or .osm.pbf): the roads a "
    "delivery\n"
    "truck may drive, their limits, the named shops and offices as delivery points, N parcels (default 6)\n"
    "spread over the town and a preview. --caixa cuts a box (degrees) out of a larger file. The map is\n"
    "NOME.txt (default: the file's name) with NOME.jpg, written into PASTA (default: the player's map "
    "folder,\n"
    "$XDG_DATA_HOME/korva/mapas, or the run folder's mapas beside a built korva-mapa). The same file and\n"
    "options always give the same map. Exit status 1, with one line and no file written, when it cannot.\n";

// Maps with more nodes inside the box than this are refused before the memory runs out.
constexpr size_t LIMITE_NOS = 3'000'000;

// Exit status 1: the arguments were accepted but the import could not finish.
int falhar(const std::string& texto) {
    std::fprintf(stderr, "korva-mapa: %s\n", texto.c_str());
    return 1;
}

// Exit status 2: the arguments themselves are wrong, and the usage follows the message.
int erroUso(const std::string& texto) {
    std::fprintf(stderr, "korva-mapa: %s\n%s", texto.c_str(), USO_IMPORTAR);
    return 2;
}

// Only 1 to 18 decimal digits pass, so the value stays below 10^18 and atol cannot overflow a
// 64-bit long. Signs, spaces and empty text are refused. v is written even when it exceeds maximo
// and false is returned.
bool lerNatural(const std::string& t, long maximo, long& v) {
    if (t.empty() || t.size() > 18) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    v = std::atol(t.c_str());
    return v <= maximo;
}

// A map name becomes a file name and the catalogue's title: letters, digits, _ and - only.
bool nomeValido(const std::string& nome) {
    // nomeDoFicheiro keeps to the same characters and the same 60 limit, so a name derived from
    // the file meets these rules too.
    if (nome.empty() || nome.size() > 60) return false;
    for (char c : nome)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// The name a file suggests: its base without the OSM suffixes, with other bytes made underscores.
std::string nomeDoFicheiro(const std::string& ficheiro) {
    // Everything from the first dot is dropped, so "lisboa.osm.pbf" gives "lisboa" and "minha
    // cidade.osm" gives "minha_cidade". A name starting with a dot leaves nothing and becomes
    // "cidade".
    std::string base = fs::path(ficheiro).filename().string();
    base = base.substr(0, base.find('.'));
    for (char& c : base)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            c = '_';
    return base.empty() ? "cidade" : base.substr(0, 60);
}

// The default folder: the run folder's mapas beside a korva-mapa that is not installed, else the player's.
fs::path pastaPorOmissao() {
    std::error_code e;
    // /proc/self/exe gives the running program's path on Linux; if it cannot be read, the player's
    // folder is used.
    const fs::path programa = fs::read_symlink("/proc/self/exe", e);
    if (!e && pastaDadosInstalada(programa).empty()) {
        const fs::path corrida = programa.parent_path().parent_path() / "run";
        // The build's run folder counts only when it holds exemplo.pl, the file rota also looks
        // for there.
        if (fs::is_regular_file(corrida / "exemplo.pl", e)) return corrida / "mapas";
    }
    // An empty result is reported by comandoImportar as a missing map folder.
    return pastaMapasJogador([](const char* n) { return std::getenv(n); });
}

// Writes `conteudo` beside `destino` and renames it into place, so a failure leaves no half file.
bool escreverInteiro(const fs::path& destino, const std::string& conteudo) {
    // The part file shares the target's folder, so the rename stays on one file system and
    // replaces an older map in one step.
    const fs::path temporario = destino.string() + ".part";
    {
        std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(conteudo.data(), std::streamsize(conteudo.size()));
        // A failed write leaves the stream failed, which flush reports too, so a full disk removes
        // the part file.
        if (!f.flush()) {
            std::error_code e;
            fs::remove(temporario, e);
            return false;
        }
    }
    std::error_code e;
    fs::rename(temporario, destino, e);
    // A failed rename leaves the target as it was and removes the part file.
    if (e) fs::remove(temporario, e);
    return !e;
}

}  // namespace

int comandoImportar(int argc, char** argv) {
    // --help anywhere among the arguments wins before any other argument is checked, so "importar
    // x --bogus --help" prints the usage and exits 0.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return std::fputs(USO_IMPORTAR, stdout), 0;
    OpcoesImportacao opcoes;
    std::string ficheiro, nome, pasta;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option that needs a value checks that one follows. An option given twice keeps its
        // last value.
        const bool temValor = i + 1 < argc;
        long v = 0;
        if (arg == "--caixa") {
            if (!temValor) return erroUso("--caixa needs OESTE,SUL,LESTE,NORTE");
            opcoes.caixa = lerCaixa(argv[++i]);
            if (!opcoes.caixa)
                return erroUso("--caixa needs OESTE,SUL,LESTE,NORTE in degrees, west < east, south < north");
        } else if (arg == "--nome") {
            // The name is checked on argv[i + 1] before i advances; with no value, that argument
            // is never read.
            if (!temValor || !nomeValido(argv[i + 1]))
                return erroUso("--nome needs a name of letters, digits, _ and - (at most 60)");
            nome = argv[++i];
        } else if (arg == "--encomendas") {
            // Accepts 1 to MAX_ENCOMENDAS: 0 passes lerNatural and is then refused by v < 1.
            if (!temValor || !lerNatural(argv[++i], long(MAX_ENCOMENDAS), v) || v < 1)
                return erroUso("--encomendas needs a number from 1 to " + std::to_string(MAX_ENCOMENDAS));
            opcoes.encomendas = int(v);
        } else if (arg == "--semente") {
            // The maximum equals the largest 18-digit number, so this refuses only non-digits,
            // empty text and longer numbers.
            if (!temValor || !lerNatural(argv[++i], 999'999'999'999'999'999L, v))
                return erroUso("--semente needs a whole number");
            opcoes.semente = uint64_t(v);
        } else if (arg == "--hora") {
            const std::string h = temValor ? argv[++i] : "";
            long hh = 0, mm = 0;
            const size_t dp = h.find(':');
            // Both parts must be digits, and the minutes exactly two characters: "7:05" and
            // "07:05" pass, while "07:5", "24:00" and "7:60" do not.
            if (dp == std::string::npos || !lerNatural(h.substr(0, dp), 23, hh) || h.size() - dp != 3 ||
                !lerNatural(h.substr(dp + 1), 59, mm))
                return erroUso("--hora needs HH:MM");
            opcoes.hora = int(hh), opcoes.minuto = int(mm);
        } else if (arg == "--nublado") {
            opcoes.nublado = true;
        } else if (arg == "--saida") {
            // An empty folder is refused here, because an empty pasta later means the default
            // folder.
            if (!temValor || !*argv[i + 1]) return erroUso("--saida needs a folder");
            pasta = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return erroUso("unknown option " + arg);
        } else if (ficheiro.empty()) {
            ficheiro = arg;
        } else {
            return erroUso("importar takes one OSM file");
        }
    }
    if (ficheiro.empty()) return erroUso("importar needs an OSM file");
    std::error_code e;
    // Checked before reading, so a missing file gets this plain message rather than libosmium's.
    if (!fs::is_regular_file(ficheiro, e)) return falhar("cannot open " + ficheiro + ": no such file");
    opcoes.nome = nome.empty() ? nomeDoFicheiro(ficheiro) : nome;
    const fs::path destino = pasta.empty() ? pastaPorOmissao() : fs::path(pasta);
    if (destino.empty()) return falhar("no map folder: set HOME or XDG_DATA_HOME, or give --saida");

    // The time printed at the end covers reading, building, checking, drawing and writing.
    const auto inicio = std::chrono::steady_clock::now();
    MapaImportado mapa;
    try {
        // Refusals from reading and from building both arrive as ErroImportacao and end here with
        // exit status 1, before anything is written.
        mapa = construirMapa(lerOsm(ficheiro, opcoes.caixa, LIMITE_NOS), opcoes);
    } catch (const ErroImportacao& erro) {
        return falhar(erro.what());
    }
    // The same checks as korva-mapa verificar: a map that fails them is not written.
    MapaLido lido = lerMapaDeTexto(mapa.texto);
    // The map text is read back through the game's loader and checked as verificar does. Only the
    // first problem is shown.
    if (const auto problemas = verificarMapa(lido); !problemas.empty())
        return falhar("the map made from " + ficheiro + " fails its check: line " +
                      std::to_string(problemas.front().linha) + ": " + problemas.front().texto);
    std::string jpeg;
    try {
        Fonte fonte(FONTE_NEGRITO);
        // The process id keeps simultaneous imports from sharing one temporary file. The image is
        // written there and read back into memory so escreverInteiro can place it beside the map.
        const fs::path temporario =
            fs::temp_directory_path() / ("korva-previsao-" + std::to_string(getpid()) + ".jpg");
        escreverJpeg(temporario.string(), quantizar(previsaoMapa(lido, opcoes.nome, fonte), 3));
        std::ifstream f(temporario, std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        fs::remove(temporario, e);
    } catch (const std::exception& erro) {
        return falhar(std::string("cannot draw the preview: ") + erro.what());
    }
    // The folder is made only after the map passed its check and the preview was drawn, so a
    // failure at an earlier step creates no folder.
    fs::create_directories(destino, e);
    if (!fs::is_directory(destino, e)) return falhar("cannot make the folder " + destino.string());
    const fs::path txt = destino / (opcoes.nome + ".txt"), jpg = destino / (opcoes.nome + ".jpg");
    // The map is written first; if the preview then fails, the map is removed so it is not left
    // without its preview.
    if (!escreverInteiro(txt, mapa.texto)) return falhar("cannot write " + txt.string());
    if (!escreverInteiro(jpg, jpeg)) {
        fs::remove(txt, e);
        return falhar("cannot write " + jpg.string());
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    const Contagens& c = mapa.contagens;
    std::printf(
        "%s: %zu junctions, %zu roads (%zu one-way), %zu restrictions, %zu delivery points, %zu parcels%s\n",
        txt.string().c_str(), c.nodos, c.ramos, c.sentidoUnico, c.restricoes, c.pontos, c.encomendas,
        c.perigosa ? " (one hazardous)" : "");
    // Printed only when the builder cut the town; the side in metres is LADO_MAXIMO times
    // METROS_POR_UNIDADE.
    if (c.cortado)
        std::printf("the town was cut to the %.0f m square round its middle (a map covers at most that)\n",
                    LADO_MAXIMO * METROS_POR_UNIDADE);
    std::printf(
        "from %zu ways: %zu bends kept, %zu junctions merged, %zu left out; skipped: %zu speed limits, "
        "%zu conditional rules, %zu other limits; %.2f s\n",
        c.vias, c.curvas, c.fundidos, c.descartados, c.velocidadesIgnoradas, c.condicionaisIgnoradas,
        c.valoresIgnorados, segundos);
    return 0;
}
