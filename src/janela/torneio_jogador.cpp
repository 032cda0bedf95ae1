// janela/torneio_jogador.cpp — the player file, the queue and the tournament list joined to the menu and
// the game tick.
#include "torneio_jogador.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "torneio/torneio.h"

namespace {

// Filled by prepararJogador, made on demand by escolherTorneio, replaced by guardarEcraJogador and
// put back as it was when that save fails, so memory and file agree.
std::optional<Jogador> jogador;  // nothing: no player set up (or the file was refused)
// The sending of the last end of game; a newer end of game replaces it, so a late answer can never reach a
// newer game's ranking (the queue keeps whatever it did not send).
std::unique_ptr<EnvioPontuacao> envioFinal;
std::unique_ptr<EnvioPontuacao> envioArranque;  // the waiting scores sent at start-up
std::unique_ptr<ConsultaTorneios> consulta;     // the tournament list being fetched
// Taken when the score is sent, so recolherRanking marks the row of the name the score went with,
// even if the player renames meanwhile.
std::string nomeEnviado;                        // the name the last end of game's score went with
// Set true before each direct sending and cleared only once the score is in the queue;
// recolherRanking uses it to choose between printing the failure report itself and avisoDesfecho.
bool envioSemFila = false;                      // that score went straight out, with no queue behind it
// Compared with the finished consulta's map, so a list fetched for a map the player has since left
// is dropped.
int32_t mapaTorneios = 0;                       // the map number of the list on screen

// A missing folder gives an empty path, and callers take that as "no file": prepararJogador reads
// nothing, enviarPontuacaoFinal sends without queueing, guardarJogador refuses to save.
std::string ficheiro(const std::filesystem::path& pasta, const char* nome) {
    return pasta.empty() ? std::string() : (pasta / nome).string();
}
std::string ficheiroJogador() {
    return ficheiro(pastasJogo().configuracaoJogador, "jogador");
}
std::string ficheiroFila() {
    return ficheiro(pastasJogo().dadosJogador, "fila_pontuacoes");
}
std::string ficheiroMelhores() {
    return ficheiro(pastasJogo().dadosJogador, "melhores_tempos");
}

// Flushed at once so console lines appear as they happen even when stdout is buffered.
void linha(const std::string& texto) {
    std::printf("%s\n", texto.c_str());
    std::fflush(stdout);
}

// The queued-sending job. `aguardada` is 0 at start-up and on a failed append (where only its
// password is used), else the queue number of the score just added. The password goes only with a
// non-empty name, and utilizadorDe gets null when there is no player.
TarefaFila tarefa(int64_t aguardada) {
    TarefaFila t;
    t.endpoint = enderecoTorneio();
    t.ficheiroFila = ficheiroFila();
    t.nomeJogador = jogador ? jogador->nome : "";
    t.utilizador = utilizadorDe(jogador ? &*jogador : nullptr);
    t.senhaMd5 = jogador && !jogador->nome.empty() ? jogador->senhaMd5 : "";
    t.aguardada = aguardada;
    return t;
}

// The tournament a score on `mapa` goes to: the closed one set on the player screen, else the one chosen
// on the list for that map, else 0 (the map's open tournament, looked up when it is sent).
int32_t torneioPara(int32_t mapa) {
    if (!jogador) return 0;
    if (jogador->torneioFechado > 0) return jogador->torneioFechado;
    // Example: with no closed tournament and escolhas {3: 17}, map 3 gives 17 and map 5 gives 0.
    const auto it = jogador->escolhas.find(mapa);
    return it == jogador->escolhas.end() ? 0 : it->second;
}

// Precondition: `jogador` holds a value, since it is dereferenced without a check; both callers
// set it first.
bool guardarJogador(std::string& erro) {
    if (ficheiroJogador().empty()) {
        erro = "sem pasta de configuração (defina HOME ou XDG_CONFIG_HOME)";
        return false;
    }
    return gravarJogador(ficheiroJogador(), *jogador, erro);
}

// The file name without folder or extension, e.g. "mapas/lisboa.txt" gives "lisboa".
std::string nomeDoMapa(const std::string& caminho) {
    return std::filesystem::path(caminho).stem().string();
}

}  // namespace

// Cleared first so a second call never keeps an older player; `lido.jogador` is taken whether or
// not the file was refused. The player must be loaded before tarefa(0), which carries its name and
// password.
void prepararJogador() {
    jogador.reset();
    const std::string caminho = ficheiroJogador();
    if (!caminho.empty()) {
        JogadorLido lido = lerJogador(caminho);
        if (!lido.erro.empty())
            linha("Ficheiro do jogador " + caminho + " recusado: " + lido.erro + "; joga-se sem jogador");
        jogador = std::move(lido.jogador);
    }
    if (ficheiroFila().empty()) return;
    // The queue is read here only to report and to decide whether a start-up sending is needed;
    // the sending gets the file path through tarefa.
    const FilaLida fila = lerFila(ficheiroFila());
    if (!fila.aviso.empty()) linha(fila.aviso);
    if (fila.pontuacoes.empty()) return;
    linha("A enviar " + std::to_string(fila.pontuacoes.size()) + " pontuação(ões) guardada(s)");
    envioArranque = std::make_unique<EnvioPontuacao>(tarefa(0));
}

// The ranking fields are emptied first so the screen shows the pending state rather than the
// previous game's ranking. Replacing envioFinal drops the earlier sending, so its late answer goes
// nowhere.
void enviarPontuacaoFinal(const std::string& caminhoMapa, int segundos, bool demonstracao) {
    menu.linhasRanking.clear();
    menu.linhaPropria = -1;
    menu.avisoRanking.clear();
    menu.rankingTorneio.clear();
    menu.rankingMapa = nomeDoMapa(caminhoMapa);
    menu.rankingPendente = true;
    menu.melhorTempo = -1;
    const std::optional<int32_t> mapa = numeroMapa(caminhoMapa);
    // Without a map number nothing is sent or recorded, and the pending state is lifted at once.
    if (!mapa) {
        linha("Mapa \"" + caminhoMapa + "\" ilegível: a pontuação não tem mapa a que pertencer");
        menu.rankingPendente = false;
        return;
    }
    nomeEnviado = jogador ? jogador->nome : "";
    const int32_t utilizador = utilizadorDe(jogador ? &*jogador : nullptr);
    const double pontuacao = static_cast<double>(segundos);
    // A demonstration is nobody's score: sent as it always was, never queued nor counted as a best.
    envioSemFila = true;
    if (demonstracao || ficheiroFila().empty()) {
        envioFinal = std::make_unique<EnvioPontuacao>(
            enderecoTorneio(), PedidoPontuacao{utilizador, *mapa, torneioPara(*mapa), pontuacao},
            nomeEnviado);
        return;
    }
    std::string erro;
    // The player's best kept across runs says more than this run's: the summary's last line uses it.
    const auto antes = lerMelhores(ficheiroMelhores());
    if (const auto it = antes.find(*mapa); it != antes.end() && !menu.linhasResumo.empty())
        menu.linhasResumo.back() = linhaMelhor(segundos, it->second);
    registarMelhor(ficheiroMelhores(), *mapa, segundos, erro);
    // A failure to record the best time is only printed; the score still goes to the queue.
    if (!erro.empty()) linha("Melhores tempos: " + erro);
    const auto melhores = lerMelhores(ficheiroMelhores());
    if (const auto it = melhores.find(*mapa); it != melhores.end()) menu.melhorTempo = it->second;

    // The returned number is the one the queued sending waits for.
    const std::optional<int64_t> numero = acrescentarFila(
        ficheiroFila(), PontuacaoGuardada{0, utilizador, *mapa, torneioPara(*mapa), pontuacao}, erro);
    if (!numero) {
        linha("Fila de pontuações: " + erro + "; a pontuação é enviada sem ficar guardada");
        // The queue could not take the score, so it goes straight out with the password tarefa
        // would have sent, which is empty without a name.
        envioFinal = std::make_unique<EnvioPontuacao>(
            enderecoTorneio(), PedidoPontuacao{utilizador, *mapa, torneioPara(*mapa), pontuacao}, nomeEnviado,
            tarefa(0).senhaMd5);
        return;
    }
    envioSemFila = false;
    envioFinal = std::make_unique<EnvioPontuacao>(tarefa(*numero));
}

// Called each tick. Each finished call is handled once and then reset; returns whether the menu
// changed, and asks for a redraw when it did.
bool recolherRanking() {
    bool mudou = false;
    if (envioArranque && envioArranque->terminado()) {
        const int n = envioArranque->resultado().enviadas;
        if (n > 0) linha("Pontuações guardadas enviadas: " + std::to_string(n));
        envioArranque.reset();
    }
    if (consulta && consulta->terminado()) {
        const RespostaTorneios& r = consulta->resposta();
        // A list is shown only while the tournament screen is open on the same map; either way the
        // finished consulta is released.
        if (consulta->mapa() == mapaTorneios && menu.ecraMenu == ECRA_TORNEIOS) {
            menu.torneios.clear();
            // Taken when the answer arrives, so each row's open/closed mark reflects that moment.
            const long long agora = static_cast<long long>(std::time(nullptr));
            for (const TorneioListado& t : r.torneios)
                menu.torneios.push_back({t.id, t.nome, datasTorneio(t), torneioAberto(t, agora)});
            if (!r.sucesso) {
                // The screen's line stays short; the console says where it looked.
                menu.estadoTorneios = "Serviço de torneios inacessível";
                linha("Serviço de torneios inacessível em " + enderecoTorneio());
            } else if (r.torneios.empty())
                menu.estadoTorneios = "Nenhum torneio neste mapa";
            else
                menu.estadoTorneios.clear();
            mudou = true;
        }
        consulta.reset();
    }
    if (envioFinal && envioFinal->terminado()) {
        const ResultadoEnvio& r = envioFinal->resultado();
        menu.linhasRanking = r.resposta.linhas;
        menu.linhaPropria = linhaDoJogador(r.resposta.classificacao, nomeEnviado, menu.pontuacao);
        // The name the service gave, else "torneio N" when only an id came back (id 7 gives
        // "torneio 7"), else empty.
        menu.rankingTorneio =
            r.nomeTorneio.empty() && r.torneio > 0 ? "torneio " + std::to_string(r.torneio) : r.nomeTorneio;
        if (envioSemFila) {
            // Nothing keeps it: the report is the only trace, printed here so that a replaced
            // submission's late answer prints nothing.
            if (!r.resposta.relatorioFalha.empty()) {
                std::fputs(r.resposta.relatorioFalha.c_str(), stdout);
                std::fflush(stdout);
            }
            // A direct sending leaves no queue entry, so anything short of Enviada is shown as a
            // plain warning.
            menu.avisoRanking = r.desfecho == DesfechoEnvio::Enviada ? "" : "Pontuação não enviada";
        } else {
            menu.avisoRanking = avisoDesfecho(r);
            // The Guardada outcome is also printed on the console.
            if (r.desfecho == DesfechoEnvio::Guardada) linha(menu.avisoRanking);
        }
        menu.rankingPendente = false;
        envioFinal.reset();
        mudou = true;
    }
    if (mudou) janela().pedirRedesenho();
    return mudou;
}

// Only the end-of-game sending counts here; the list and the start-up sending do not.
bool rankingEmEspera() {
    return envioFinal != nullptr;
}

bool chamadasTorneioEmCurso() {
    return envioFinal || consulta || envioArranque;
}

// The screen record is rebuilt from the player; the password field always starts empty, with
// senhaGuardada only telling that a hash exists, and a closed tournament of 0 shows as an empty
// field.
void abrirEcraJogador() {
    EcraJogador& e = menu.jogador;
    e = EcraJogador{};
    if (jogador) {
        e.nome.texto = jogador->nome;
        e.torneio.texto = jogador->torneioFechado > 0 ? std::to_string(jogador->torneioFechado) : "";
        e.senhaGuardada = !jogador->senhaMd5.empty();
        e.numero = jogador->numero;
    }
    menu.ecraMenu = ECRA_JOGADOR;
    menu.realce = ENTRADA_CAMPO_NOME;
    menu.accaoPendente = ENTRADA_NENHUMA;
    janela().pedirRedesenho();
}

void guardarEcraJogador() {
    EcraJogador& e = menu.jogador;
    // An empty name is allowed; only a non-empty one is checked.
    if (!e.nome.texto.empty() && !nomeJogadorValido(e.nome.texto)) {
        e.mensagem = "Nome inválido (sem espaços nas pontas, até 24 letras)";
        janela().pedirRedesenho();
        return;
    }
    long long torneio = 0;
    if (!e.torneio.texto.empty()) torneio = std::stoll(e.torneio.texto);  // digits only, at most nine
    // Built on a copy of the current player so its map choices survive; a player without a number
    // gets a new one.
    Jogador novo = jogador.value_or(Jogador{});
    if (novo.numero == 0) novo.numero = novoNumeroJogador();
    novo.nome = e.nome.texto;
    novo.torneioFechado = static_cast<int32_t>(torneio);
    // A password belongs to a closed tournament: none without one.
    if (torneio == 0)
        novo.senhaMd5.clear();
    else if (!e.senha.texto.empty())
        novo.senhaMd5 = md5Hex(e.senha.texto);
    const std::optional<Jogador> antigo = jogador;
    jogador = novo;
    std::string erro;
    if (!guardarJogador(erro)) {
        jogador = antigo;
        e.mensagem = "Não foi possível guardar: " + erro;
    } else {
        e.mensagem =
            novo.nome.empty() ? "Guardado (sem nome: joga-se como \"Jogador\")" : "Guardado: " + novo.nome;
        e.numero = novo.numero;
        e.senha.texto.clear();
        e.senhaGuardada = !novo.senhaMd5.empty();
    }
    janela().pedirRedesenho();
}

void teclaEcraJogador(unsigned char tecla) {
    // Key 13 is Enter and 27 is ESC.
    EcraJogador& e = menu.jogador;
    switch (tecla) {
        case 13:
            if (menu.realce == ENTRADA_MENU_PRINCIPAL) {
                mostrarMenuPrincipal();
                janela().pedirRedesenho();
            } else {
                guardarEcraJogador();
            }
            return;
        case 27:
            mostrarMenuPrincipal();
            janela().pedirRedesenho();
            return;
        case '\t': {
            // Tab cycles name, tournament, password; any other field goes back to the name. The
            // typing field and the highlight move together.
            const Entrada seguinte = e.campo == ENTRADA_CAMPO_NOME      ? ENTRADA_CAMPO_TORNEIO
                                     : e.campo == ENTRADA_CAMPO_TORNEIO ? ENTRADA_CAMPO_SENHA
                                                                        : ENTRADA_CAMPO_NOME;
            e.campo = menu.realce = seguinte;
            janela().pedirRedesenho();
            return;
        }
        default:
            // The message line is cleared only when teclaCampo reports that the key was taken.
            if (CampoTexto* campo = campoJogador(e.campo); campo && teclaCampo(*campo, tecla)) {
                e.mensagem.clear();
                janela().pedirRedesenho();
            }
            return;
    }
}

// The entry must lie inside both ficheirosMapas and numMapas; otherwise the screen says there is
// no map and nothing is fetched.
void abrirTorneios(int indiceMapa) {
    menu.ecraMenu = ECRA_TORNEIOS;
    menu.realce = ENTRADA_MENU_PRINCIPAL;
    menu.accaoPendente = ENTRADA_NENHUMA;
    menu.torneios.clear();
    menu.torneioEscolhido = 0;
    const bool noCatalogo =
        indiceMapa >= 0 && static_cast<size_t>(indiceMapa) < ficheirosMapas.size() && indiceMapa < numMapas;
    const std::optional<int32_t> mapa =
        noCatalogo ? numeroMapa(ficheirosMapas[static_cast<size_t>(indiceMapa)]) : std::nullopt;
    menu.torneiosMapa = noCatalogo ? nomeMapaCatalogo(indiceMapa) : "sem mapa";
    if (!mapa) {
        menu.estadoTorneios = "Nenhum mapa para listar";
        janela().pedirRedesenho();
        return;
    }
    mapaTorneios = *mapa;
    // Highlights the tournament a score on this map would go to now.
    menu.torneioEscolhido = torneioPara(*mapa);
    menu.estadoTorneios = TEXTO_A_CARREGAR;
    // A new consulta replaces any running one; recolherRanking also checks its map against
    // mapaTorneios.
    consulta = std::make_unique<ConsultaTorneios>(enderecoTorneio(), jogador ? jogador->nome : "",
                                                  utilizadorDe(jogador ? &*jogador : nullptr), *mapa);
    janela().pedirRedesenho();
}

void escolherTorneio(int indice) {
    // A row outside the list is ignored.
    if (indice < 0 || static_cast<size_t>(indice) >= menu.torneios.size()) return;
    const int id = menu.torneios[static_cast<size_t>(indice)].id;
    // A choice needs a player to be stored in, so one is made with a new number.
    if (!jogador) {
        jogador = Jogador{};
        jogador->numero = novoNumeroJogador();
    }
    jogador->escolhas[mapaTorneios] = id;
    menu.torneioEscolhido = id;
    std::string erro;
    // A failed save keeps the choice in memory for this run.
    if (!guardarJogador(erro)) linha("A escolha do torneio não ficou guardada: " + erro);
    // torneioPara prefers the closed tournament, so the choice has no effect while one is set.
    if (jogador->torneioFechado > 0)
        menu.estadoTorneios = "Atenção: o torneio fechado do ecrã Jogador tem precedência";
    janela().pedirRedesenho();
}

void executarAccaoTorneio(Entrada codigo) {
    // List rows (linhaTorneio gives 0 or more) are checked before the buttons; any other code is
    // ignored.
    if (const int linha = linhaTorneio(codigo); linha >= 0) {
        escolherTorneio(linha);
        return;
    }
    switch (codigo) {
        case ENTRADA_TORNEIOS:
            abrirTorneios(menu.mapaSeleccionado);
            break;
        case ENTRADA_JOGADOR:
            abrirEcraJogador();
            break;
        case ENTRADA_GUARDAR_JOGADOR:
            guardarEcraJogador();
            break;
        default:
            break;
    }
}
