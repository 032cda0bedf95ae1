// tests/tools/base_teste.h — the store a tournament test runs on: a SQLite file in a scratch folder, or a
// fresh database on the PostgreSQL server the standard PG* environment variables name (the test command
// starts one). With no such variable, the PostgreSQL cases skip and say why.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

enum class TipoBase { sqlite, postgres };
// How GoogleTest (and so CTest's test names) shows the parameter.
void PrintTo(TipoBase tipo, std::ostream* saida);

// The name of a parametrised case: "sqlite" or "postgres".
std::string nomeTipoBase(const ::testing::TestParamInfo<TipoBase>& info);

// Why the PostgreSQL cases cannot run here, or "" when a server is named.
std::string semPostgres();

class BaseTeste {
  public:
    // For PostgreSQL, creates an empty database of its own; throws std::runtime_error when the named
    // server refuses.
    BaseTeste(TipoBase tipo, const std::filesystem::path& pasta);
    // Drops the database (the file goes with the test's folder).
    ~BaseTeste();
    BaseTeste(const BaseTeste&) = delete;
    BaseTeste& operator=(const BaseTeste&) = delete;

    // What `servir --bd` takes: the file's path or the database's URI.
    const std::string& destino() const { return destino_; }
    TipoBase tipo() const { return tipo_; }
    // Runs SQL on the test's PostgreSQL database and returns the first column of the first row.
    std::string sql(const std::string& comando) const;

  private:
    TipoBase tipo_;
    std::string destino_, nome_;
};

// Returns in the last few milliseconds of a wall-clock second, so that what the caller does next (a
// tournament opened "now", a score judged by its date) straddles the turn of the second.
void esperarFimDoSegundo(int milissegundos = 5);

// Skips the current test when it runs on PostgreSQL and no server is named.
#define SALTAR_SEM_POSTGRES(tipo)                                                                  \
    do {                                                                                           \
        if ((tipo) == TipoBase::postgres && !semPostgres().empty()) GTEST_SKIP() << semPostgres(); \
    } while (0)

// A case run on each store: a scratch folder of the process's own and, in it or on the server, the store.
class TesteEmCadaBase : public ::testing::TestWithParam<TipoBase> {
  protected:
    std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("korva_base_" + std::to_string(::getpid()));
    std::unique_ptr<BaseTeste> armazem;

    void SetUp() override {
        SALTAR_SEM_POSTGRES(GetParam());
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        armazem = std::make_unique<BaseTeste>(GetParam(), pasta);
    }
    void TearDown() override {
        armazem.reset();
        std::filesystem::remove_all(pasta);
    }
};
