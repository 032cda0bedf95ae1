// torneio/envio_pontuacao.cpp — the submission and list threads, the queue's sending and the hand-over of
// their answers.
#include "envio_pontuacao.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>

#include "fila_pontuacoes.h"

struct EnvioPontuacao::Estado {
    std::atomic<bool> terminado{false};
    ResultadoEnvio resultado;  // written by the thread before `terminado`, read by the owner after it
};

namespace {

// Seconds the service's clock may run ahead of this one when a tournament has just opened.
constexpr long long FOLGA_RELOGIO = 60;

std::atomic<int> chamadasVivas{0};

// Held by every call's thread for its whole run: counts it among the calls still alive, abandoned ones
// included, so that a test can let them all end before it does.
class ChamadaViva {
  public:
    ChamadaViva() { chamadasVivas.fetch_add(1); }
    ~ChamadaViva() { chamadasVivas.fetch_sub(1); }
    ChamadaViva(const ChamadaViva&) = delete;
    ChamadaViva& operator=(const ChamadaViva&) = delete;
};

// The lock beside the queue file, held while its scores are sent: two sendings would send one score twice.
class TrincoFila {
  public:
    explicit TrincoFila(const std::string& ficheiro) {
        fd_ = ::open((ficheiro + ".trinco").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~TrincoFila() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    TrincoFila(const TrincoFila&) = delete;
    TrincoFila& operator=(const TrincoFila&) = delete;

  private:
    int fd_ = -1;
};

// The service's reason in the toolkit's report (the fault string, quoted on its second line), else the
// report's first line.
std::string motivoFalha(const std::string& r) {
    const size_t a = r.find('"'), b = a == std::string::npos ? a : r.find('"', a + 1);
    return b == std::string::npos ? r.substr(0, r.find('\n')) : r.substr(a + 1, b - a - 1);
}

void linhaConsola(const std::string& texto) {
    std::printf("%s\n", texto.c_str());
    std::fflush(stdout);
}

}  // namespace

ResultadoEnvio enviarFila(const TarefaFila& tarefa) {
    ResultadoEnvio resultado;
    TrincoFila trinco(tarefa.ficheiroFila);
    std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(tarefa.endpoint);
    if (!cliente) return resultado;
    identificarJogador(*cliente, tarefa.nomeJogador);

    if (!tarefa.senhaMd5.empty()) {
        cliente->definirCredenciais(tarefa.utilizador, tarefa.senhaMd5);
        if (!cliente->credenciaisSeguras()) {
            linhaConsola(
                "A senha do jogador só segue por https ou para este computador; as pontuações "
                "ficam guardadas");
            return resultado;
        }
        std::string falha;
        const std::optional<int> entrada =
            entrarTorneio(cliente.get(), tarefa.utilizador, tarefa.senhaMd5, falha);
        if (!entrada) {
            if (!falha.empty()) std::fputs(falha.c_str(), stdout);
            return resultado;  // unreachable: everything stays
        }
        if (*entrada == 0) {
            linhaConsola("O serviço de torneios recusou a senha do jogador; as pontuações ficam guardadas");
            resultado.desfecho = DesfechoEnvio::SenhaRecusada;
            return resultado;
        }
    }

    std::map<int, RespostaTorneios> listas;  // map number -> its tournaments, asked once per sending
    auto listaDoMapa = [&](int mapa) -> const RespostaTorneios& {
        auto it = listas.find(mapa);
        if (it == listas.end())
            it = listas.emplace(mapa, listarTorneios(cliente.get(), tarefa.utilizador, mapa)).first;
        return it->second;
    };
    // A map's first use opens its tournament at the service's present second, which may be past this
    // clock: read before asking, and this machine's own coarse clock lags by a few milliseconds besides.
    // So a tournament that opened within FOLGA_RELOGIO of it counts as open, or the score would be refused
    // and dropped; the service itself judges every score against its dates.
    const long long agora = static_cast<long long>(std::time(nullptr));

    const FilaLida inicial = lerFila(tarefa.ficheiroFila);
    if (!inicial.aviso.empty()) linhaConsola(inicial.aviso);
    for (const PontuacaoGuardada& p : inicial.pontuacoes) {
        const bool aguardada = p.numero == tarefa.aguardada;
        PedidoPontuacao pedido{p.utilizador, p.mapa, p.torneio, p.pontuacao};
        std::string nomeTorneio;
        if (pedido.torneio == 0 || aguardada) {
            const RespostaTorneios& lista = listaDoMapa(p.mapa);
            if (!lista.sucesso) {
                if (!lista.relatorioFalha.empty()) std::fputs(lista.relatorioFalha.c_str(), stdout);
                break;  // unreachable: this score and the later ones wait for the next sending
            }
            for (const TorneioListado& t : lista.torneios) {
                if (pedido.torneio == 0 &&
                    torneioAberto(t, std::clamp(t.inicio, agora, agora + FOLGA_RELOGIO)))
                    pedido.torneio = t.id;
                if (t.id == pedido.torneio) {
                    nomeTorneio = t.nome;
                    break;
                }
            }
        }
        RespostaTorneio resposta;
        if (pedido.torneio == 0) {
            resposta.recusada = true;
            resposta.relatorioFalha = "Não há torneio aberto no mapa " + std::to_string(p.mapa);
        } else {
            // The name goes only with the player's own scores: one queued before the player had a name
            // went as the shared player, who must not be renamed.
            identificarJogador(*cliente, p.utilizador == tarefa.utilizador ? tarefa.nomeJogador : "");
            resposta = submeterResultados(cliente.get(), pedido);
        }
        if (!resposta.sucesso && !resposta.recusada) {
            if (!resposta.relatorioFalha.empty()) std::fputs(resposta.relatorioFalha.c_str(), stdout);
            break;  // the service cannot be reached now: the rest stays, in order
        }
        std::string erro;
        if (!retirarFila(tarefa.ficheiroFila, p.numero, erro)) {
            linhaConsola("Fila de pontuações: " + erro);
            break;  // it could not leave the queue: stop rather than send it again
        }
        if (resposta.recusada) {
            const std::string motivo = motivoFalha(resposta.relatorioFalha);
            linhaConsola("Pontuação de " + std::to_string(static_cast<long long>(p.pontuacao)) +
                         " s no mapa " + std::to_string(p.mapa) +
                         " recusada pelo serviço e descartada: " + motivo);
        } else {
            ++resultado.enviadas;
        }
        if (aguardada) {
            resultado.desfecho = resposta.sucesso ? DesfechoEnvio::Enviada : DesfechoEnvio::Recusada;
            resultado.resposta = std::move(resposta);
            resultado.torneio = pedido.torneio;
            resultado.nomeTorneio = nomeTorneio;
        }
    }
    return resultado;
}

// The credentials are read on the caller's thread: they make the score the player's (a closed tournament
// needs them); without them the game submits as its fixed player.
EnvioPontuacao::EnvioPontuacao(std::string endpoint, double pontuacao)
    : EnvioPontuacao(std::move(endpoint), pontuacao, credenciaisTorneio()) {}

EnvioPontuacao::EnvioPontuacao(std::string endpoint, double pontuacao,
                               const std::optional<CredenciaisTorneio>& credenciais)
    : EnvioPontuacao(std::move(endpoint),
                     Submissao{credenciais ? credenciais->utilizador : UTILIZADOR_TORNEIO, MAPA_TORNEIO,
                               credenciais ? credenciais->torneio : ID_TORNEIO, pontuacao},
                     credenciais ? credenciais->nome : "", credenciais ? credenciais->senha : "") {}

EnvioPontuacao::EnvioPontuacao(std::string endpoint, PedidoPontuacao pedido, std::string nomeJogador,
                               std::string senhaMd5)
    : estado_(std::make_shared<Estado>()) {
    fio_ = std::thread([estado = estado_, endpoint = std::move(endpoint), pedido,
                        nome = std::move(nomeJogador), senha = std::move(senhaMd5)] {
        const ChamadaViva viva;
        RespostaTorneio resposta;
        {
            std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
            if (cliente) {
                identificarJogador(*cliente, nome);
                if (!senha.empty()) cliente->definirCredenciais(pedido.utilizador, senha);
            }
            resposta = submeterResultados(cliente.get(), pedido);
        }
        estado->resultado.torneio = pedido.torneio;
        estado->resultado.desfecho = resposta.sucesso    ? DesfechoEnvio::Enviada
                                     : resposta.recusada ? DesfechoEnvio::Recusada
                                                         : DesfechoEnvio::Guardada;
        estado->resultado.resposta = std::move(resposta);
        estado->terminado.store(true, std::memory_order_release);
    });
}

EnvioPontuacao::EnvioPontuacao(TarefaFila tarefa) : estado_(std::make_shared<Estado>()) {
    fio_ = std::thread([estado = estado_, tarefa = std::move(tarefa)] {
        const ChamadaViva viva;
        estado->resultado = enviarFila(tarefa);
        estado->terminado.store(true, std::memory_order_release);
    });
}

EnvioPontuacao::~EnvioPontuacao() {
    if (!fio_.joinable()) return;
    if (terminado())
        fio_.join();
    else
        fio_.detach();  // holds only its share of `estado_`; the time-outs end it
}

int chamadasTorneioVivas() {
    return chamadasVivas.load();
}

bool EnvioPontuacao::terminado() const {
    return estado_->terminado.load(std::memory_order_acquire);
}

const RespostaTorneio& EnvioPontuacao::resposta() const {
    return estado_->resultado.resposta;
}

const ResultadoEnvio& EnvioPontuacao::resultado() const {
    return estado_->resultado;
}

struct ConsultaTorneios::Estado {
    std::atomic<bool> terminado{false};
    RespostaTorneios resposta;
};

ConsultaTorneios::ConsultaTorneios(std::string endpoint, std::string nomeJogador, int utilizador, int mapa)
    : estado_(std::make_shared<Estado>()), mapa_(mapa) {
    fio_ = std::thread(
        [estado = estado_, endpoint = std::move(endpoint), nome = std::move(nomeJogador), utilizador, mapa] {
            const ChamadaViva viva;
            RespostaTorneios resposta;
            {
                std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
                if (cliente) identificarJogador(*cliente, nome);
                resposta = listarTorneios(cliente.get(), utilizador, mapa);
            }
            estado->resposta = std::move(resposta);
            estado->terminado.store(true, std::memory_order_release);
        });
}

ConsultaTorneios::~ConsultaTorneios() {
    if (!fio_.joinable()) return;
    if (terminado())
        fio_.join();
    else
        fio_.detach();
}

bool ConsultaTorneios::terminado() const {
    return estado_->terminado.load(std::memory_order_acquire);
}

const RespostaTorneios& ConsultaTorneios::resposta() const {
    return estado_->resposta;
}

int linhaDoJogador(const std::vector<Classificacao>& linhas, const std::string& nome, double pontuacao) {
    const std::string procurado = nome.empty() ? "Jogador" : nome;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].nome == procurado && linhas[i].pontuacao == pontuacao) return static_cast<int>(i);
    return -1;
}

std::string avisoDesfecho(const ResultadoEnvio& resultado) {
    switch (resultado.desfecho) {
        case DesfechoEnvio::Enviada:
            return {};
        case DesfechoEnvio::Guardada:
            return "Pontuação guardada; será enviada mais tarde";
        case DesfechoEnvio::SenhaRecusada:
            return "O serviço recusou a senha; pontuação guardada";
        case DesfechoEnvio::Recusada: {
            const std::string& r = resultado.resposta.relatorioFalha;
            // The toolkit's report: a first line, then the fault string in quotes on the second.
            const size_t a = r.find('"'), b = a == std::string::npos ? a : r.find('"', a + 1);
            const std::string motivo =
                b == std::string::npos ? r.substr(0, r.find('\n')) : r.substr(a + 1, b - a - 1);
            return "O serviço recusou a pontuação: " + motivo.substr(0, 60);
        }
    }
    return {};
}

std::string datasTorneio(const TorneioListado& torneio) {
    auto data = [](long long t) {
        const std::time_t segundos = static_cast<std::time_t>(t);
        std::tm partes{};
        if (!gmtime_r(&segundos, &partes)) return std::string("?");
        char texto[32];
        std::strftime(texto, sizeof texto, "%d/%m/%Y", &partes);
        return std::string(texto);
    };
    return data(torneio.inicio) + " – " + data(torneio.fim);
}
