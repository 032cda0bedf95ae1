// tools/torneio/base_sqlite.h — the embedded store: one SQLite file, created readable by its owner only,
// one connection used by one caller at a time.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "base_torneio.h"

struct sqlite3;
class InstrucoesSqlite;

class BaseSqlite : public BaseTorneio {
  public:
    // Opens (creating with mode 0600 when missing) the file. An existing file is checked (integrity, and
    // that its tables are this service's) before anything is written; the set-up then runs in one
    // transaction and seeds player 1 and the open tournament 1 (map 1). Throws ErroBase with one line
    // naming the file when it cannot be used; a refused file is left as it was.
    explicit BaseSqlite(const std::string& ficheiro);
    ~BaseSqlite() override;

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
    std::string descricao() const override { return ficheiro_; }

  protected:
    void gravarLote(std::vector<RegistoPendente>& lote) override;
    bool gravarHashSenha(int utilizador, const std::string& hash) override;
    bool inserirJogador(int id, const std::string& nome, const std::string& hash) override;
    std::vector<LinhaOrdenada> melhores(int mapa, int torneio, bool porJogador, int limite) override;
    int64_t contarAbaixo(int mapa, int torneio, bool porJogador, double pontuacao) override;
    std::optional<LinhaOrdenada> linha(int mapa, int torneio, bool porJogador, int64_t chave) override;

  private:
    void prepararEsquema();
    // Under mutex_, inside a transaction: every kept count and best made again from the rows.
    void refazerContagens();

    std::string ficheiro_;
    sqlite3* bd_ = nullptr;
    // The statements a request runs, prepared once: parsing and planning SQL again for every request
    // cost more than running it.
    std::unique_ptr<InstrucoesSqlite> preparadas_;
    std::mutex mutex_;  // one connection, one statement at a time
};
