// tests/tools/base_teste.cpp — scratch stores for the tournament tests: one PostgreSQL database per test,
// created through libpq on the server the PG* variables name and dropped at the end.
#include "base_teste.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

// Runs one command on the server's maintenance database (the PG* variables, else "postgres").
std::string executarEm(const std::string& base, const std::string& comando) {
    const std::string conexao = "dbname=" + base;
    PGconn* c = PQconnectdb(conexao.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string erro = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("PostgreSQL: " + erro);
    }
    PGresult* r = PQexec(c, comando.c_str());
    const ExecStatusType estado = PQresultStatus(r);
    std::string valor;
    if (estado == PGRES_TUPLES_OK && PQntuples(r) > 0) valor = PQgetvalue(r, 0, 0);
    const std::string erro = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
        throw std::runtime_error("PostgreSQL: " + comando + ": " + erro);
    return valor;
}

std::string baseManutencao() {
    const char* b = std::getenv("PGDATABASE");
    return b && *b ? b : "postgres";
}

}  // namespace

void PrintTo(TipoBase tipo, std::ostream* saida) {
    *saida << (tipo == TipoBase::sqlite ? "SQLite" : "PostgreSQL");
}

std::string nomeTipoBase(const ::testing::TestParamInfo<TipoBase>& info) {
    return info.param == TipoBase::sqlite ? "sqlite" : "postgres";
}

void esperarFimDoSegundo(int milissegundos) {
    for (;;) {
        const auto desde = std::chrono::system_clock::now().time_since_epoch();
        if (std::chrono::duration_cast<std::chrono::milliseconds>(desde).count() % 1000 >=
            1000 - milissegundos)
            return;
        usleep(200);
    }
}

std::string semPostgres() {
    for (const char* v : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER", "PGSERVICE", "PGHOSTADDR"})
        if (const char* valor = std::getenv(v); valor && *valor) return "";
    return "PostgreSQL: nenhum servidor nas variáveis PG* (PGHOST, PGPORT, PGUSER...); "
           "./test.sh arranca um, ou corra o ctest dentro de pg_virtualenv";
}

BaseTeste::BaseTeste(TipoBase tipo, const std::filesystem::path& pasta) : tipo_(tipo) {
    if (tipo == TipoBase::sqlite) {
        destino_ = (pasta / "torneio.db").string();
        return;
    }
    static std::atomic<int> contador{0};
    nome_ = "korva_teste_" + std::to_string(::getpid()) + "_" + std::to_string(contador++);
    executarEm(baseManutencao(), "DROP DATABASE IF EXISTS " + nome_);
    executarEm(baseManutencao(), "CREATE DATABASE " + nome_);
    // Host, port, user and password come from the same PG* variables.
    destino_ = "postgresql:///" + nome_;
}

BaseTeste::~BaseTeste() {
    if (nome_.empty()) return;
    try {
        executarEm(baseManutencao(), "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

std::string BaseTeste::sql(const std::string& comando) const {
    return executarEm(nome_, comando);
}
