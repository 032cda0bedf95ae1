// mundo/mapa.cpp — reads a map file section by section, links names to indices, hands it to the game.
#include "mapa.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The characters `isspace` accepts in the C locale. `aparar` trims them, and `lerInteiro` skips
// them before a number.
const char* const BRANCOS = " \f\n\r\t\v";

// Reads a text file line by line: a line ends at '\n', a '\r' just before it belongs to the line end.
class LeitorLinhas {
  public:
    // Keeps a reference, so the stream must outlive the reader.
    explicit LeitorLinhas(std::istream& entrada) : entrada_(entrada) {}

    // False once the text is exhausted (or the file was never open); then `linha` is untouched.
    bool ler(std::string& linha) {
        // Once a previous read hit the end or failed, stop at once. A last line without '\n' is
        // still returned by `getline` (which sets eof), and the next call then returns false.
        if (!entrada_.good()) return false;
        if (!std::getline(entrada_, linha)) return false;
        // Counts every line read, blank ones included, starting at 1. Problems and `mapa.linhas`
        // use this count.
        ++numero_;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        return true;
    }
    int numero() const { return numero_; }

  private:
    std::istream& entrada_;
    int numero_ = 0;
};

// The field count a record line of each section must have. Road lines also accept 6 (see
// `contagemValida`); this value only feeds the message there.
size_t camposEsperados(Seccao seccao) {
    switch (seccao) {
        case Seccao::Nodos:
            return 10;
        case Seccao::Ramos:
            return 3;  // or 6
        case Seccao::Restricoes:
            return 6;
        case Seccao::Camioes:
            return 6;
        case Seccao::Encomendas:
            return 5;
        case Seccao::Relogios:
            return 2;
        case Seccao::Meteorologia:
            return 2;
    }
    return 0;
}

bool contagemValida(Seccao seccao, size_t campos) {
    if (seccao == Seccao::Ramos) return campos == 3 || campos == 6;
    return campos == camposEsperados(seccao);
}

double naoNegativo(double valor) {
    return valor < 0 ? 0 : valor;
}

// An invalid record still yields a default node, so the list keeps one entry per record line, in
// file order, aligned with `mapa.linhas`. Coordinates, radius and colour go through `lerInteiro`,
// so "12.5" reads as 12.
std::unique_ptr<Nodo> criarNodo(const std::vector<std::string>& f, bool valido) {
    auto nodo = std::make_unique<Nodo>();
    if (!valido) return nodo;
    nodo->idNodo = f[0];
    nodo->posX = static_cast<float>(lerInteiro(f[1]));
    nodo->posY = static_cast<float>(lerInteiro(f[2]));
    nodo->posZ = static_cast<float>(lerInteiro(f[3]));
    // Any text other than exactly "0" (for example "1", "no" or "00") reads as true.
    nodo->pontoEntrega = lerFlag(f[4]);
    nodo->idPontoEntrega = f[5];
    nodo->raio = static_cast<float>(lerInteiro(f[6]));
    nodo->cor = {static_cast<float>(lerInteiro(f[7])), static_cast<float>(lerInteiro(f[8])),
                 static_cast<float>(lerInteiro(f[9]))};
    return nodo;
}

// In the 6-field form only field 3 is read, as the width. A width that is zero, negative or not a
// number (strtod gives 0) becomes 1.
std::unique_ptr<Ramo> criarRamo(const std::vector<std::string>& f, bool valido) {
    auto ramo = std::make_unique<Ramo>();
    if (!valido) return ramo;
    ramo->idRamo = f[0];
    ramo->idNodo1 = f[1];
    ramo->idNodo2 = f[2];
    if (f.size() == 6) {
        const double largura = lerDecimal(f[3]);
        ramo->largura = largura <= 0 ? 1.0f : static_cast<float>(largura);
    }
    return ramo;
}

// The time is taken only when the hour lies in 0..23 and the minute in 0..59. Otherwise both keep
// `Restricao`'s own values.
std::unique_ptr<Restricao> criarRestricao(const std::vector<std::string>& f, bool valido) {
    auto restricao = std::make_unique<Restricao>();
    if (!valido) return restricao;
    restricao->idRamo = f[0];
    restricao->inicio = lerFlag(f[1]);
    restricao->tipo = f[2];
    restricao->valor = lerDecimal(f[3]);
    const int32_t hora = lerInteiro(f[4]);
    const int32_t minuto = lerInteiro(f[5]);
    if (hora >= 0 && hora <= 23 && minuto >= 0 && minuto <= 59) {
        restricao->hora = hora;
        restricao->minuto = minuto;
    }
    return restricao;
}

// Negative numbers become 0.
std::unique_ptr<Camiao> criarCamiao(const std::vector<std::string>& f, bool valido) {
    auto camiao = std::make_unique<Camiao>();
    if (!valido) return camiao;
    camiao->matricula = f[0];
    camiao->noInicio = f[1];
    camiao->peso = naoNegativo(lerDecimal(f[2]));
    camiao->largura = naoNegativo(lerDecimal(f[3]));
    camiao->altura = naoNegativo(lerDecimal(f[4]));
    camiao->velocidadeMax = naoNegativo(lerDecimal(f[5]));
    return camiao;
}

// Even an invalid record gets a grid value (5 if flammable, else 1) and a cell layout. The cells
// are laid out here with the default colour and laid out again by `ligarEncomendas` once the
// colour is known.
std::unique_ptr<Encomenda> criarEncomenda(const std::vector<std::string>& f, bool valido) {
    auto encomenda = std::make_unique<Encomenda>();
    if (valido) {
        encomenda->idEmissor = f[0];
        encomenda->destino = f[1];
        encomenda->explosivo = lerFlag(f[2]);
        encomenda->inflamavel = lerFlag(f[3]);
        encomenda->forma = lerInteiro(f[4]);
    }
    encomenda->valorGrelha = encomenda->inflamavel ? 5 : 1;
    calcularCelulas(*encomenda);
    return encomenda;
}

// Negative values become 0. Nothing here caps the hour or the minute.
std::unique_ptr<Relogio> criarRelogio(const std::vector<std::string>& f, bool valido) {
    auto relogio = std::make_unique<Relogio>();
    if (!valido) return relogio;
    relogio->hora = std::max(0, lerInteiro(f[0]));
    relogio->minuto = std::max(0, lerInteiro(f[1]));
    return relogio;
}

std::unique_ptr<Meteorologia> criarMeteorologia(const std::vector<std::string>& f, bool valido) {
    auto meteorologia = std::make_unique<Meteorologia>();
    if (!valido) return meteorologia;
    meteorologia->reservado = lerFlag(f[0]);
    meteorologia->nublado = lerFlag(f[1]);
    return meteorologia;
}

// Appends exactly one entry per record line, valid or not.
void acrescentar(MapaLido& mapa, Seccao seccao, const std::vector<std::string>& f, bool valido) {
    switch (seccao) {
        case Seccao::Nodos:
            mapa.nodos.push_back(criarNodo(f, valido));
            break;
        case Seccao::Ramos:
            mapa.ramos.push_back(criarRamo(f, valido));
            break;
        case Seccao::Restricoes:
            mapa.restricoes.push_back(criarRestricao(f, valido));
            break;
        case Seccao::Camioes:
            mapa.camioes.push_back(criarCamiao(f, valido));
            break;
        case Seccao::Encomendas:
            mapa.encomendas.push_back(criarEncomenda(f, valido));
            break;
        case Seccao::Relogios:
            mapa.relogios.push_back(criarRelogio(f, valido));
            break;
        case Seccao::Meteorologia:
            mapa.meteorologia.push_back(criarMeteorologia(f, valido));
            break;
    }
}

// Only checks for an optional sign followed by a digit. "12abc" passes, and `lerInteiro` then
// reads 12.
bool contagemNumerica(const std::string& texto) {
    size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
    return i < texto.size() && texto[i] >= '0' && texto[i] <= '9';
}

// One section: a count line, then that many non-empty record lines. Stops early at the end of the file.
void lerSeccao(LeitorLinhas& leitor, Seccao seccao, MapaLido& mapa) {
    std::string linha;
    // If the file ends before the count line, the section stays empty and no problem is recorded.
    if (!leitor.ler(linha)) return;
    const std::string contagem = aparar(linha);
    // A non-numeric count is reported but not fatal. `lerInteiro` gives 0 for text such as "abc",
    // so no records are read and the next line is taken as the next section's count.
    if (!contagemNumerica(contagem)) {
        mapa.problemas.push_back({leitor.numero(), std::string("count line of section ") +
                                                       nomeSeccao(seccao) +
                                                       " is not a number: the section is empty"});
    }
    const int32_t n = lerInteiro(contagem);
    // `lidos` advances only on non-empty lines, so blank lines are skipped without counting. A
    // line of only spaces is not empty: it counts as a record of one field and is reported. A
    // negative count runs the loop zero times.
    for (int32_t lidos = 0; lidos < n;) {
        if (!leitor.ler(linha)) {
            mapa.problemas.push_back({leitor.numero(), std::string("section ") + nomeSeccao(seccao) +
                                                           " cut short: " + std::to_string(lidos) + " of " +
                                                           std::to_string(n) +
                                                           " records before the end of the file"});
            // The reader is exhausted, so every later section also finds no count line and stays
            // empty.
            return;
        }
        if (linha.empty()) continue;
        std::vector<std::string> campos = dividirCampos(linha, ',');
        for (auto& campo : campos) campo = aparar(campo);
        const bool valido = contagemValida(seccao, campos.size());
        if (!valido) {
            mapa.problemas.push_back(
                {leitor.numero(), std::string(nomeSeccao(seccao)) + " line has " +
                                      std::to_string(campos.size()) + " fields, expected " +
                                      (seccao == Seccao::Ramos ? std::string("3 or 6")
                                                               : std::to_string(camposEsperados(seccao)))});
        }
        // Invalid lines are still appended, as defaults, so the record positions stay aligned with
        // the file.
        acrescentar(mapa, seccao, campos, valido);
        // `linhas[section]` holds the file line of each record, in step with the entry just
        // appended.
        mapa.linhas[static_cast<size_t>(seccao)].push_back(leitor.numero());
        ++lidos;
    }
}

// Road ends take the index of the last node of their name seen before both ends are found.
void ligarRamos(const Lista<Nodo>& nodos, Lista<Ramo>& ramos) {
    // An end whose name matches no node keeps its index unchanged. Example: with nodes A, B, A, a
    // road A→B links to indices 0 and 1 (the scan stops at B), while a road B→A links to 1 and 2.
    for (auto& ramo : ramos) {
        bool achou1 = false, achou2 = false;
        for (size_t i = 0; i < nodos.size(); ++i) {
            if (nodos[i]->idNodo == ramo->idNodo1) {
                ramo->indiceNodo1 = static_cast<int32_t>(i);
                achou1 = true;
            }
            if (nodos[i]->idNodo == ramo->idNodo2) {
                ramo->indiceNodo2 = static_cast<int32_t>(i);
                achou2 = true;
            }
            if (achou1 && achou2) break;
        }
    }
}

// The colour comes from the first node whose id equals the destination, compared case-sensitively
// (unlike `procurarNodo`). With no match the colour stays as it was.
void ligarEncomendas(const Lista<Nodo>& nodos, Lista<Encomenda>& encomendas) {
    for (auto& encomenda : encomendas) {
        for (const auto& nodo : nodos) {
            if (nodo->idNodo == encomenda->destino) {
                encomenda->cor = nodo->cor;
                break;
            }
        }
        calcularCelulas(*encomenda);  // the cells carry the piece's colour
    }
}

}  // namespace

// A trailing separator adds no empty last field, while an inner empty field is kept. "a,b," gives
// {"a","b"}, "a,,b" gives {"a","","b"}, and "" gives no fields. So a record line ending in a comma
// counts one field fewer.
std::vector<std::string> dividirCampos(const std::string& texto, char separador) {
    std::vector<std::string> campos;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        const size_t fim = texto.find(separador, inicio);
        if (fim == std::string::npos) {
            campos.push_back(texto.substr(inicio));
            return campos;
        }
        campos.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return campos;
}

std::string aparar(const std::string& texto) {
    const size_t inicio = texto.find_first_not_of(BRANCOS);
    if (inicio == std::string::npos) return {};
    const size_t fim = texto.find_last_not_of(BRANCOS);
    return texto.substr(inicio, fim - inicio + 1);
}

// Skips leading whitespace, takes an optional sign, then reads digits up to the first non-digit.
// "12.7" gives 12, and text with no digits gives 0. Magnitudes saturate: "99999999999" gives
// INT32_MAX, and "-99999999999" gives INT32_MIN.
int32_t lerInteiro(const std::string& texto) {
    size_t i = texto.find_first_not_of(BRANCOS);
    if (i == std::string::npos) return 0;
    bool negativo = false;
    if (texto[i] == '+' || texto[i] == '-') negativo = texto[i++] == '-';
    int64_t valor = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
        valor = valor * 10 + (texto[i] - '0');
        // Capping at INT32_MAX + 1 keeps the 64-bit sum from overflowing while still allowing the
        // magnitude of INT32_MIN.
        if (valor > static_cast<int64_t>(INT32_MAX) + 1) valor = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negativo) return static_cast<int32_t>(-valor);
    return static_cast<int32_t>(std::min<int64_t>(valor, INT32_MAX));
}

// strtod uses the current C locale's decimal point. Text with no number gives 0.
double lerDecimal(const std::string& texto) {
    return std::strtod(texto.c_str(), nullptr);
}

bool lerFlag(const std::string& texto) {
    return texto != "0";
}

// English section names, used only in the problem messages.
const char* nomeSeccao(Seccao seccao) {
    switch (seccao) {
        case Seccao::Nodos:
            return "nodes";
        case Seccao::Ramos:
            return "road segments";
        case Seccao::Restricoes:
            return "restrictions";
        case Seccao::Camioes:
            return "trucks";
        case Seccao::Encomendas:
            return "parcels";
        case Seccao::Relogios:
            return "clock";
        case Seccao::Meteorologia:
            return "weather";
    }
    return "?";
}

namespace {

MapaLido lerSeccoes(std::istream& entrada, bool aberto) {
    MapaLido mapa;
    mapa.aberto = aberto;
    if (!aberto) mapa.problemas.push_back({0, "cannot open the map file"});
    LeitorLinhas leitor(entrada);
    for (int s = 0; s < NUM_SECCOES; ++s) lerSeccao(leitor, static_cast<Seccao>(s), mapa);
    ligarRamos(mapa.nodos, mapa.ramos);
    ligarEncomendas(mapa.nodos, mapa.encomendas);
    return mapa;
}

}  // namespace

MapaLido lerMapa(const std::string& caminho) {
    // Binary mode passes each '\r' through unchanged; `LeitorLinhas` removes one just before '\n'
    // itself.
    std::ifstream ficheiro(caminho, std::ios::binary);
    return lerSeccoes(ficheiro, ficheiro.is_open());
}

// The same parsing as `lerMapa`, from text already in memory, which counts as opened.
MapaLido lerMapaDeTexto(const std::string& conteudo) {
    std::istringstream texto(conteudo);
    return lerSeccoes(texto, true);
}

// Returns the reason for the first failed check in the order below, or an empty string when the
// map can be played. Only the first truck is checked, and its start node is looked up with
// `procurarNodo`, which also matches node ids that differ only in case.
std::string motivoMapaInjogavel(const MapaLido& mapa) {
    if (!mapa.aberto) return "o ficheiro não abre";
    if (mapa.camioes.empty()) return "não tem camião";
    if (mapa.relogios.empty()) return "não tem relógio";
    const std::string& inicio = mapa.camioes[0]->noInicio;
    if (procurarNodo(mapa.nodos, inicio) < 0) return "o nó de partida do camião (" + inicio + ") não existe";
    if (mapa.nodos.size() < 2) return "o mapa só tem um nó";
    // A truck reaches a junction within FACTOR_CHEGADA of its radius: a junction without one could never be
    // reached.
    for (const auto& nodo : mapa.nodos) {
        // Rejects a radius of zero or below. The radius was read as a whole number, so the message
        // shows it as read.
        if (!(nodo->raio > 0))
            return "o nó " + nodo->idNodo + " tem raio " + std::to_string(static_cast<int>(nodo->raio));
    }
    if (mapa.encomendas.size() > MAX_ENCOMENDAS)
        return "tem " + std::to_string(mapa.encomendas.size()) + " encomendas, o máximo é " +
               std::to_string(MAX_ENCOMENDAS);
    return {};
}

// Moves each list into the game's list. `problemas`, `linhas` and `aberto` stay behind in `mapa`.
void instalarMapa(MapaLido&& mapa, Lista<Nodo>& nodos, Lista<Ramo>& ramos, Lista<Restricao>& restricoes,
                  Lista<Camiao>& camioes, Lista<Encomenda>& encomendas, Lista<Relogio>& relogios,
                  Lista<Meteorologia>& meteorologia) {
    nodos = std::move(mapa.nodos);
    ramos = std::move(mapa.ramos);
    restricoes = std::move(mapa.restricoes);
    camioes = std::move(mapa.camioes);
    encomendas = std::move(mapa.encomendas);
    relogios = std::move(mapa.relogios);
    meteorologia = std::move(mapa.meteorologia);
}
