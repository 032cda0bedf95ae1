// tests/bench/cena.cpp — what a frame of the 3D city costs, and how long the game takes to show its menu.
//
// bench_cena [--quadros N] [--imagens PASTA] [--mapa NOME] [--so-quadros] [--so-arranque N]
//   Runs in the game's run folder. For each shipped map and a generated 300-node map it draws N frames of
//   the planning view and N of the driving view at 800 x 600 in a hidden window and prints the CPU time
//   per frame (the whole process, so Mesa's rendering threads count) as median and 95th percentile, the
//   wall time and the first frame after the map load (with the fresh pages it touched: each one a fault in
//   the kernel, most of what a first frame costs); beside them, in the same window, an empty frame
//   (clear and swap) and a frame of the sky alone, and each view's ratio to the sky alone (the figure to
//   steer by, as absolute times vary between machines), against frames of the sky drawn between the
//   view's own. Then a table of the passes of each view (sky, ground, roads, facades, truck, labels,
//   panels), each waited for to its end. Then it starts the game itself (a child process) to time the
//   first menu frame from process start, and leaves one game in the planning view, one on the bay screen
//   and one in the menu for ten seconds each to see what share of a core they use. With --imagens it writes
//   each view as PPM at noon and at 23:00, with the labels at a fixed angle, for comparing frames across
//   changes. With --so-arranque N it only times N start-ups.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// GCC 12 warns falsely (-Wrestrict) on the generator's string concatenation once it is inlined at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "../rota/gerador_mapas.h"
#pragma GCC diagnostic pop
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "passos.h"

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

constexpr int LARGURA = 800;
constexpr int ALTURA = 600;
constexpr int QUADROS_AQUECIMENTO = 5;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double desde(Relogio::time_point inicio) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
}

double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

struct Medida {
    std::string mapa, vista;
    size_t nodos = 0, ramos = 0;
    double mediana = 0, p95 = 0, parede = 0, primeiro = 0;
    long faltasPrimeiro = 0;          // fresh pages the first frame touched (each a fault in the kernel)
    double ceu = 0;                   // the sky-only frame's median, drawn between this view's, for the ratio
    std::vector<double> passos = {};  // ms of CPU per pass (Passo order), median over the pass frames
};

constexpr int NUM_PASSOS = static_cast<int>(Passo::Total);
constexpr int QUADROS_PASSOS = 40;

// The pass marker: waits for the renderer, then charges the CPU time since the last mark to the pass.
std::vector<double> passosQuadro(NUM_PASSOS, 0.0);
double ultimaMarca = 0;
void marcarTempo(Passo acabado) {
    glFinish();
    const double agora = cpuMs();
    passosQuadro[static_cast<size_t>(acabado)] += agora - ultimaMarca;
    ultimaMarca = agora;
}

void escreverPpm(const fs::path& ficheiro) {
    std::vector<unsigned char> pixeis(static_cast<size_t>(LARGURA * ALTURA * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, LARGURA, ALTURA, GL_RGB, GL_UNSIGNED_BYTE, pixeis.data());
    std::ofstream f(ficheiro, std::ios::binary);
    f << "P6\n" << LARGURA << " " << ALTURA << "\n255\n";
    for (int y = ALTURA - 1; y >= 0; --y)  // OpenGL rows come bottom first
        f.write(reinterpret_cast<const char*>(&pixeis[static_cast<size_t>(y * LARGURA * 3)]), LARGURA * 3);
}

// One frame as the display callback draws it, waited for to the end.
double quadro(double& paredeMs) {
    const auto inicio = Relogio::now();
    const double cpu = cpuMs();
    desenharQuadro();
    glFinish();
    paredeMs = desde(inicio);
    return cpuMs() - cpu;
}

// Sets the game clock to `hora`:00 with the sky of that hour, as a game started then would have it.
void porHora(int32_t hora) {
    jogo->mapa.horaInicial = hora;  // the sky follows the start hour
    jogo->mapa.minutoInicial = 0;
    jogo->viagem.tempoDecorrido = 0;
}

// The limits of the same window: nothing but clear and swap, and the sky alone in the current view.
double quadroVazio() {
    const double cpu = cpuMs();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    glFinish();
    return cpuMs() - cpu;
}

double quadroCeu() {
    const double cpu = cpuMs();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    desenharCeu(*jogo, colocarCamara(*jogo));
    glutSwapBuffers();
    glFinish();
    return cpuMs() - cpu;
}

template <class Quadro>
double medianaDe(int quadros, Quadro&& q) {
    for (int i = 0; i < QUADROS_AQUECIMENTO; ++i) q();
    std::vector<double> cpu;
    for (int i = 0; i < quadros; ++i) cpu.push_back(q());
    return percentil(cpu, 0.5);
}

Medida medirVista(const std::string& mapa, Estado estado, int quadros, const std::string& pastaImagens) {
    mudarEstado(estado);
    redimensionar(LARGURA, ALTURA);
    Medida m{mapa, estado == ESTADO_PLANEAMENTO ? "planeamento" : "condução", jogo->mapa.grafo->nodos.size(),
             jogo->mapa.grafo->ramos.size()};
    double parede = 0;
    rusage antes{}, depois{};
    getrusage(RUSAGE_SELF, &antes);
    m.primeiro = quadro(parede);
    getrusage(RUSAGE_SELF, &depois);
    m.faltasPrimeiro = depois.ru_minflt - antes.ru_minflt;
    for (int i = 0; i < QUADROS_AQUECIMENTO; ++i) quadroCeu(), quadro(parede);
    // The view's frames come in runs of ten between runs of ten of the sky alone, and the ratio compares
    // their medians: on a shared machine the speed drifts by a tenth or more within a run, and frames
    // drawn minutes apart would measure the drift as much as the view. (A frame of one right after one
    // of the other pays for the caches the other left: in runs, that is one frame in ten, which the
    // median leaves out.)
    std::vector<double> cpu, paredes, ceu;
    constexpr int SERIE = 10;
    for (int feitos = 0; feitos < quadros; feitos += SERIE) {
        const int n = std::min(SERIE, quadros - feitos);
        for (int i = 0; i < n; ++i) ceu.push_back(quadroCeu());
        for (int i = 0; i < n; ++i) {
            cpu.push_back(quadro(parede));
            paredes.push_back(parede);
        }
    }
    m.mediana = percentil(cpu, 0.5);
    m.ceu = percentil(ceu, 0.5);
    m.p95 = percentil(cpu, 0.95);
    m.parede = percentil(paredes, 0.5);

    // The passes, each waited for to its end (so their sum exceeds a frame drawn in one go).
    std::vector<std::vector<double>> porPasso(NUM_PASSOS);
    definirMarcadorPassos(marcarTempo);
    for (int i = 0; i < QUADROS_PASSOS; ++i) {
        std::fill(passosQuadro.begin(), passosQuadro.end(), 0.0);
        glFinish();
        ultimaMarca = cpuMs();
        desenharQuadro();
        glFinish();
        for (int p = 0; p < NUM_PASSOS; ++p)
            porPasso[static_cast<size_t>(p)].push_back(passosQuadro[static_cast<size_t>(p)]);
    }
    definirMarcadorPassos(nullptr);
    for (const auto& v : porPasso) m.passos.push_back(percentil(v, 0.5));

    if (!pastaImagens.empty()) {
        const int32_t hora = jogo->mapa.horaInicial, minuto = jogo->mapa.minutoInicial;
        const int32_t decorrido = jogo->viagem.tempoDecorrido;
        for (const auto& [h, nome] : {std::pair{12, "dia"}, std::pair{23, "noite"}}) {
            porHora(h);
            desenharQuadro();
            glFinish();
            escreverPpm(fs::path(pastaImagens) /
                        (mapa + "_" + (estado == ESTADO_PLANEAMENTO ? "planeamento" : "conducao") + "_" +
                         nome + ".ppm"));
        }
        jogo->mapa.horaInicial = hora, jogo->mapa.minutoInicial = minuto;
        jogo->viagem.tempoDecorrido = decorrido;
    }
    return m;
}

// The generated map goes into a scratch folder and into the catalogue's first free entry.
int catalogarMapaGerado() {
    const fs::path pasta = fs::temp_directory_path() / "korva_bench_cena";
    fs::create_directories(pasta);
    const fs::path ficheiro = pasta / "gerado_300.txt";
    OpcoesMapa opcoes;
    opcoes.nodos = 300;
    opcoes.pontos = 12;
    opcoes.semente = 14;
    std::ofstream(ficheiro, std::ios::binary) << gerarMapa(opcoes);
    const int indice = numMapas;
    if (static_cast<size_t>(indice) >= ficheirosMapas.size()) return -1;
    ficheirosMapas[static_cast<size_t>(indice)] = ficheiro.string();
    return indice;
}

std::string nomeMapa(const std::string& caminho) {
    return fs::path(caminho).stem().string();
}

std::vector<Medida> medirMapas(int quadros, const std::string& pastaImagens, const std::string& soMapa) {
    int argc = 1;
    char nome[] = "bench_cena";
    char* argv[] = {nome, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(LARGURA, ALTURA);
    glutCreateWindow("bench_cena");
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    inicializar();
    const int gerado = catalogarMapaGerado();
    std::vector<Medida> medidas;
    for (int n = 0; n < numMapas + (gerado >= 0 ? 1 : 0); ++n) {
        const std::string caminho = ficheirosMapas[static_cast<size_t>(n)];
        if (!soMapa.empty() && nomeMapa(caminho) != soMapa) continue;
        if (!iniciarJogo(n)) {
            std::fprintf(stderr, "mapa %s recusado\n", caminho.c_str());
            continue;
        }
        prepararCeu(*jogo);  // what the game's window loads when a map starts
        for (Estado estado : {ESTADO_PLANEAMENTO, ESTADO_CONDUCAO})
            medidas.push_back(medirVista(nomeMapa(caminho), estado, quadros, pastaImagens));
        // The limits, in the planning view of this map (the sky box costs the same from any camera).
        mudarEstado(ESTADO_PLANEAMENTO);
        Medida vazio{nomeMapa(caminho), "vazio", jogo->mapa.grafo->nodos.size(),
                     jogo->mapa.grafo->ramos.size()};
        vazio.mediana = medianaDe(quadros, quadroVazio);
        Medida ceu{nomeMapa(caminho), "só céu", jogo->mapa.grafo->nodos.size(),
                   jogo->mapa.grafo->ramos.size()};
        ceu.mediana = medianaDe(quadros, quadroCeu);
        vazio.ceu = ceu.ceu = ceu.mediana;
        medidas.push_back(vazio);
        medidas.push_back(ceu);
    }
    return medidas;
}

// --- the game itself, in a child process ---------------------------------------------------------------

// Child: the game's own start-up, then its first menu frame; one byte on the pipe when it is on screen.
[[noreturn]] void filhoArranque(int fd, char* programa) {
    int argc = 1;
    char* argv[] = {programa, nullptr};
    abrirJanelaJogo(argc, argv);
    desenharQuadro();
    glFinish();
    const char um = 1;
    if (write(fd, &um, 1) != 1) _exit(2);
    _exit(0);
}

// Child: the game started on map n and left in state `estado` (planning, the bay or the menu) in its own
// main loop.
[[noreturn]] void filhoOcioso(int n, int numeroEstado, char* programa) {
    const auto estado = static_cast<Estado>(numeroEstado);
    int argc = 1;
    char* argv[] = {programa, nullptr};
    abrirJanelaJogo(argc, argv);
    menu.mapaSeleccionado = n;
    menu.accaoPendente = ENTRADA_MAPA;
    executarAccaoMenu();
    if (estado == ESTADO_MENU)
        sairParaMenu();
    else if (estado != ESTADO_PLANEAMENTO)
        mudarEstado(estado);
    glutMainLoop();
    _exit(0);
}

pid_t lancar(const std::vector<std::string>& argumentos) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ALSOFT_DRIVERS", "null", 1);  // a sound device that plays nowhere, so the music loads
        std::vector<char*> argv;
        for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDOUT_FILENO);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    return pid;
}

// Wall time from fork to the child's first menu frame, in ms; negative when the child failed.
double medirArranque() {
    int tubo[2];
    if (pipe(tubo) != 0) return -1;
    const auto inicio = Relogio::now();
    const pid_t pid = lancar({"bench_cena", "--arranque-filho", std::to_string(tubo[1])});
    close(tubo[1]);
    char c = 0;
    const bool chegou = read(tubo[0], &c, 1) == 1;
    const double ms = desde(inicio);
    close(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    return chegou ? ms : -1;
}

double ticksCpu(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string linha;
    std::getline(f, linha);
    const auto fecho = linha.rfind(')');
    if (fecho == std::string::npos) return -1;
    std::vector<std::string> campos;
    size_t i = fecho + 2;
    while (i < linha.size()) {
        const size_t j = linha.find(' ', i);
        campos.push_back(linha.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    if (campos.size() < 13) return -1;
    return std::stod(campos[11]) + std::stod(campos[12]);  // utime + stime of every thread
}

// Share of one core used by the game left in state `estado` on map n, over `segundos` seconds.
double medirOcioso(int n, Estado estado, double segundos) {
    const pid_t pid =
        lancar({"bench_cena", "--ocioso-filho", std::to_string(n), std::to_string(static_cast<int>(estado))});
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // start-up and the first frames
    const double t0 = ticksCpu(pid);
    const auto inicio = Relogio::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(segundos));
    const double t1 = ticksCpu(pid);
    const double parede = desde(inicio) / 1000;
    kill(pid, SIGKILL);
    int fim = 0;
    waitpid(pid, &fim, 0);
    if (t0 < 0 || t1 < 0) return -1;
    return (t1 - t0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / parede;
}

}  // namespace

int main(int argc, char** argv) {
    prepararMemoria();  // first, as the game's main does
    if (std::getenv("DISPLAY") == nullptr) {
        std::fputs("bench_cena needs an X display: run it under xvfb-run -a\n", stderr);
        return 1;
    }
    fs::current_path(KORVA_RUN_DIR);
    if (argc >= 3 && std::strcmp(argv[1], "--arranque-filho") == 0)
        filhoArranque(std::atoi(argv[2]), argv[0]);
    if (argc >= 4 && std::strcmp(argv[1], "--ocioso-filho") == 0)
        filhoOcioso(std::atoi(argv[2]), std::atoi(argv[3]), argv[0]);

    int quadros = 200;
    std::string pastaImagens;
    bool soQuadros = false;  // --so-quadros: the frame table only, no child processes
    int soArranque = 0;      // --so-arranque N: only N start-ups, timed
    std::string soMapa;      // --mapa NOME: that map only
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--so-quadros") == 0) soQuadros = true;
        if (i + 1 >= argc) break;
        if (std::strcmp(argv[i], "--quadros") == 0)
            quadros = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--so-arranque") == 0)
            soArranque = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--mapa") == 0)
            soMapa = argv[++i];
        else if (std::strcmp(argv[i], "--imagens") == 0)
            pastaImagens = fs::absolute(argv[++i]).string();
    }
    if (!pastaImagens.empty()) fs::create_directories(pastaImagens);
    if (soArranque > 0) {
        std::vector<double> arranques;
        for (int i = 0; i < soArranque; ++i) arranques.push_back(medirArranque());
        std::printf("arranque até ao primeiro quadro do menu: mediana %.0f ms (min %.0f, máx %.0f) em %zu\n",
                    percentil(arranques, 0.5), *std::min_element(arranques.begin(), arranques.end()),
                    *std::max_element(arranques.begin(), arranques.end()), arranques.size());
        return 0;
    }

    // The child processes come first, while this process has no window of its own yet.
    std::vector<double> arranques;
    struct Ocioso {
        const char* nome;
        Estado estado;
        double nucleo;
    };
    std::vector<Ocioso> ociosos = {
        {"planeamento", ESTADO_PLANEAMENTO, -1}, {"baía", ESTADO_CARGA, -1}, {"menu", ESTADO_MENU, -1}};
    if (!soQuadros) {
        for (int i = 0; i < 5; ++i) arranques.push_back(medirArranque());
        listarMapas();
        int grande = 0;
        for (int n = 0; n < numMapas; ++n)
            if (nomeMapa(ficheirosMapas[static_cast<size_t>(n)]) == "cidade_grande") grande = n;
        for (Ocioso& o : ociosos) o.nucleo = medirOcioso(grande, o.estado, 10);
    }

    // The table goes to the real standard output; the game's own console lines go nowhere.
    FILE* saida = fdopen(dup(STDOUT_FILENO), "w");
    if (!saida || !std::freopen("/dev/null", "w", stdout)) return 1;
    const std::vector<Medida> medidas = medirMapas(quadros, pastaImagens, soMapa);

    std::fprintf(saida, "\n%d quadros por vista, 800 x 600; ms de CPU do processo por quadro\n\n", quadros);
    std::fprintf(saida, "%-16s %5s %6s  %-12s %8s %8s %9s %10s %7s %8s\n", "mapa", "nós", "ramos", "vista",
                 "mediana", "p95", "parede", "1.º quadro", "÷ céu", "faltas");
    for (const Medida& m : medidas) {
        if (m.vista == "vazio" || m.vista == "só céu")
            std::fprintf(saida, "%-16s %5zu %6zu  %-12s %8.2f %8s %9s %10s %7.2f\n", m.mapa.c_str(), m.nodos,
                         m.ramos, m.vista.c_str(), m.mediana, "", "", "", m.mediana / m.ceu);
        else
            std::fprintf(saida, "%-16s %5zu %6zu  %-12s %8.2f %8.2f %9.2f %10.2f %7.2f %8ld\n",
                         m.mapa.c_str(), m.nodos, m.ramos, m.vista.c_str(), m.mediana, m.p95, m.parede,
                         m.primeiro, m.mediana / m.ceu, m.faltasPrimeiro);
    }
    std::fprintf(saida, "\npassos (ms de CPU, cada um esperado até ao fim; mediana de %d quadros)\n\n",
                 QUADROS_PASSOS);
    std::fprintf(saida, "%-16s %-12s", "mapa", "vista");
    for (const char* nome : NOMES_PASSOS) std::fprintf(saida, " %9s", nome);
    std::fprintf(saida, "\n");
    for (const Medida& m : medidas) {
        if (m.passos.empty()) continue;
        std::fprintf(saida, "%-16s %-12s", m.mapa.c_str(), m.vista.c_str());
        for (double p : m.passos) std::fprintf(saida, " %9.2f", p);
        std::fprintf(saida, "\n");
    }
    if (soQuadros) return 0;
    std::fprintf(saida,
                 "\narranque até ao primeiro quadro do menu: mediana %.0f ms (min %.0f, máx %.0f) em %zu\n",
                 percentil(arranques, 0.5), *std::min_element(arranques.begin(), arranques.end()),
                 *std::max_element(arranques.begin(), arranques.end()), arranques.size());
    for (const Ocioso& o : ociosos)
        std::fprintf(saida, "jogo parado (%s, cidade_grande, 10 s): %.1f %% de um núcleo\n", o.nome,
                     o.nucleo * 100);
    return 0;
}
