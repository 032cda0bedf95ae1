// tests/mundo/mapa_test.cpp — the map reader: sections, fields, numbers, linking and malformed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mapa_exemplo.h"
#include "mundo/mundo.h"
#include "pasta_temporaria.h"
#include "rota/rota.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder. ler writes the text to a real file there and passes that
// path to lerMapa, so every case goes through the file reading too.
class MapaTest : public ::testing::Test {
  protected:
    PastaTemporaria pasta{"korva-mapa"};

    std::string escrever(const std::string& conteudo, const std::string& nome = "mapa.txt") {
        return pasta.escrever(nome, conteudo).string();
    }
    MapaLido ler(const std::string& conteudo) { return lerMapa(escrever(conteudo)); }
};

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not matched again. Example: "a,b" with "," replaced by " \t, " becomes "a \t, b", and
// the next search starts past the inserted comma, ending the loop.
std::string substituir(std::string texto, const std::string& de, const std::string& para) {
    for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
        texto.replace(p, de.size(), para);
    return texto;
}

// Segment names are linked to indices into nodos. Each parcel takes the colour of its destination
// node, and its cells carry that same colour.
TEST_F(MapaTest, ExampleMapLoadsEveryRecordAndLinksNames) {
    const MapaLido mapa = ler(MAPA_EXEMPLO);
    ASSERT_EQ(mapa.nodos.size(), 3u);
    ASSERT_EQ(mapa.ramos.size(), 2u);
    ASSERT_EQ(mapa.restricoes.size(), 1u);
    ASSERT_EQ(mapa.camioes.size(), 1u);
    ASSERT_EQ(mapa.encomendas.size(), 2u);
    ASSERT_EQ(mapa.relogios.size(), 1u);
    ASSERT_EQ(mapa.meteorologia.size(), 1u);
    EXPECT_TRUE(mapa.problemas.empty());

    const Nodo& c = *mapa.nodos[2];
    EXPECT_EQ(c.idNodo, "C");
    EXPECT_FLOAT_EQ(c.posX, 10);
    EXPECT_FLOAT_EQ(c.posZ, 1);
    EXPECT_TRUE(c.pontoEntrega);
    EXPECT_EQ(c.idPontoEntrega, "Loja2");
    EXPECT_FLOAT_EQ(c.raio, 2);
    EXPECT_FLOAT_EQ(c.cor.b, 1);
    EXPECT_FALSE(mapa.nodos[0]->pontoEntrega);

    EXPECT_EQ(mapa.ramos[0]->indiceNodo1, 0);
    EXPECT_EQ(mapa.ramos[0]->indiceNodo2, 1);
    EXPECT_FLOAT_EQ(mapa.ramos[0]->largura, 3);
    EXPECT_EQ(mapa.ramos[1]->indiceNodo1, 1);
    EXPECT_EQ(mapa.ramos[1]->indiceNodo2, 2);
    EXPECT_FLOAT_EQ(mapa.ramos[1]->largura, 1);

    const Restricao& r = *mapa.restricoes[0];
    EXPECT_TRUE(r.inicio);
    EXPECT_EQ(r.tipo, "velocidade");
    EXPECT_DOUBLE_EQ(r.valor, 50);
    EXPECT_EQ(r.hora, 8);
    EXPECT_EQ(r.minuto, 30);

    const Camiao& t = *mapa.camioes[0];
    EXPECT_EQ(t.matricula, "AA-11-22");
    EXPECT_EQ(t.noInicio, "A");
    EXPECT_DOUBLE_EQ(t.largura, 2.5);
    EXPECT_DOUBLE_EQ(t.velocidade, 0);
    EXPECT_DOUBLE_EQ(t.limiteVelocidade, 0.1);

    const Encomenda& e2 = *mapa.encomendas[1];
    EXPECT_TRUE(e2.explosivo);
    EXPECT_FALSE(e2.inflamavel);
    EXPECT_EQ(e2.forma, 2);
    EXPECT_FLOAT_EQ(e2.cor.b, 1);                   // C's colour
    EXPECT_FLOAT_EQ(mapa.encomendas[0]->cor.g, 1);  // B's colour
    EXPECT_FLOAT_EQ(e2.celulas[3].b, 1);            // the cells carry the piece's colour
    EXPECT_EQ(mapa.relogios[0]->hora, 9);
    EXPECT_TRUE(mapa.meteorologia[0]->nublado);
    EXPECT_FALSE(mapa.meteorologia[0]->reservado);
    // For the parcel section, linhas holds the file line numbers of its records, 13 and 14 in the
    // example map.
    EXPECT_EQ(mapa.linhas[static_cast<size_t>(Seccao::Encomendas)], (std::vector<int>{13, 14}));
}

TEST_F(MapaTest, BlanksAroundCommasAndCrLfLineEndsReadTheSame) {
    const MapaLido simples = ler(MAPA_EXEMPLO);
    // Every comma gets blanks on both sides and every line ends in a space plus CR LF. The records
    // must still read as in the plain map, so the reader trims fields and count lines.
    const MapaLido comBrancos = ler(substituir(substituir(MAPA_EXEMPLO, ",", " \t, "), "\n", " \r\n"));
    ASSERT_EQ(comBrancos.nodos.size(), 3u);
    ASSERT_EQ(comBrancos.encomendas.size(), 2u);
    EXPECT_EQ(comBrancos.nodos[1]->idPontoEntrega, simples.nodos[1]->idPontoEntrega);
    EXPECT_EQ(comBrancos.camioes[0]->matricula, "AA-11-22");
    EXPECT_EQ(comBrancos.ramos[1]->indiceNodo2, 2);
    EXPECT_TRUE(comBrancos.meteorologia[0]->nublado);
}

// Expected record counts per section for one file. The weather section is not checked here.
struct CasoLinha {
    const char* nome;
    std::string mapa;
    size_t nodos, ramos, restricoes, camioes, encomendas, relogios;
};

// Section counting rules: empty lines, count lines that are not numbers, short files.
TEST_F(MapaTest, SectionCountingRules) {
    // Two valid nodes, reused as the start of most cases.
    const std::string nodos = "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n";
    // Each section opens with a count line. An empty line inside a section's records is skipped,
    // but an empty line where a count is due reads as 0 and shifts every later count by one line.
    // In the second case that makes "1" the restriction count, so R1,A,B becomes a restriction. A
    // count takes its leading number, and a negative count means an empty section.
    const CasoLinha casos[] = {
        {"empty line between parcels is skipped",
         nodos + "0\n0\n0\n2\nE1,B,0,0,1\n\nE2,B,0,0,1\n1\n8,0\n1\n0,0\n", 2, 0, 0, 0, 2, 1},
        {"empty line before the segment count empties that section and shifts the rest",
         nodos + "\n1\nR1,A,B\n0\n0\n0\n", 2, 0, 1, 0, 0, 0},
        {"count '2 rotas' reads as 2", nodos + "2 rotas\nR1,A,B\nR2,B,A\n", 2, 2, 0, 0, 0, 0},
        {"file ending after the trucks", nodos + "0\n0\n1\nT,A,1,1,1,1\n", 2, 0, 0, 1, 0, 0},
        {"negative count is an empty section", nodos + "-3\n1\nR1,A,B,x,0,0\n", 2, 0, 1, 0, 0, 0},
        {"section cut short keeps what was read", "5\nA,0,0,0,0,a,2,1,0,0\n", 1, 0, 0, 0, 0, 0},
        {"a blank-only line is a record", "1\n   \n0\n", 1, 0, 0, 0, 0, 0},
    };
    for (const CasoLinha& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const MapaLido mapa = ler(caso.mapa);
        EXPECT_EQ(mapa.nodos.size(), caso.nodos);
        EXPECT_EQ(mapa.ramos.size(), caso.ramos);
        EXPECT_EQ(mapa.restricoes.size(), caso.restricoes);
        EXPECT_EQ(mapa.camioes.size(), caso.camioes);
        EXPECT_EQ(mapa.encomendas.size(), caso.encomendas);
        EXPECT_EQ(mapa.relogios.size(), caso.relogios);
    }
}

// Corrections traced here: a node's flag is false only for exactly "0". A missing, 0 or negative
// segment width becomes 1, and an unknown node name gives index -1. Each restriction has an
// invalid hour or minute (24, 60, -1), and all end at 0:00. A negative truck weight becomes 0. A
// four-field parcel gets defaults, and a parcel whose destination names no node is grey. The clock
// "-4,7" keeps its minute 7 and drops only the hour.
TEST_F(MapaTest, FieldRules) {
    const MapaLido mapa =
        ler("3\nPorto,0,0,0,,x,2,1,1,1\nB,9,0,0,0,b,2,0,1,0\nC,9,9,0,00,c,2,0,1,0\n"
            "4\nR3,Porto,C,\nR4,B,C,0,0,0\nR5,C,B,-2,0,0\nR6,B,Z,2.5,1,1\n"
            "3\nR3,0,largura,2,24,0\nR3,1,peso,3,5,60\nR3,1,peso,3,-1,10\n"
            "1\nT,Porto,-3,2,2,2\n"
            "2\nE1,B,0,1\nE2,Nada,0,1,3\n"
            "1\n-4,7\n");
    ASSERT_EQ(mapa.nodos.size(), 3u);
    EXPECT_TRUE(mapa.nodos[0]->pontoEntrega);   // empty flag field
    EXPECT_FALSE(mapa.nodos[1]->pontoEntrega);  // exactly "0"
    EXPECT_TRUE(mapa.nodos[2]->pontoEntrega);   // "00" is not "0"
    ASSERT_EQ(mapa.ramos.size(), 4u);
    EXPECT_FLOAT_EQ(mapa.ramos[0]->largura, 1);  // trailing comma: three fields
    EXPECT_EQ(mapa.ramos[0]->indiceNodo1, 0);
    EXPECT_FLOAT_EQ(mapa.ramos[1]->largura, 1);  // width 0
    EXPECT_FLOAT_EQ(mapa.ramos[2]->largura, 1);  // width -2
    EXPECT_FLOAT_EQ(mapa.ramos[3]->largura, 2.5);
    EXPECT_EQ(mapa.ramos[3]->indiceNodo2, -1);  // names no node
    for (const auto& r : mapa.restricoes) {
        EXPECT_EQ(r->hora, 0);
        EXPECT_EQ(r->minuto, 0);
    }
    EXPECT_DOUBLE_EQ(mapa.camioes[0]->peso, 0);
    const Encomenda& curta = *mapa.encomendas[0];  // four fields
    EXPECT_EQ(curta.idEmissor, "");
    EXPECT_EQ(curta.destino, "");
    EXPECT_EQ(curta.forma, 1);
    EXPECT_FALSE(curta.dentro);
    EXPECT_EQ(curta.valorGrelha, 1);
    const Encomenda& perdida = *mapa.encomendas[1];
    EXPECT_FLOAT_EQ(perdida.cor.r, COR_SEM_DESTINO.r);  // destination names no node: grey
    EXPECT_EQ(mapa.relogios[0]->hora, 0);
    EXPECT_EQ(mapa.relogios[0]->minuto, 7);
    // Only the short parcel is listed as a problem; every other oddity above is corrected without
    // a note.
    EXPECT_EQ(mapa.problemas.size(), 1u);  // the four-field parcel
}

TEST_F(MapaTest, DuplicateNamesLinkAsTheLoaderScans) {
    const MapaLido mapa =
        ler("3\nA,0,0,0,0,a,2,1,0,0\nA,5,0,0,0,a,2,0,1,0\nB,9,0,0,0,b,2,0,0,1\n"
            "2\nR1,A,B\nR2,B,A\n0\n0\n1\nE,A,0,0,1\n");
    // The scan stops at the first node after which both ends are found; each end keeps its last match.
    EXPECT_EQ(mapa.ramos[0]->indiceNodo1, 1);
    EXPECT_EQ(mapa.ramos[0]->indiceNodo2, 2);
    EXPECT_FLOAT_EQ(mapa.encomendas[0]->cor.r, 1);  // a parcel takes the first node of its name
}

// lerInteiro skips leading blanks, ignores trailing text, gives 0 when no digits lead, and clamps
// overflow to the int32 limits. dividirCampos drops one trailing empty field but keeps leading and
// inner ones, and gives no field for empty text. aparar removes the C whitespace set from both
// ends.
TEST_F(MapaTest, NumbersAreReadTheCLibraryWay) {
    EXPECT_EQ(lerInteiro("  42abc"), 42);
    EXPECT_EQ(lerInteiro("-7"), -7);
    EXPECT_EQ(lerInteiro("x1"), 0);
    EXPECT_EQ(lerInteiro("99999999999999999999"), INT32_MAX);
    EXPECT_EQ(lerInteiro("-99999999999999999999"), INT32_MIN);
    EXPECT_DOUBLE_EQ(lerDecimal("2.5e1m"), 25);
    EXPECT_DOUBLE_EQ(lerDecimal("abc"), 0);
    EXPECT_EQ(dividirCampos("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(dividirCampos(",a", ','), (std::vector<std::string>{"", "a"}));
    EXPECT_TRUE(dividirCampos("", ',').empty());
    EXPECT_EQ(aparar(" \f\t x y \v\r\n"), "x y");
}

// A missing map file still empties every list, dropping the node pushed beforehand, and the
// knowledge-base file is written anyway.
TEST_F(MapaTest, MissingFileGivesEmptyListsAndStillWritesTheKnowledgeBase) {
    Lista<Nodo> nodos;
    nodos.push_back(std::make_unique<Nodo>());
    Lista<Ramo> ramos;
    Lista<Restricao> restricoes;
    Lista<Camiao> camioes;
    Lista<Encomenda> encomendas;
    Lista<Relogio> relogios;
    Lista<Meteorologia> meteorologia;
    const std::string base = (pasta / "bc.pl").string();
    carregarMapa({(pasta / "nao_existe.txt").string(), base}, nodos, ramos, restricoes, camioes, encomendas,
                 relogios, meteorologia);
    EXPECT_TRUE(nodos.empty());
    EXPECT_TRUE(fs::exists(base));
    EXPECT_GT(fs::file_size(base), 0u);

    nodos.push_back(std::make_unique<Nodo>());
    EXPECT_THROW(
        carregarMapa({"", base}, nodos, ramos, restricoes, camioes, encomendas, relogios, meteorologia),
        ErroFicheirosMapa);
    // An empty file name in either position throws ErroFicheirosMapa before any list changes, so
    // the node added just before is still there.
    EXPECT_EQ(nodos.size(), 1u);  // nothing touched
    try {
        carregarMapa({escrever(MAPA_EXEMPLO), ""}, nodos, ramos, restricoes, camioes, encomendas, relogios,
                     meteorologia);
        FAIL() << "an empty knowledge-base name must be refused";
    } catch (const ErroFicheirosMapa& erro) {
        EXPECT_STREQ(erro.what(), "Nome de ficheiros em falta.");
    }
}

// motivoMapaInjogavel returns an empty text for a playable map and a reason otherwise. A truck's
// start name is matched without regard to case. Trucks and a clock are required, while the weather
// section may be empty or absent. A single node and a junction of radius 0 make a map unplayable.
TEST_F(MapaTest, UnplayableMapsAreNamed) {
    const std::string base = "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n";
    const struct {
        std::string mapa;
        bool jogavel;
    } casos[] = {
        {base + "1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n", true},
        {base + "1\nT,a,1,1,1,1\n0\n1\n8,0\n1\n0,0\n", true},   // lower-case name finds A
        {base + "0\n0\n1\n8,0\n1\n0,0\n", false},               // no truck
        {base + "1\nT,A,1,1,1,1\n0\n0\n1\n0,0\n", false},       // no clock
        {base + "1\nT,A,1,1,1,1\n0\n1\n8,0\n0\n", true},        // no weather: a clear sky
        {base + "1\nT,A,1,1,1,1\n0\n1\n8,0\n", true},           // the weather section missing
        {base + "1\nT,Q,1,1,1,1\n0\n1\n8,0\n1\n0,0\n", false},  // unknown start
        {"1\nA,0,0,0,0,a,2,1,0,0\n0\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n", false},  // one node
        {"2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,0,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n",
         false},  // a junction of radius 0 can never be reached
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mapa);
        EXPECT_EQ(motivoMapaInjogavel(ler(caso.mapa)).empty(), caso.jogavel);
    }
    std::string muitas = base + "1\nT,A,1,1,1,1\n28\n";
    for (int i = 0; i < 28; ++i) muitas += "E" + std::to_string(i) + ",B,0,0,1\n";
    // Twenty-eight parcels are refused, and the reason names that count.
    EXPECT_NE(motivoMapaInjogavel(ler(muitas + "1\n8,0\n1\n0,0\n")).find("28"), std::string::npos);
}

// The cases are 4096 bytes covering all byte values, a huge record count followed by a 3 MiB line,
// a line of empty fields, and text with NUL bytes. Each must load without crashing and be judged
// unplayable.
TEST_F(MapaTest, HostileFilesLoadOrAreRefusedWithoutCrashing) {
    std::string lixo;
    for (int i = 0; i < 4096; ++i) lixo += static_cast<char>((i * 131 + 7) % 256);
    const std::string enorme(3 * 1024 * 1024, 'x');
    const std::string casos[] = {
        lixo,
        "2000000000\n" + enorme + "\n",
        "5\n,,,,,,,,,\n" + enorme + "," + enorme + "\n",
        std::string("3\0\n\0,\0\n", 8),
    };
    for (const std::string& caso : casos) {
        const MapaLido mapa = ler(caso);
        EXPECT_FALSE(motivoMapaInjogavel(mapa).empty());
    }
}

}  // namespace
