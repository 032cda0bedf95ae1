// tools/mapa/main.cpp — korva-mapa: check a map, write its knowledge base, or ask the route planner, all
// with the game's own loader, writer and GPS query.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "importar.h"
#include "mundo/mundo.h"
#include "rota/rota.h"
#include "verificacao.h"

namespace fs = std::filesystem;

namespace {

// Printed to standard error when no command is given or it is unknown, and to standard output for
// --help.
const char* const USO_GERAL =
    "usage: korva-mapa verificar MAPA\n"
    "       korva-mapa base MAPA [SAIDA]\n"
    "       korva-mapa rota MAPA [--minuto M] [--entregues ID,ID...] [--regras FICHEIRO]\n"
    "       korva-mapa importar FICHEIRO [--caixa OESTE,SUL,LESTE,NORTE] [--nome NOME] [--encomendas N]\n"
    "                           [--semente S] [--hora HH:MM] [--nublado] [--saida PASTA]\n"
    "Run 'korva-mapa COMMAND --help' for one command.\n";

const char* const USO_VERIFICAR =
    "usage: korva-mapa verificar MAPA\n"
    "Reads MAPA as the game does and lists every problem as MAPA:LINE: text (line 0 is the whole file).\n"
    "Exit status 0 when the map is clean, 1 when it has problems or cannot be read.\n";

const char* const USO_BASE =
    "usage: korva-mapa base MAPA [SAIDA]\n"
    "Writes the knowledge base of MAPA to SAIDA (default bc.pl) exactly as the game does when it loads it.\n";

// The statuses it names match comandoRota: 1 from erro, and 2 after a route is printed with points
// left out.
const char* const USO_ROTA =
    "usage: korva-mapa rota MAPA [--minuto M] [--entregues ID,ID...] [--regras FICHEIRO]\n"
    "Asks the route planner for the route from the truck's start node, M minutes into the game (default 0),\n"
    "with the listed parcels already delivered, and prints the route's nodes one per line in driving order.\n"
    "The rule file is exemplo.pl of the installed game or of the run folder unless --regras names another.\n"
    "Exit status 1, with the planner's reason, when there is no route; exit status 2, with the route printed "
    "and\n"
    "the delivery points it cannot reach named on standard error, when the route leaves some out.\n";

// Exit status 1 for a failure after the arguments were accepted.
int erro(const std::string& texto) {
    std::fprintf(stderr, "korva-mapa: %s\n", texto.c_str());
    return 1;
}

// Exit status 2, followed by the usage of the command concerned.
int erroUso(const std::string& texto, const char* uso) {
    std::fprintf(stderr, "korva-mapa: %s\n%s", texto.c_str(), uso);
    return 2;
}

// Every argument is scanned, so --help after a wrong argument still prints the usage and exits 0.
bool pedeAjuda(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

// A map must be a readable regular file before anything is written for it.
bool mapaLegivel(const std::string& caminho, std::string& motivo) {
    // Each failure sets motivo to one line naming the path: missing, a folder, or the system's
    // reason from errno when fopen fails, such as a denied permission.
    std::error_code e;
    if (!fs::exists(caminho, e)) {
        motivo = "cannot open " + caminho + ": no such file";
        return false;
    }
    if (fs::is_directory(caminho, e)) {
        motivo = "cannot open " + caminho + ": it is a folder";
        return false;
    }
    // Opening and closing at once only tests that the file can be read; lerMapa reads it
    // afterwards.
    if (std::FILE* f = std::fopen(caminho.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    motivo = "cannot open " + caminho + ": " + std::strerror(errno);
    return false;
}

int comandoVerificar(int argc, char** argv) {
    if (pedeAjuda(argc, argv)) return std::fputs(USO_VERIFICAR, stdout), 0;
    // argv[0] is the command's name, so argc 2 means exactly one map.
    if (argc != 2) return erroUso("verificar takes one map file", USO_VERIFICAR);
    const std::string caminho = argv[1];
    std::string motivo;
    if (!mapaLegivel(caminho, motivo)) return erro(motivo);
    MapaLido mapa = lerMapa(caminho);
    const std::vector<ProblemaMapa> problemas = verificarMapa(mapa);
    for (const auto& p : problemas) {
        if (p.linha > 0)
            std::printf("%s:%d: %s\n", caminho.c_str(), p.linha, p.texto.c_str());
        else
            std::printf("%s: %s\n", caminho.c_str(), p.texto.c_str());
    }
    if (problemas.empty()) {
        std::printf("%s: ok (%zu nodes, %zu roads, %zu parcels)\n", caminho.c_str(), mapa.nodos.size(),
                    mapa.ramos.size(), mapa.encomendas.size());
        return 0;
    }
    std::printf("%s: %zu problem%s\n", caminho.c_str(), problemas.size(), problemas.size() == 1 ? "" : "s");
    return 1;
}

int comandoBase(int argc, char** argv) {
    if (pedeAjuda(argc, argv)) return std::fputs(USO_BASE, stdout), 0;
    if (argc < 2 || argc > 3) return erroUso("base takes a map file and an optional output file", USO_BASE);
    const std::string caminho = argv[1];
    // Without a second argument, the base goes to bc.pl in the working directory.
    const std::string saida = argc == 3 ? argv[2] : "bc.pl";
    if (saida.empty()) return erroUso("the output file name is empty", USO_BASE);
    std::string motivo;
    if (!mapaLegivel(caminho, motivo)) return erro(motivo);
    escreverBaseConhecimento(lerMapa(caminho), saida);
    std::error_code e;
    // Whether the write worked is judged only by a regular file standing at saida afterwards.
    if (!fs::is_regular_file(saida, e)) return erro("cannot write " + saida);
    return 0;
}

// The folder the running program lives in.
fs::path pastaPrograma() {
    std::error_code e;
    // Empty when /proc/self/exe cannot be read; procurarRegras is then left with the working
    // directory alone.
    const fs::path programa = fs::read_symlink("/proc/self/exe", e);
    return e ? fs::path() : programa.parent_path();
}

// The rule file of the game: an installed game's data folder, the run folder <build>/run beside
// <build>/tools, or beside the program.
std::string procurarRegras() {
    // Candidates are tried in order and the first regular file wins: the installed data folder,
    // run beside the program's folder, run inside it, the program's folder, then the working
    // directory. The working directory is tried even when the program's path is unknown.
    const fs::path pasta = pastaPrograma();
    std::vector<fs::path> candidatos;
    if (!pasta.empty()) {
        // The program's path is rebuilt from its folder to ask whether this copy is installed.
        if (const fs::path instalada = pastaDadosInstalada(pasta / "korva-mapa"); !instalada.empty())
            candidatos.push_back(instalada / "exemplo.pl");
        candidatos.push_back(pasta.parent_path() / "run" / "exemplo.pl");
        candidatos.push_back(pasta / "run" / "exemplo.pl");
        candidatos.push_back(pasta / "exemplo.pl");
    }
    candidatos.push_back(fs::current_path() / "exemplo.pl");
    for (const auto& c : candidatos) {
        std::error_code e;
        if (fs::is_regular_file(c, e)) return c.string();
    }
    return {};
}

bool lerMinuto(const std::string& texto, int32_t& minuto) {
    // Nine digits at most, so the largest value, 999 999 999, fits an int32_t and stol cannot
    // fail. Signs and spaces are refused, so a negative minute never gets through.
    if (texto.empty() || texto.size() > 9) return false;
    for (char c : texto) {
        if (c < '0' || c > '9') return false;
    }
    minuto = static_cast<int32_t>(std::stol(texto));
    return true;
}

// A scratch folder holding the two Prolog files, where the query runs as it does in the game's folder.
class PastaTemporaria {
  public:
    // mkdtemp replaces the six X's in place and creates the folder. On failure caminho_ stays
    // empty, which the caller checks.
    PastaTemporaria() {
        std::string modelo = (fs::temp_directory_path() / "korva-mapa-XXXXXX").string();
        if (mkdtemp(modelo.data())) caminho_ = modelo;
    }
    // Removes the folder and everything in it, the copied rules and bc.pl, when the object leaves
    // scope, including on every early return.
    ~PastaTemporaria() {
        std::error_code e;
        if (!caminho_.empty()) fs::remove_all(caminho_, e);
    }
    // Copying is forbidden so the folder is removed by one owner only.
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const fs::path& caminho() const { return caminho_; }

  private:
    fs::path caminho_;
};

// Runs `accao` with the working directory set to `pasta`, then puts the old one back.
template <typename F>
auto naPasta(const fs::path& pasta, F accao) {
    // Changing into pasta throws on failure before Voltar exists, so a restore happens only once
    // the change has succeeded.
    const fs::path antes = fs::current_path();
    fs::current_path(pasta);
    // Voltar's destructor puts the old working directory back whether accao returns or throws; a
    // failure to restore is ignored.
    struct Voltar {
        fs::path p;
        ~Voltar() {
            std::error_code e;
            fs::current_path(p, e);
        }
    } voltar{antes};
    return accao();
}

// The planner's reason for giving no route: its "!" line, else the engine's error line.
std::string motivoSemRota(const std::string& resposta) {
    // A third line starting with ! is preferred, then a first line starting with !: "x\ny\n!no
    // road" gives "no road".
    const std::vector<std::string> linhas = dividirCampos(resposta, '\n');
    if (linhas.size() >= 3 && !linhas[2].empty() && linhas[2][0] == '!') return aparar(linhas[2].substr(1));
    if (!linhas.empty() && !linhas[0].empty() && linhas[0][0] == '!') return aparar(linhas[0].substr(1));
    // With no ! line, the third line is quoted as the empty route the planner gave.
    if (linhas.size() >= 3) return "the planner returned the empty route " + aparar(linhas[2]);
    return "the planner gave no answer";
}

int comandoRota(int argc, char** argv) {
    if (pedeAjuda(argc, argv)) return std::fputs(USO_ROTA, stdout), 0;
    std::string caminho;
    std::string regras;
    int32_t minuto = 0;
    Lista<Encomenda> entregues;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool temValor = i + 1 < argc;
        if (arg == "--minuto") {
            if (!temValor || !lerMinuto(argv[++i], minuto))
                return erroUso("--minuto needs a whole number of minutes", USO_ROTA);
        } else if (arg == "--entregues") {
            if (!temValor) return erroUso("--entregues needs a list of parcel ids", USO_ROTA);
            // Each comma-separated id becomes a parcel with only idEmissor set; blank entries are
            // skipped, so "a, ,b" gives a and b.
            for (const auto& id : dividirCampos(argv[++i], ',')) {
                auto encomenda = std::make_unique<Encomenda>();
                encomenda->idEmissor = aparar(id);
                if (!encomenda->idEmissor.empty()) entregues.push_back(std::move(encomenda));
            }
        } else if (arg == "--regras") {
            if (!temValor) return erroUso("--regras needs a rule file", USO_ROTA);
            regras = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return erroUso("unknown option " + arg, USO_ROTA);
        } else if (caminho.empty()) {
            caminho = arg;
        } else {
            return erroUso("rota takes one map file", USO_ROTA);
        }
    }
    if (caminho.empty()) return erroUso("rota needs a map file", USO_ROTA);
    std::string motivo;
    if (!mapaLegivel(caminho, motivo)) return erro(motivo);
    // Without --regras the rule file is searched for; a named one must be a regular file.
    if (regras.empty()) {
        regras = procurarRegras();
        if (regras.empty()) return erro("no exemplo.pl beside the run folder; name one with --regras");
    } else if (std::error_code e; !fs::is_regular_file(regras, e)) {
        return erro("cannot open the rule file " + regras);
    }

    MapaLido mapa = lerMapa(caminho);
    // The game's own test for a startable map runs before any scratch folder is made.
    if (const std::string injogavel = motivoMapaInjogavel(mapa); !injogavel.empty())
        return erro("the game cannot start " + caminho + ": " + injogavel);
    PastaTemporaria pasta;
    if (pasta.caminho().empty()) return erro("cannot make a scratch folder");
    std::error_code e;
    // The rules and the knowledge base sit side by side in the scratch folder as exemplo.pl and
    // bc.pl, so the query runs as it would in the game's folder.
    fs::copy_file(regras, pasta.caminho() / "exemplo.pl", e);
    if (e) return erro("cannot copy " + regras + ": " + e.message());

    escreverBaseConhecimento(mapa, (pasta.caminho() / "bc.pl").string());
    // The nodes and roads move into the graph, so mapa.nodos and mapa.ramos are not used after
    // this point; the trucks stay in mapa.
    const Grafo grafo{std::move(mapa.nodos), std::move(mapa.ramos)};
    const Nodo* inicio = grafo.nodo(grafo.indiceNodo(mapa.camioes[0]->noInicio));
    if (!inicio) return erro("the truck's start node is no node of the map");

    Int386w prolog;
    // A session of 0 means the engine did not start; its error code is shown.
    if (prolog.sessao == 0)
        return erro("the Prolog engine did not start (code " + std::to_string(prolog.erro) + ")");
    std::string resposta;
    // The query runs in the scratch folder and the old working directory is restored afterwards.
    // resposta receives the planner's raw answer, used for the reason and for the unreachable
    // points.
    const std::vector<std::string> nomes = naPasta(
        pasta.caminho(), [&] { return pedirPercurso(minuto, prolog, *inicio, entregues, &resposta); });
    // An empty list, or one whose first name starts with !, means no route.
    if (nomes.empty() || nomes.front().starts_with("!")) return erro("no route: " + motivoSemRota(resposta));
    std::vector<const Nodo*> percurso;
    // Every name is mapped back to a node before anything is printed, so an unknown name prints no
    // partial route.
    for (const auto& nome : nomes) {
        const Nodo* nodo = grafo.nodo(grafo.indiceNodo(nomeSemAspas(nome)));
        if (!nodo) return erro("the planner named " + nome + ", which is no node of the map");
        percurso.push_back(nodo);
    }
    for (const Nodo* nodo : percurso) std::printf("%s\n", nodo->idNodo.c_str());
    // The unreachable points come from the same raw answer; with none, the exit status is 0.
    const std::vector<std::string> fora = pontosInalcancaveis(resposta);
    if (fora.empty()) return 0;
    std::string nomesFora;
    for (const auto& ponto : fora) nomesFora += " " + nomeSemAspas(ponto);
    // Standard output is flushed first so the route lines come before the message when both
    // streams go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "korva-mapa: the route cannot reach the delivery points:%s\n", nomesFora.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USO_GERAL, stderr);
        return 2;
    }
    const std::string comando = argv[1];
    // Help goes to standard output with status 0, while a missing command prints the same text to
    // standard error with status 2.
    if (comando == "--help" || comando == "-h") return std::fputs(USO_GERAL, stdout), 0;
    // Each command receives the arguments from its own name onward, so its argv[0] is the command.
    if (comando == "verificar") return comandoVerificar(argc - 1, argv + 1);
    if (comando == "base") return comandoBase(argc - 1, argv + 1);
    if (comando == "rota") return comandoRota(argc - 1, argv + 1);
    if (comando == "importar") return comandoImportar(argc - 1, argv + 1);
    return erroUso("unknown command '" + comando + "'", USO_GERAL);
}
