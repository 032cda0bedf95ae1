// rota/int386w.cpp — the game's Prolog engine: embedded SWI-Prolog behind the five calls of Int386w.
//
// SWI-Prolog can be started only once per process, so the engine is started by the first LoadProlog and
// every later LoadProlog opens a new session on the same engine: files consulted and dynamic facts of
// earlier sessions are dropped, so a new game record starts from an empty database. Sessions share that
// one database; the game keeps a single session for the whole run.
//
// The engine starts quietly (no banner, no init files, no packs, no signal handlers of its own) and reads
// Prolog text as ISO Latin-1, so the 8-bit names of map files come back as the same bytes. Every goal runs
// with its output captured and an empty input; one running longer than the limit is interrupted by a
// watchdog thread (a plain C++ thread, never a Prolog one) through a Prolog-only signal, and answered as an
// error.
#include "int386w.h"

#include <SWI-Prolog.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "motor_prolog.h"

namespace {

// Failure codes of LoadProlog.
constexpr int32_t FALHA_SEM_DIRECTORIO = -1;  // no SWI-Prolog home with a boot file was found
constexpr int32_t FALHA_INICIO = -2;          // PL_initialise refused to start
constexpr int32_t FALHA_AUXILIAR = -3;        // the engine started but our helper module did not load

// Helper predicates, loaded once into the module korva_motor.
//
// korva_responder(+Texto, -Estado, -Saida) reads one goal from Texto, runs it in module user for its first
// solution with an empty input, and answers Estado = sim, nao, tempo (interrupted) or erro(Mensagem), with
// what the goal wrote in Saida.
const char* const MODULO_AUXILIAR = R"PL(
:- module(korva_motor, [korva_responder/3, korva_nova_sessao/0]).

korva_responder(Texto, Estado, Saida) :-
    catch(korva_executar(Texto, Estado, Saida), Erro, korva_falha(Erro, Estado, Saida)).

korva_executar(Texto, Estado, Saida) :-
    term_string(Objectivo, Texto, [module(user)]),
    with_output_to(string(Saida), korva_sem_entrada(Objectivo, Estado)).

korva_sem_entrada(Objectivo, Estado) :-
    current_input(Antes),
    setup_call_cleanup(
        ( open_string("", Vazia), set_input(Vazia) ),
        ( call(user:Objectivo) -> Estado = sim ; Estado = nao ),
        ( set_input(Antes), close(Vazia) )).

korva_falha(korva_tempo_esgotado, tempo, "") :- !.
korva_falha(Erro, erro(Mensagem), "") :-
    korva_mensagem(Erro, Mensagem).

korva_mensagem(Erro, Mensagem) :-
    nonvar(Erro),
    Erro = error(_, _),
    catch(( '$messages':translate_message(Erro, Linhas, []),
            with_output_to(string(Texto), print_message_lines(current_output, '', Linhas)) ),
          _, fail),
    !,
    split_string(Texto, "\n", " \t\r", Partes),
    exclude(==(""), Partes, Cheias),
    atomic_list_concat(Cheias, ' ', Atomo),
    atom_string(Atomo, Mensagem).
korva_mensagem(Erro, Mensagem) :-
    format(string(Mensagem), "unhandled exception: ~q", [Erro]).

% A new session forgets the files consulted and the facts asserted by earlier ones. The engine's own
% settings in user (file search paths and other multifile hooks, whatever was there at start) stay.
korva_nova_sessao :-
    forall(( source_file(Ficheiro), \+ source_file_property(Ficheiro, module(_)) ),
           catch(unload_file(Ficheiro), _, true)),
    forall(( korva_dinamico_de_user(Cabeca), \+ korva_de_origem(Cabeca) ),
           catch(retractall(user:Cabeca), _, true)).

korva_dinamico_de_user(Cabeca) :-
    current_predicate(user:Nome/Aridade),
    functor(Cabeca, Nome, Aridade),
    predicate_property(user:Cabeca, dynamic),
    \+ predicate_property(user:Cabeca, multifile),
    \+ predicate_property(user:Cabeca, imported_from(_)).

:- dynamic korva_de_origem/1.

korva_guardar_origem :-
    forall(korva_dinamico_de_user(Cabeca), assertz(korva_de_origem(Cabeca))).

korva_recusar_halt :-
    cancel_halt('the game keeps its Prolog engine').

:- initialization(( set_prolog_flag(encoding, iso_latin_1),
                    at_halt(korva_motor:korva_recusar_halt),
                    korva_guardar_origem )).
)PL";

// The goal that may be interrupted now (0: none), and the one whose time ran out. The interrupt handler runs
// inside the engine at its next safe point and throws only while the goal it was meant for still runs, so an
// interrupt that arrives late does nothing.
std::atomic<int64_t> objectivoCorrente{0};
std::atomic<int64_t> objectivoEsgotado{0};

void aoInterromper(int /*sinal*/) {
    const int64_t id = objectivoCorrente.load();
    if (id == 0 || objectivoEsgotado.load() != id) return;
    const term_t excepcao = PL_new_term_ref();
    if (PL_put_atom_chars(excepcao, "korva_tempo_esgotado")) PL_raise_exception(excepcao);
}

// One watchdog thread for the process: armed for each goal, it interrupts the goal when its time is up, and
// again every half second while it keeps running (a goal may catch one interrupt and carry on).
class Vigia {
  public:
    explicit Vigia(int sinal) : sinal_(sinal), fio_([this] { vigiar(); }) { fio_.detach(); }

    void armar(int64_t id, double segundos, int fioProlog) {
        std::lock_guard<std::mutex> guarda(mutex_);
        id_ = id;
        fioProlog_ = fioProlog;
        prazo_ = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(segundos));
        mudou_.notify_one();
    }
    void desarmar() {
        std::lock_guard<std::mutex> guarda(mutex_);
        id_ = 0;
        mudou_.notify_one();
    }

  private:
    void vigiar() {
        std::unique_lock<std::mutex> guarda(mutex_);
        for (;;) {
            mudou_.wait(guarda, [this] { return id_ != 0; });
            const int64_t id = id_;
            if (mudou_.wait_until(guarda, prazo_, [this, id] { return id_ != id; })) continue;
            objectivoEsgotado.store(id);
            PL_thread_raise(fioProlog_, sinal_);
            prazo_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
    }

    std::mutex mutex_;
    std::condition_variable mudou_;
    int64_t id_ = 0;
    int fioProlog_ = 0;
    std::chrono::steady_clock::time_point prazo_;
    int sinal_;
    std::thread fio_;
};

struct Sessao {
    std::string objectivo;
    std::string resposta;
};

struct Motor {
    std::mutex mutex;
    int32_t inicio = 0;  // 0 not tried yet, 1 running, below 0 the failure code for every later load
    int32_t proximaSessao = 1;
    std::map<int32_t, Sessao> sessoes;
    double limite = 10;
    int64_t ultimoObjectivo = 0;
    Vigia* vigia = nullptr;  // lives as long as the process, like the engine
};

Motor& motor() {
    static Motor m;
    return m;
}

bool temFicheiroArranque(const std::filesystem::path& pasta) {
    std::error_code erro;
    return !pasta.empty() && std::filesystem::is_regular_file(pasta / "boot.prc", erro);
}

// Text of a Prolog atom or string as Latin-1 bytes; text beyond Latin-1 comes as UTF-8.
std::string textoProlog(term_t termo) {
    size_t tamanho = 0;
    char* texto = nullptr;
    if (PL_get_nchars(termo, &tamanho, &texto, CVT_ATOM | CVT_STRING | REP_ISO_LATIN_1 | BUF_DISCARDABLE))
        return std::string(texto, tamanho);
    if (PL_get_nchars(termo, &tamanho, &texto, CVT_ATOM | CVT_STRING | REP_UTF8 | BUF_DISCARDABLE))
        return std::string(texto, tamanho);
    if (PL_get_nchars(termo, &tamanho, &texto, CVT_WRITEQ | REP_UTF8 | BUF_DISCARDABLE))
        return std::string(texto, tamanho);
    return {};
}

std::string textoLimite(double segundos) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", segundos);
    return std::string("goal ran longer than ") + texto + " s and was stopped";
}

// Runs a 0-arity helper of korva_motor; true when it succeeded without an exception.
bool chamarAuxiliar(const char* nome) {
    const fid_t quadro = PL_open_foreign_frame();
    const int ok = PL_call_predicate(nullptr, PL_Q_CATCH_EXCEPTION, PL_predicate(nome, 0, "korva_motor"), 0);
    PL_discard_foreign_frame(quadro);
    return ok != 0;
}

bool carregarAuxiliar() {
    const fid_t quadro = PL_open_foreign_frame();
    const term_t abrir = PL_new_term_refs(2);
    bool ok =
        PL_put_chars(abrir, PL_STRING | REP_ISO_LATIN_1, static_cast<size_t>(-1), MODULO_AUXILIAR) &&
        PL_call_predicate(nullptr, PL_Q_CATCH_EXCEPTION, PL_predicate("open_string", 2, "system"), abrir);
    if (ok) {
        const term_t carregar = PL_new_term_refs(2);
        const term_t opcao = PL_new_term_ref();
        ok = PL_put_atom_chars(carregar, "korva_motor") &&
             PL_cons_functor(opcao, PL_new_functor(PL_new_atom("stream"), 1), abrir + 1) &&
             PL_put_nil(carregar + 1) && PL_cons_list(carregar + 1, opcao, carregar + 1) &&
             PL_call_predicate(nullptr, PL_Q_CATCH_EXCEPTION, PL_predicate("load_files", 2, "system"),
                               carregar);
        PL_call_predicate(nullptr, PL_Q_CATCH_EXCEPTION, PL_predicate("close", 1, "system"), abrir + 1);
    }
    PL_discard_foreign_frame(quadro);
    return ok;
}

// Starts the engine once. The C library's locale is put back afterwards: SWI-Prolog adopts the
// environment's, and the map reader and the knowledge-base writer rely on the "C" decimal point.
int32_t iniciarMotor() {
    const std::string pasta = directorioSwiProlog();
    if (pasta.empty()) return FALHA_SEM_DIRECTORIO;
    if (!PL_is_initialised(nullptr, nullptr)) {
        // The engine keeps pointers into its argument vector, so it lives as long as the process.
        static std::vector<std::string> argumentos = {
            "korva",      "--home=" + pasta, "-q", "--no-signals", "--sigalert=0", "--no-pce",
            "--no-packs", "--no-tty",        "-f", "none",         "-F",           "none"};
        static std::vector<char*> argv;
        argv.clear();
        for (auto& argumento : argumentos) argv.push_back(argumento.data());
        argv.push_back(nullptr);
        const char* localeActual = std::setlocale(LC_ALL, nullptr);
        const std::string locale = localeActual ? localeActual : "C";
        const int ok = PL_initialise(static_cast<int>(argumentos.size()), argv.data());
        std::setlocale(LC_ALL, locale.c_str());
        if (!ok) return FALHA_INICIO;
    }
    if (!carregarAuxiliar()) return FALHA_AUXILIAR;
    // A Prolog-only signal (no operating-system handler) for the watchdog's interrupts.
    pl_sigaction_t accao{};
    accao.sa_cfunction = aoInterromper;
    accao.sa_flags = PLSIG_SYNC;
    const int sinal = PL_sigaction(0, &accao, nullptr);
    if (sinal <= 0) return FALHA_AUXILIAR;
    motor().vigia = new Vigia(sinal);
    return 1;
}

// The calling thread must own a Prolog engine; a thread other than the one that started it gets its own.
bool prepararFio() {
    if (PL_thread_self() >= 0) return true;
    return PL_thread_attach_engine(nullptr) >= 0;
}

// Runs one goal and builds its answer text.
std::string responder(Motor& m, const std::string& objectivo) {
    std::string linhaObjectivo = objectivo;
    if (!linhaObjectivo.empty() && linhaObjectivo.back() == '\n') linhaObjectivo.pop_back();
    if (!linhaObjectivo.empty() && linhaObjectivo.back() == '\r') linhaObjectivo.pop_back();

    const int64_t id = ++m.ultimoObjectivo;
    std::string estado;
    std::string saida;
    const fid_t quadro = PL_open_foreign_frame();
    const term_t args = PL_new_term_refs(3);
    if (!PL_put_chars(args, PL_STRING | REP_ISO_LATIN_1, objectivo.size(), objectivo.data())) {
        estado = "! the goal could not be handed to the engine";
    } else {
        objectivoCorrente.store(id);
        m.vigia->armar(id, m.limite, PL_thread_self());
        const qid_t consulta = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION,
                                             PL_predicate("korva_responder", 3, "korva_motor"), args);
        const int ok = PL_next_solution(consulta);
        m.vigia->desarmar();
        const bool esgotado = objectivoEsgotado.load() == id;
        objectivoCorrente.store(0);
        if (esgotado) {
            // Stopped, even when the goal caught the interrupt and went on to an answer of its own.
            estado = "! " + textoLimite(m.limite);
        } else if (ok) {
            atom_t nome = 0;
            size_t aridade = 0;
            if (PL_get_name_arity(args + 1, &nome, &aridade) && aridade == 0) {
                const std::string valor = PL_atom_chars(nome);
                estado = valor == "sim" ? "yes" : valor == "nao" ? "no" : "! " + textoLimite(m.limite);
            } else {
                const term_t mensagem = PL_new_term_ref();
                estado =
                    "! " + (PL_get_arg(1, args + 1, mensagem) ? textoProlog(mensagem) : std::string("error"));
            }
            saida = textoProlog(args + 2);
        } else if (const term_t excepcao = PL_exception(consulta)) {
            // Only what the helper cannot catch gets this far: an abort, an exception while reporting one.
            char* nomeExcepcao = nullptr;
            if (PL_get_atom_chars(excepcao, &nomeExcepcao) && std::string(nomeExcepcao) == "$aborted")
                estado = "! goal aborted";
            else
                estado = "! unhandled exception " + textoProlog(excepcao);
        } else {
            estado = "! the engine gave no answer";
        }
        PL_close_query(consulta);
    }
    PL_discard_foreign_frame(quadro);

    std::string resposta = estado;
    resposta += '\n';
    resposta += linhaObjectivo;
    resposta += '\n';
    resposta += saida;
    return resposta;
}

const char* const SEM_MOTOR = "! the Prolog engine is not loaded\n";

}  // namespace

void definirLimiteObjectivo(double segundos) {
    std::lock_guard<std::mutex> guarda(motor().mutex);
    motor().limite = segundos > 0 ? segundos : 10;
}

double limiteObjectivo() {
    std::lock_guard<std::mutex> guarda(motor().mutex);
    return motor().limite;
}

std::string directorioSwiProlog() {
    namespace fs = std::filesystem;
    if (const char* ambiente = std::getenv("SWI_HOME_DIR"); ambiente && temFicheiroArranque(ambiente))
        return ambiente;
    std::vector<fs::path> candidatos;
    // Beside the library the game was linked with: <home>/lib/<arch>/libswipl.so in a build of SWI-Prolog,
    // <libdir>/libswipl.so with the home in <libdir>/../swi-prolog or ../swipl on distributions.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PL_initialise), &info) && info.dli_fname) {
        std::error_code erro;
        fs::path biblioteca = fs::canonical(info.dli_fname, erro);
        if (erro) biblioteca = info.dli_fname;
        const fs::path pasta = biblioteca.parent_path();
        candidatos.push_back(pasta.parent_path().parent_path());
        candidatos.push_back(pasta.parent_path());
        candidatos.push_back(pasta.parent_path() / "swi-prolog");
        candidatos.push_back(pasta.parent_path() / "swipl");
        candidatos.push_back(pasta / "swi-prolog");
        candidatos.push_back(pasta / "swipl");
    }
    for (const char* fixo : {"/usr/lib/swi-prolog", "/usr/lib/swipl", "/usr/local/lib/swipl",
                             "/usr/local/lib/swi-prolog", "/opt/local/lib/swipl"})
        candidatos.emplace_back(fixo);
    for (const auto& candidato : candidatos) {
        if (temFicheiroArranque(candidato)) return candidato.lexically_normal().string();
    }
    return {};
}

int32_t LoadProlog(const char* /*ficheiro*/, int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {
    Motor& m = motor();
    std::lock_guard<std::mutex> guarda(m.mutex);
    if (m.inicio == 0) m.inicio = iniciarMotor();
    if (m.inicio < 0) return m.inicio;
    if (!prepararFio()) return FALHA_INICIO;
    if (!m.sessoes.empty() || m.proximaSessao > 1) chamarAuxiliar("korva_nova_sessao");
    const int32_t sessao = m.proximaSessao++;
    m.sessoes[sessao] = Sessao{};
    return sessao;
}

void InitGoal(int32_t sessao, const char* objectivo) {
    Motor& m = motor();
    std::lock_guard<std::mutex> guarda(m.mutex);
    auto it = m.sessoes.find(sessao);
    if (it == m.sessoes.end()) return;
    it->second.objectivo = objectivo ? objectivo : "";
    it->second.resposta.clear();
}

const char* CallGoal(int32_t sessao) {
    Motor& m = motor();
    std::lock_guard<std::mutex> guarda(m.mutex);
    auto it = m.sessoes.find(sessao);
    if (it == m.sessoes.end() || m.inicio <= 0) return SEM_MOTOR;
    if (!prepararFio()) return SEM_MOTOR;
    // The engine keeps its own idea of the working directory; relative files follow the game's.
    PL_changed_cwd();
    it->second.resposta = responder(m, it->second.objectivo);
    return it->second.resposta.c_str();
}

void ExitGoal(int32_t sessao) {
    Motor& m = motor();
    std::lock_guard<std::mutex> guarda(m.mutex);
    auto it = m.sessoes.find(sessao);
    if (it == m.sessoes.end()) return;
    it->second.objectivo.clear();
    it->second.resposta.clear();
}

void HaltProlog(int32_t sessao) {
    Motor& m = motor();
    std::lock_guard<std::mutex> guarda(m.mutex);
    m.sessoes.erase(sessao);
}

Int386w::Int386w() {
    const int32_t resultado = LoadProlog("", 0, 0, 0);
    if (resultado > 0) {
        sessao = resultado;
    } else {
        erro = resultado;
    }
}

Int386w::~Int386w() {
    if (sessao != 0) HaltProlog(sessao);
}
