// tools/torneio/base_postgres.h — the shared store: a PostgreSQL database that any number of service
// processes, on one machine or several, use at once. Nothing a request needs lives only in one process.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base_torneio.h"

class LigacaoPg;
class ResultadoPg;

class BasePostgres : public BaseTorneio {
  public:
    // Connects with a libpq URI (the password from the URI, PGPASSWORD or ~/.pgpass) and sets the schema
    // up in one transaction under an advisory lock, so two processes starting at once never race. Throws
    // ErroBase with one line, without the password, when the database cannot be used.
    explicit BasePostgres(const std::string& uri);
    ~BasePostgres() override;

    std::vector<TorneioGuardado> torneios(int mapa) override;
    std::optional<TorneioGuardado> torneio(int id) override;
    std::optional<JogadorGuardado> jogador(int id) override;
    void nomearJogador(int utilizador, const std::string& nome, bool autenticado) override;
    std::optional<std::string> hashSenha(int utilizador) override;
    int64_t numeroResultados() override;
    int criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim, bool fechado) override;
    std::vector<JogadorGuardado> jogadores() override;
    std::vector<TorneioGuardado> todosTorneios() override;
    std::vector<ResultadoGuardado> resultados(int torneio) override;
    bool removerResultado(int64_t id) override;
    bool banir(int utilizador, bool banido) override;
    ConteudoBase exportar() override;
    void importar(const ConteudoBase& conteudo) override;
    std::string descricao() const override { return descricao_; }
    // The same ranking in one round trip: the best ten, and the highlighted row with its position.
    std::vector<LinhaClassificacao> classificacao(int mapa, int torneio, int64_t destaque,
                                                  bool melhorPorJogador = false,
                                                  int destaqueJogador = 0) override;

  protected:
    void gravarLote(std::vector<RegistoPendente>& lote) override;
    bool gravarHashSenha(int utilizador, const std::string& hash) override;
    bool inserirJogador(int id, const std::string& nome, const std::string& hash) override;
    std::vector<LinhaOrdenada> melhores(int mapa, int torneio, bool porJogador, int limite) override;
    int64_t contarAbaixo(int mapa, int torneio, bool porJogador, double pontuacao) override;
    std::optional<LinhaOrdenada> linha(int mapa, int torneio, bool porJogador, int64_t chave) override;

  private:
    // A connection lent by the pool for one call, given back on every path.
    class Emprestimo {
      public:
        Emprestimo(BasePostgres& base, std::unique_ptr<LigacaoPg> ligacao);
        ~Emprestimo();
        Emprestimo(const Emprestimo&) = delete;
        Emprestimo& operator=(const Emprestimo&) = delete;
        LigacaoPg* operator->() { return ligacao_.get(); }
        LigacaoPg& operator*() { return *ligacao_; }

      private:
        BasePostgres& base_;
        std::unique_ptr<LigacaoPg> ligacao_;
    };
    Emprestimo ligacao();
    // Hands a batch statement's answer to its requests: ids and, in open tournaments, rankings.
    static void distribuirLote(const ResultadoPg& resposta, std::vector<RegistoPendente>& lote);

    std::string uri_, descricao_;
    std::mutex poolMutex_;
    std::condition_variable poolLivre_;
    std::vector<std::unique_ptr<LigacaoPg>> livres_;
    int abertas_ = 0;
    std::mutex torneiosMutex_;
    std::map<int, TorneioGuardado> torneiosLidos_;  // tournaments never change once created
};
