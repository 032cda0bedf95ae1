// rota/gps.cpp — the GPS route query: goals to the route planner and its answer turned into the route.
#include "gps.h"

#include <cstdio>

#include "mundo/mundo.h"
#include "nomes_prolog.h"

namespace {

const char* const FICHEIRO_BASE = "bc.pl";  // in the game's writing folder (world/pastas.h)
const char* const SEM_PERCURSO = "GPS não retornou nenhum nó\n";
const char* const APARAR_LISTA = "[] \f\n\r\t\v";

std::string apararLista(const std::string& linha) {
    const size_t inicio = linha.find_first_not_of(APARAR_LISTA);
    if (inicio == std::string::npos) return {};
    const size_t fim = linha.find_last_not_of(APARAR_LISTA);
    return linha.substr(inicio, fim - inicio + 1);
}

// The names of the list on answer line `indice` (0 is the engine's status, 1 the goal).
std::vector<std::string> nomesDaLinha(const std::string& resposta, size_t indice) {
    const std::vector<std::string> linhas = dividirCampos(resposta, '\n');
    if (linhas.size() <= indice) return {};
    return dividirCampos(apararLista(linhas[indice]), ',');
}

}  // namespace

void avisarInalcancaveis(const std::vector<std::string>& pontos) {
    if (pontos.empty()) return;
    std::string linha = "GPS: pontos de entrega inalcançáveis:";
    for (const auto& ponto : pontos) linha += " " + nomeSemAspas(ponto);
    std::printf("%s\n", linha.c_str());
    std::fflush(stdout);
}

void avisarSemPercurso() {
    std::fputs(SEM_PERCURSO, stdout);
    std::fflush(stdout);
}

void executarObjectivo(Int386w& prolog, const std::string& objectivo) {
    InitGoal(prolog.sessao, objectivo.c_str());
    CallGoal(prolog.sessao);
    ExitGoal(prolog.sessao);
}

std::vector<std::string> pedirPercurso(int32_t minutos, Int386w& prolog, const Nodo& inicio,
                                       const Lista<Encomenda>& entregues, std::string* resposta) {
    const std::string objectivo =
        "inicio_no_tempo_clean_nos(" + nomeProlog(inicio.idNodo) + "," + std::to_string(minutos) + ").\n";
    executarObjectivo(prolog, "consult('exemplo.pl').\n");
    executarObjectivo(prolog, "consult(" + atomoCitado(ficheiroEscrito(FICHEIRO_BASE)) + ").\n");
    for (const auto& encomenda : entregues) {
        executarObjectivo(prolog, "retract(encomenda(" + nomeProlog(encomenda->idEmissor) + ",_,_)).\n");
    }

    InitGoal(prolog.sessao, objectivo.c_str());
    const char* texto = CallGoal(prolog.sessao);
    const std::string copia = texto ? texto : "";
    ExitGoal(prolog.sessao);
    if (resposta) *resposta = copia;
    return nomesDaLinha(copia, 2);
}

std::vector<std::string> pontosInalcancaveis(const std::string& resposta) {
    // Only a list counts: a rule file that writes something else after the route names no point.
    const std::vector<std::string> linhas = dividirCampos(resposta, '\n');
    if (linhas.size() < 4) return {};
    const std::string linha = aparar(linhas[3]);
    if (linha.size() < 2 || linha.front() != '[' || linha.back() != ']') return {};
    return nomesDaLinha(resposta, 3);
}

bool percursoDoGps(int32_t minutos, Int386w& prolog, const Nodo& inicio, const Lista<Encomenda>& entregues,
                   const Grafo& grafo, std::vector<Nodo*>& percurso, std::vector<std::string>& fora) {
    std::string resposta;
    const std::vector<std::string> nomes = pedirPercurso(minutos, prolog, inicio, entregues, &resposta);
    if (nomes.empty() || nomes.front().starts_with("!")) return false;
    // Every name must be a node of the map before the old route is given up.
    std::vector<Nodo*> nodos;
    nodos.reserve(nomes.size());
    for (const auto& nome : nomes) {
        Nodo* nodo = grafo.nodo(grafo.indiceNodo(nomeSemAspas(nome)));
        if (!nodo) return false;
        nodos.push_back(nodo);
    }
    percurso = std::move(nodos);
    fora = pontosInalcancaveis(resposta);
    return true;
}
