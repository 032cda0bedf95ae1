// janela/arranque.cpp — the version and help answers, and the folders chosen before the window opens.
#include "arranque.h"

#include <malloc.h>
#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "mundo/mundo.h"

namespace {

const char* const AJUDA =
    "usage: korva [--demo [MAPA] [--acelerar N]] [window-system options such as -display or -geometry]\n"
    "       korva --versao | --ajuda\n"
    "\n"
    "Cargora: plan a delivery route on a city map, pack the parcels into the truck's bay and\n"
    "watch it drive every delivery; the game time is the score. The keys are printed when the\n"
    "game starts.\n"
    "\n"
    "  --demo [MAPA]         the game plays itself on MAPA (a map's name, or a map file;\n"
    "                        default the first map) and prints each step\n"
    "  --acelerar N          with --demo: the game's clocks run N times faster (1 to 100)\n"
    "  --versao, --version   print the version and exit\n"
    "  --ajuda, --help, -h   print this help and exit\n"
    "\n"
    "Installed, the game reads its pictures, sounds, maps and route rules from\n"
    "<prefix>/share/korva, and also offers the maps (each with its NAME.jpg preview) found in\n"
    "$XDG_DATA_HOME/korva/mapas (default ~/.local/share/korva/mapas). It writes the map's\n"
    "route facts (bc.pl) into $XDG_RUNTIME_DIR/korva, or $XDG_CACHE_HOME/korva (default\n"
    "~/.cache/korva), never into the install or the current folder. Started from a build's\n"
    "run folder, it reads and writes that folder.\n";

bool aconselhada = false;

// getenv, with the password database's home folder when HOME is not set.
const char* lerAmbiente(const char* nome) {
    const char* valor = std::getenv(nome);
    if ((!valor || !*valor) && std::string_view(nome) == "HOME") {
        if (const passwd* conta = getpwuid(getuid())) return conta->pw_dir;
    }
    return valor;
}

std::filesystem::path esteExecutavel() {
    std::error_code erro;
    const std::filesystem::path caminho = std::filesystem::read_symlink("/proc/self/exe", erro);
    return erro ? std::filesystem::path() : caminho;
}

}  // namespace

std::optional<int> responderOpcoes(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view opcao = argv[i];
        if (opcao == "--versao" || opcao == "--version") {
            std::printf("korva %s\n", versaoKorva());
            return 0;
        }
        if (opcao == "--ajuda" || opcao == "--help" || opcao == "-h") {
            std::fputs(AJUDA, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

bool prepararPastas() {
    PastasJogo pastas = resolverPastas(esteExecutavel(), lerAmbiente);
    const bool pronto = usarPastas(pastas);
    if (!pastas.aviso.empty()) {
        std::printf("korva: %s\n", pastas.aviso.c_str());
        std::fflush(stdout);
    }
    definirPastasJogo(std::move(pastas));
    return pronto;
}

void prepararMemoria() {
    static bool feito = false;
    if (feito) return;
    feito = true;
    // Blocks up to 32 MB come from the heap (glibc would map each big block on its own and unmap it when
    // freed, so its next use faults every page in again), and a freed heap is never handed back. The trim
    // threshold must stay above the pad, or the free below would give the pad straight back.
    constexpr unsigned long MEGA = 1ul << 20, PAGINA_GRANDE = 2 * MEGA;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * MEGA));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * RESERVA_HEAP));
    // One growth of the heap with RESERVA_HEAP to spare (address space only until touched), then the
    // advice over it, from the first 2 MB boundary past the old end: the next RESERVA_HEAP the game
    // allocates comes in large pages.
    // Through volatile pointers, as a compiler may otherwise drop an allocation nothing reads.
    void* volatile primeiro = std::malloc(1);  // the heap exists, at its usual size, before its end is read
    std::free(primeiro);
    mallopt(M_TOP_PAD, static_cast<int>(RESERVA_HEAP));
    const auto antes = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile bloco = std::malloc(MEGA);
    const auto depois = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t inicio = (antes + PAGINA_GRANDE - 1) & ~(PAGINA_GRANDE - 1);
    const std::uintptr_t fim = depois & ~(PAGINA_GRANDE - 1);
    if (antes != static_cast<std::uintptr_t>(-1) && fim > inicio)
        aconselhada = madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_HUGEPAGE) == 0;
    std::free(bloco);
    mallopt(M_TOP_PAD, static_cast<int>(MEGA));  // later growth, past the reserve, in steps of a megabyte
}

bool memoriaAconselhada() {
    return aconselhada;
}

OpcoesArranque lerOpcoesArranque(int argc, char** argv) {
    OpcoesArranque opcoes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--demo") {
            opcoes.demo = true;
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) opcoes.mapa = argv[++i];
        } else if (arg == "--acelerar" && i + 1 < argc) {
            char* fim = nullptr;
            const long n = std::strtol(argv[++i], &fim, 10);
            if (fim && *fim == '\0' && n >= 1 && n <= 100)
                opcoes.acelerar = static_cast<int>(n);
            else
                opcoes.erro = std::string("--acelerar quer um numero de 1 a 100: ") + argv[i];
        } else {
            opcoes.erro = "argumento desconhecido: " + arg;
        }
    }
    return opcoes;
}
