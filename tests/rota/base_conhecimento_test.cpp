// tests/rota/base_conhecimento_test.cpp — the knowledge-base file: exact bytes, names written safely.
#include <gtest/gtest.h>

#include <string>

#include "apoio_rota.h"
#include "mapa_exemplo.h"
#include "rota/rota.h"

namespace {

// Four comment rules of different lengths; the writer frames each section with one of them, so the
// expected text must use the same one in the same place.
const std::string LONGO = "%" + std::string(84, '-') + "\n";
const std::string MEDIO = "%" + std::string(59, '-') + "\n";
const std::string CURTO = "%" + std::string(72, '-') + "\n";
const std::string CAMIAO = "%" + std::string(77, '-') + "\n";

// The file's fixed lines; each section's facts go after the section's second dash line.
std::string baseCom(const std::string& nodos, const std::string& ramos, const std::string& restricoes,
                    const std::string& pontos, const std::string& camioes, const std::string& encomendas,
                    const std::string& relogios) {
    // The fixed layout is a header block, the dynamic declarations, then one section per fact
    // kind, each framed by two dash lines around a comment; with every argument empty, only that
    // layout remains.
    return LONGO + "% kick-off p/KORVA e VESKO\n" + LONGO + ":-dynamic nodo/4,ramo/4.\n" +
           ":-dynamic restricao/6,ponto_entrega/2,camiao/5,encomenda/3,relogio/2.\n" + LONGO +
           "% Caracteriza\xE7\xE3o grafo\n" + LONGO + MEDIO + "% nodo(IdNodo,PosX,PosY)\n" + MEDIO + nodos +
           MEDIO + "% ramo(IdRamo,IdNodo1,IdNodo2,Distancia)\n" + MEDIO + ramos + MEDIO +
           "% restricao(IdRamo,InicoOuFim,Tipo,Valor,Hora,Minuto)\n%\n" +
           "% Tipo: velocidade, largura, altura, explosivo, inflamavel, peso, ...\n" + MEDIO + restricoes +
           CURTO + "% ponto_entrega(IdPontoEntrega,IdNodo)\n" +
           "% - IdNodo: define qual o nodo do grafo em que se localiza a ponto_entrega\n" + CURTO + pontos +
           CAMIAO + "% camiao(Matricula,NoInicio,Peso,Largura, Altura,VelocidadeMax)\n" + CAMIAO + camioes +
           CURTO + "% encomenda(IdEmissor,Tipo,PontoEntrega)\n" + CURTO + encomendas + CURTO +
           "% relogio(Hora,Minuto)\n" + CURTO + relogios;
}

// Reads map text with the game's reader and writes its "bc.pl" as a map load does; returns the file's bytes.
std::string baseDoMapa(const PastaDeTrabalho& pasta, const std::string& mapa) {
    // Relative names, so the map text and bc.pl both land in the scratch folder that pasta holds;
    // the result is read back as raw bytes.
    pasta.escrever("mapa.txt", mapa);
    escreverBaseConhecimento(lerMapa("mapa.txt"), "bc.pl");
    return pasta.ler("bc.pl");
}

// The expected road lengths are the 3-D distances between node coordinates: b (10,0,0) to c
// (10,10,1) is sqrt(100 + 1), about 10.0499, and a to b is exactly 10, written without decimals.
TEST(BaseConhecimento, WorkedExampleByteForByte) {
    PastaDeTrabalho pasta;
    const std::string esperado = baseCom(
        "nodo(a,0,0,0).\nnodo(b,10,0,0).\nnodo(c,10,10,1).\n", "ramo(r1,a,b,10).\nramo(r2,b,c,10.0499).\n",
        "restricao(r2,inicio,velocidade,50,8,30).\n", "ponto_entrega(loja1,b).\nponto_entrega(loja2,c).\n",
        "camiao('aa-11-22', a,10, 2.5, 3.2, 80).\n",
        "encomenda(e1,[],loja1).\nencomenda(e2,[explosivo],loja2).\n", "relogio(9,0).\n");
    EXPECT_EQ(baseDoMapa(pasta, MAPA_EXEMPLO), esperado);
}

TEST(BaseConhecimento, EmptyListsKeepEveryFixedLine) {
    PastaDeTrabalho pasta;
    // Empty lists still write every header, declaration and section line.
    exportarBaseConhecimento("bc.pl", {}, {}, {}, {}, {}, {});
    EXPECT_EQ(pasta.ler("bc.pl"), baseCom("", "", "", "", "", "", ""));
    // A missing map file also rewrites the file, with no facts.
    pasta.escrever("bc.pl", "antigo(1).\n");
    Lista<Nodo> n;
    Lista<Ramo> r;
    Lista<Restricao> re;
    Lista<Camiao> c;
    Lista<Encomenda> e;
    Lista<Relogio> rl;
    Lista<Meteorologia> m;
    carregarMapa({"nao_existe.txt", "bc.pl"}, n, r, re, c, e, rl, m);
    EXPECT_EQ(pasta.ler("bc.pl"), baseCom("", "", "", "", "", "", ""));
}

TEST(BaseConhecimento, UnwritableFileIsSkippedQuietly) {
    PastaDeTrabalho pasta;
    // A folder named bc.pl makes opening the file for writing fail; the export must return without
    // throwing and leave the folder in place.
    std::filesystem::create_directory("bc.pl");
    exportarBaseConhecimento("bc.pl", {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(std::filesystem::is_directory("bc.pl"));
}

// The fact lines of one kind ("ramo(" ...), in file order.
std::string factos(const std::string& base, const std::string& functor) {
    std::string saida;
    for (const auto& linha : dividirCampos(base, '\n')) {
        if (linha.rfind(functor, 0) == 0) saida += linha + "\n";
    }
    return saida;
}

// One writer rule per case; nome labels a failing expectation.
struct CasoFacto {
    const char* nome;
    std::string mapa;
    std::string functor;
    std::string esperado;
};

// One map per rule of the writer, and the facts of the kind that rule shapes.
TEST(BaseConhecimento, WriterRules) {
    // Porto (0,0,0) and B (3,4,0) are 5 apart (sqrt(9 + 16)), which the road case expects written
    // as plain 5. Porto is a delivery point named Cais, while B is a plain node.
    const std::string nodos2 = "2\nPorto,0,0,0,1,Cais,2,1,0,0\nB,3,4,0,0,Nada,2,0,1,0\n";
    const std::string resto = "1\nAA-11-22,Porto,10,2.5,3.2,80\n0\n1\n9,0\n1\n0,1\n";
    // Figures for the %g format: 1234567 becomes 1.23457e+06, 0.000012345 becomes 1.2345e-05,
    // 33.3333333 becomes 33.3333. The height of -4 is stored as 0.
    const std::string numeros =
        "2\nA,1234567,-3,0,0,P,2,1,0,0\nB,0,0,0,0,Q,2,0,1,0\n0\n0\n1\n"
        "T,A,0.000012345,1e10,-4,33.3333333\n0\n0\n0\n";
    const CasoFacto casos[] = {
        {"names lower-cased, plate quoted", nodos2 + "0\n0\n" + resto, "camiao(",
         "camiao('aa-11-22', porto,10, 2.5, 3.2, 80).\n"},
        {"value -1 at inicio and any value at fim give _",
         nodos2 + "1\nR,Porto,B\n3\nR,1,largura,-1,8,0\nR,0,peso,7,9,15\nR,1,altura,3.5,24,0\n" + resto,
         "restricao(",
         "restricao(r,inicio,largura,_,8,0).\nrestricao(r,fim,peso,_,9,15).\nrestricao(r,inicio,altura,3.5,0,"
         "0).\n"},
        {"opposite roads share their length; 5 is written 5",
         nodos2 + "2\nR1,Porto,B\nR2,B,Porto\n0\n" + resto, "ramo(",
         "ramo(r1,porto,b,5).\nramo(r2,b,porto,5).\n"},
        {"a road to no node is left out", nodos2 + "2\nR1,Porto,X\nR2,B,Porto\n0\n" + resto, "ramo(",
         "ramo(r2,b,porto,5).\n"},
        {"%g coordinates", numeros, "nodo(", "nodo(a,1.23457e+06,-3,0).\nnodo(b,0,0,0).\n"},
        {"%g truck figures, negative stored as 0", numeros, "camiao(",
         "camiao('t', a,1.2345e-05, 1e+10, 0, 33.3333).\n"},
        {"parcel kinds, delivery point of a plain node, unknown destination",
         nodos2 + "0\n0\n1\nAA-11-22,Porto,10,2.5,3.2,80\n4\nE1,Porto,1,1,1\nE2,B,0,1,1\nE3,B,1,0,1\n"
                  "E4,Lisboa,0,0,1\n1\n9,0\n1\n0,1\n",
         "encomenda(",
         "encomenda(e1,[inflamavel,explosivo],cais).\nencomenda(e2,[inflamavel],nada).\n"
         "encomenda(e3,[explosivo],nada).\nencomenda(e4,[],lisboa).\n"},
        {"the last node of a repeated name gives the delivery point",
         "2\nA,0,0,0,1,Um,2,1,0,0\nA,9,0,0,1,Dois,2,1,0,0\n0\n0\n0\n1\nE,A,0,0,1\n0\n0\n", "encomenda(",
         "encomenda(e,[],dois).\n"},
        {"clocks in order", nodos2 + "0\n0\n1\nAA-11-22,Porto,10,2.5,3.2,80\n0\n2\n9,5\n23,59\n1\n0,1\n",
         "relogio(", "relogio(9,5).\nrelogio(23,59).\n"},
        {"only delivery points give ponto_entrega", nodos2 + "0\n0\n" + resto, "ponto_entrega(",
         "ponto_entrega(cais,porto).\n"},
    };
    // Each case gets its own fresh folder, so no bc.pl or mapa.txt carries over from the previous
    // case.
    for (const auto& c : casos) {
        PastaDeTrabalho pasta;
        EXPECT_EQ(factos(baseDoMapa(pasta, c.mapa), c.functor), c.esperado) << c.nome;
    }
}

struct CasoNome {
    std::string nome;
    std::string escrito;
};

// Names are lower-cased. They stay bare when they start with a lower-case letter or are all
// digits; otherwise they are quoted, with quote and backslash escaped by a backslash. Text that
// tries to close the fact stays inside the quotes.
TEST(NomesProlog, QuotingRule) {
    const CasoNome casos[] = {
        {"porto", "porto"},
        {"Porto", "porto"},
        {"loja_1", "loja_1"},
        {"42", "42"},
        {"", "''"},
        {"1a", "'1a'"},
        {"_x", "'_x'"},
        {"X", "x"},
        {"a b", "'a b'"},
        {"O'Neil", "'o\\'neil'"},
        {"a\\b", "'a\\\\b'"},
        {"fim\\", "'fim\\\\'"},
        {"S\xC3O", "'s\xC3o'"},
        {"x),halt,(y", "'x),halt,(y'"},
        {"a').\n:- halt.\n%", "'a\\').\n:- halt.\n%'"},
    };
    // Both directions are checked per case: the writer's form, and that unquoting it gives back
    // exactly the lower-cased input.
    for (const auto& c : casos) {
        EXPECT_EQ(nomeProlog(c.nome), c.escrito) << c.nome;
        // What the engine writes back (writeq) unquotes to the lower-cased name.
        EXPECT_EQ(nomeSemAspas(c.escrito), emMinusculas(c.nome)) << c.nome;
    }
}

TEST(NomesProlog, UnquotesTheEnginesEscapes) {
    const CasoNome casos[] = {
        {"'a\\tb'", "a\tb"}, {"'a\\nb'", "a\nb"}, {"'\\x1\\z'", "\x01z"},
        {"'\\101\\'", "A"},  {"'it''s'", "it's"}, {"plain", "plain"},
        {"'", "'"},          {"''", ""},          {"'a\\\\'", "a\\"},
        {"'\\\"'", "\""},    {"'x\\", "'x\\"},
    };
    for (const auto& c : casos) EXPECT_EQ(nomeSemAspas(c.nome), c.escrito) << c.nome;
}

// A hostile map: every name tries to end its fact and run a goal of its own (names cannot hold commas).
TEST(BaseConhecimento, HostileNamesCannotRunGoals) {
    // Names try to close their fact and add a directive. They hold no commas because commas
    // separate the map's fields.
    PastaDeTrabalho pasta;
    const std::string n1 = "a). :- assertz(pwned(1)). nodo(b";
    const std::string n2 = "x'). :- assertz(pwned(2)). nodo('y";
    // A backslash before a quote, a control byte, a tab and an 8-bit byte, all of which must
    // survive quoting.
    const std::string n3 = "Ca\\'b \x01\tC\xE7";
    const std::string p2 = "L'). :- assertz(pwned(3)). %";
    const std::string mapa =
        "3\n" + n1 + ",0,0,0,0,P 1,2,1,0,0\n" + n2 + ",10,0,0,1," + p2 + ",2,0,1,0\n" + n3 +
        ",20,0,0,1,ponto,2,0,0,1\n"
        "1\nR'). :- assertz(pwned(4)). ramo('r," +
        n1 + "," + n2 + "\n" +
        "1\nR'). :- assertz(pwned(4)). ramo('r,1,peso')). :- assertz(pwned(5)). %,5,8,0\n"
        "1\nAA'). :- assertz(pwned(6)). x('x," +
        n1 +
        ",10,2.5,3.2,80\n"
        "2\nE1'). :- assertz(pwned(7)). e('e," +
        n2 + ",1,0,1\nE2\\," + n3 +
        ",0,0,1\n"
        "1\n9,0\n1\n0,1\n";
    // The map must at least produce a file before the engine is asked about it.
    ASSERT_FALSE(baseDoMapa(pasta, mapa).empty());
    Int386w motor;
    ASSERT_GT(motor.sessao, 0);
    // Each goal is sent as InitGoal, CallGoal, ExitGoal in that order; the answer is copied into a
    // std::string before ExitGoal.
    const auto perguntar = [&motor](const std::string& objectivo) {
        InitGoal(motor.sessao, objectivo.c_str());
        std::string resposta = CallGoal(motor.sessao);
        ExitGoal(motor.sessao);
        return resposta;
    };
    const auto nomesEscritos = [&perguntar](const std::string& objectivo) {
        std::vector<std::string> linhas = linhasResposta(perguntar(objectivo));
        std::vector<std::string> nomes;
        for (size_t i = 2; i < linhas.size(); ++i) nomes.push_back(nomeSemAspas(linhas[i]));
        return nomes;
    };
    // Consulting must succeed. The catch turns an undefined pwned into plain failure, so "no"
    // shows that no planted directive ran.
    EXPECT_EQ(perguntar("consult('bc.pl').\n").substr(0, 4), "yes\n");
    EXPECT_EQ(perguntar("catch(pwned(_), _, fail).\n").substr(0, 3), "no\n");
    // Every fact is there, each name exactly the lower-cased map name.
    using V = std::vector<std::string>;
    // Only n3 changes when lower-cased; n1 and n2 are already lower case.
    EXPECT_EQ(nomesEscritos("forall(nodo(N,_,_,_), (writeq(N), nl)).\n"), (V{n1, n2, emMinusculas(n3)}));
    EXPECT_EQ(nomesEscritos("forall(ramo(R,A,B,_), (writeq(R), nl, writeq(A), nl, writeq(B), nl)).\n"),
              (V{"r'). :- assertz(pwned(4)). ramo('r", n1, n2}));
    // The restriction's type field carries hostile text too, and it comes back as one atom.
    EXPECT_EQ(nomesEscritos("forall(restricao(R,_,T,_,_,_), (writeq(R), nl, writeq(T), nl)).\n"),
              (V{"r'). :- assertz(pwned(4)). ramo('r", "peso')). :- assertz(pwned(5)). %"}));
    // The first node is not a delivery point, so only the second and third nodes give
    // ponto_entrega facts.
    EXPECT_EQ(nomesEscritos("forall(ponto_entrega(P,N), (writeq(P), nl, writeq(N), nl)).\n"),
              (V{"l'). :- assertz(pwned(3)). %", n2, "ponto", emMinusculas(n3)}));
    EXPECT_EQ(nomesEscritos("forall(camiao(M,N,_,_,_,_), (writeq(M), nl, writeq(N), nl)).\n"),
              (V{"aa'). :- assertz(pwned(6)). x('x", n1}));
    EXPECT_EQ(nomesEscritos("forall(encomenda(E,_,P), (writeq(E), nl, writeq(P), nl)).\n"),
              (V{"e1'). :- assertz(pwned(7)). e('e", "l'). :- assertz(pwned(3)). %", "e2\\", "ponto"}));
}

}  // namespace
