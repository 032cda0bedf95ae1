// tools/torneio/base_torneio.cpp — what both stores share: passwords, score bands, the group commit of
// submissions, the ranking built from an index scan and kept counts, and the choice of store.
#include "base_torneio.h"

#include <crypt.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>

#include "base_postgres.h"
#include "base_sqlite.h"

namespace {

// Compares two texts without stopping at the first difference, so the time taken tells nothing of a hash.
bool iguaisEmTempoConstante(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diferenca = 0;
    for (size_t i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

std::string minusculas(std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
}

}  // namespace

bool senhaConfere(const std::string& md5, const std::string& hash) {
    if (hash.empty()) return false;
    // The stored text is a crypt(3) hash of the MD5 the client sends: hashing it again with the stored
    // salt and setting must give the same text.
    crypt_data area{};
    const char* calculado = crypt_r(minusculas(md5).c_str(), hash.c_str(), &area);
    return calculado && *calculado != '*' && iguaisEmTempoConstante(calculado, hash);
}

std::string hashNovo(const std::string& md5) {
    char sal[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, sal, sizeof sal)) return "";
    crypt_data area{};
    const char* cifrada = crypt_r(minusculas(md5).c_str(), sal, &area);
    if (!cifrada || *cifrada == '*') return "";
    return cifrada;
}

int64_t segundosAgora() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

FaixasPontuacao faixasDe(double pontuacao) {
    if (!(pontuacao > 0)) pontuacao = 0;  // -0 and anything below zero count with zero
    uint64_t bits = 0;
    std::memcpy(&bits, &pontuacao, sizeof bits);
    FaixasPontuacao f;
    f.expoente = static_cast<int64_t>(bits >> 52);
    f.grossa = static_cast<int64_t>(bits >> 48);
    f.media = static_cast<int64_t>(bits >> 44);
    f.fina = static_cast<int64_t>(bits >> 40);
    const uint64_t inicio = bits >> 40 << 40;
    std::memcpy(&f.inicioFina, &inicio, sizeof inicio);
    return f;
}

void juntarDelta(DeltasContagem& deltas, int torneio, int mapa, double pontuacao, int64_t n) {
    const FaixasPontuacao f = faixasDe(pontuacao);
    deltas[{torneio, mapa, 0, f.grossa}] += n;
    deltas[{torneio, mapa, 1, f.fina}] += n;
    deltas[{torneio, mapa, 2, f.expoente}] += n;
    deltas[{torneio, mapa, 3, f.media}] += n;
}

void juntarMelhor(MelhoresJogador& melhores, int torneio, int mapa, int utilizador, double pontuacao) {
    const auto [i, novo] = melhores.try_emplace({torneio, mapa, utilizador}, pontuacao);
    if (!novo) i->second = std::min(i->second, pontuacao);
}

struct BaseTorneio::Espera {
    RegistoPendente registo;
    bool feito = false;
    std::exception_ptr erro;
};

std::optional<int64_t> BaseTorneio::registarResultado(int utilizador, int mapa, int torneio,
                                                      double pontuacao) {
    return registar(utilizador, mapa, torneio, pontuacao).id;
}

std::optional<BaseTorneio::Registado> BaseTorneio::registarEClassificar(int utilizador, int mapa, int torneio,
                                                                        bool fechado, double pontuacao) {
    RegistoPendente r = registar(utilizador, mapa, torneio, pontuacao);
    if (!r.id) return std::nullopt;
    if (fechado || !r.classificacao)
        return Registado{*r.id, classificacao(mapa, torneio, *r.id, fechado, utilizador)};
    return Registado{*r.id, std::move(*r.classificacao)};
}

RegistoPendente BaseTorneio::registar(int utilizador, int mapa, int torneio, double pontuacao) {
    Espera minha;
    minha.registo = {utilizador, mapa, torneio, pontuacao, std::nullopt, std::nullopt};
    std::unique_lock<std::mutex> trinco(loteMutex_);
    fila_.push_back(&minha);
    while (!minha.feito) {
        if (aEscrever_) {
            loteFeito_.wait(trinco);
            continue;
        }
        // No batch is being written: this caller writes every waiting submission, its own included.
        aEscrever_ = true;
        const size_t n = std::min(fila_.size(), MAXIMO_LOTE);
        std::vector<Espera*> esperas(fila_.begin(), fila_.begin() + static_cast<std::ptrdiff_t>(n));
        fila_.erase(fila_.begin(), fila_.begin() + static_cast<std::ptrdiff_t>(n));
        trinco.unlock();
        std::vector<RegistoPendente> lote;
        lote.reserve(esperas.size());
        for (const Espera* e : esperas) lote.push_back(e->registo);
        std::exception_ptr erro;
        try {
            gravarLote(lote);
        } catch (...) {
            erro = std::current_exception();
        }
        trinco.lock();
        for (size_t i = 0; i < esperas.size(); ++i) {
            esperas[i]->registo.id = erro ? std::nullopt : lote[i].id;
            if (!erro) esperas[i]->registo.classificacao = std::move(lote[i].classificacao);
            esperas[i]->erro = erro;
            esperas[i]->feito = true;
        }
        aEscrever_ = false;
        loteFeito_.notify_all();
    }
    if (minha.erro) std::rethrow_exception(minha.erro);
    return std::move(minha.registo);
}

std::vector<LinhaClassificacao> BaseTorneio::comPosicoes(const std::vector<LinhaOrdenada>& topo,
                                                         int64_t chave, bool& chaveVista) {
    std::vector<LinhaClassificacao> linhas;
    chaveVista = false;
    // Every row better than one of the best ten is among them, so their positions are their ranks here.
    for (size_t i = 0; i < topo.size() && i < static_cast<size_t>(LINHAS_CLASSIFICACAO); ++i) {
        const int posicao = i > 0 && topo[i].pontuacao == topo[i - 1].pontuacao ? linhas.back().posicao
                                                                                : static_cast<int>(i) + 1;
        linhas.push_back({posicao, topo[i].nome, topo[i].pontuacao});
        chaveVista = chaveVista || topo[i].chave == chave;
    }
    return linhas;
}

std::vector<LinhaClassificacao> BaseTorneio::classificacao(int mapa, int torneio, int64_t destaque,
                                                           bool melhorPorJogador, int destaqueJogador) {
    const std::vector<LinhaOrdenada> topo = melhores(mapa, torneio, melhorPorJogador, LINHAS_CLASSIFICACAO);
    const int64_t chaveDestaque = melhorPorJogador ? destaqueJogador : destaque;
    bool destaqueVisto = false;
    std::vector<LinhaClassificacao> linhas = comPosicoes(topo, chaveDestaque, destaqueVisto);
    if (!destaqueVisto && static_cast<int>(topo.size()) == LINHAS_CLASSIFICACAO) {
        if (const std::optional<LinhaOrdenada> d = linha(mapa, torneio, melhorPorJogador, chaveDestaque)) {
            const int64_t antes = contarAbaixo(mapa, torneio, melhorPorJogador, d->pontuacao);
            linhas.push_back({static_cast<int>(antes + 1), d->nome, d->pontuacao});
        }
    }
    return linhas;
}

int BaseTorneio::torneioAbertoDoMapa(int mapa) {
    // The list first: on the map's first use it opens the tournament from the store's present second, which
    // may already be the next one; a clock read before it would find that tournament not yet begun.
    const std::vector<TorneioGuardado> doMapa = torneios(mapa);
    const int64_t agora = segundosAgora();
    for (const TorneioGuardado& t : doMapa)
        if (!t.fechado && t.inicio <= agora && agora < t.fim) return t.id;
    return 0;
}

int BaseTorneio::login(int utilizador, const std::string& md5) {
    const std::optional<std::string> hash = hashSenha(utilizador);  // no lock is held past this
    return hash && senhaConfere(md5, *hash) ? utilizador : 0;
}

bool BaseTorneio::definirSenha(int utilizador, const std::string& md5) {
    // The MD5 works as the password itself, so only a salted slow hash of it is kept.
    const std::string cifrada = hashNovo(md5);
    return !cifrada.empty() && gravarHashSenha(utilizador, cifrada);
}

bool BaseTorneio::adicionarJogador(int id, const std::string& nome, const std::string& md5) {
    const std::string cifrada = hashNovo(md5);
    return !cifrada.empty() && inserirJogador(id, nome, cifrada);
}

bool eUriPostgres(const std::string& destino) {
    return destino.rfind("postgresql://", 0) == 0 || destino.rfind("postgres://", 0) == 0;
}

std::string uriSemSenha(const std::string& uri) {
    std::string r = uri;
    // user:password@host: the text between the first ':' and the '@' of the authority part.
    const size_t inicio = r.find("://");
    if (inicio != std::string::npos) {
        const size_t autoridade = inicio + 3;
        const size_t fimAutoridade = r.find_first_of("/?", autoridade);
        const size_t arroba = r.rfind('@', fimAutoridade == std::string::npos ? r.size() : fimAutoridade);
        if (arroba != std::string::npos && arroba >= autoridade) {
            const size_t doisPontos = r.find(':', autoridade);
            if (doisPontos != std::string::npos && doisPontos < arroba)
                r.erase(doisPontos, arroba - doisPontos);
        }
    }
    // password=... among the parameters after '?'.
    const size_t pergunta = r.find('?');
    if (pergunta != std::string::npos) {
        std::string parametros = r.substr(pergunta + 1), limpos;
        size_t pos = 0;
        while (pos <= parametros.size()) {
            const size_t fim = std::min(parametros.find('&', pos), parametros.size());
            const std::string par = parametros.substr(pos, fim - pos);
            if (!par.empty() && par.rfind("password=", 0) != 0) limpos += (limpos.empty() ? "" : "&") + par;
            pos = fim + 1;
        }
        r = r.substr(0, pergunta) + (limpos.empty() ? "" : "?" + limpos);
    }
    return r;
}

std::unique_ptr<BaseTorneio> abrirBase(const std::string& destino) {
    if (eUriPostgres(destino)) return std::make_unique<BasePostgres>(destino);
    return std::make_unique<BaseSqlite>(destino);
}
