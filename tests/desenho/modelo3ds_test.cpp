// tests/desenho/modelo3ds_test.cpp — reading 3DS files the test writes chunk by chunk: colours, the y-up
// frame, normals, groups, texture names, mapping coordinates, and files whose lengths or indices lie.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>

#include "desenho/desenho.h"
#include "escritores_teste.h"
#include "invariantes_modelo.h"
#include "pasta_temporaria.h"

namespace {

using namespace teste;
using V3 = std::array<float, 3>;

// Every model in these tests passes through verificarInvariantes, so even a lying file is checked
// against the index and size rules. A failed ASSERT there returns only from that helper, and the
// test goes on.
Model_3DS ler(const Bytes& ficheiro) {
    Model_3DS modelo;
    modelo.lerDados(ficheiro);
    verificarInvariantes(modelo);
    return modelo;
}

// Reads the k-th triple of a flat xyz array without a bounds check; verificarGeometria asserts the
// vertex count before using it.
V3 vertice(const std::vector<float>& v, std::size_t k) {
    return {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}

::testing::AssertionResult perto(const V3& a, const V3& esperado) {
    // Written as a negated <= so that a NaN component counts as a mismatch. The tolerance is 1e-5
    // per axis.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - esperado[i]) <= 1e-5f))
            return ::testing::AssertionFailure()
                   << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") is not (" << esperado[0] << ", "
                   << esperado[1] << ", " << esperado[2] << ")";
    return ::testing::AssertionSuccess();
}

// One colour chunk and the RGBA bytes the material must end up with.
struct CasoCor {
    const char* nome;
    Bytes chunk;
    std::array<std::uint8_t, 4> cor;
};

// Float channels are scaled by 255 and truncated: 0.5 gives 127 (from 127.5) and 0.25 gives 63
// (from 63.75). Out-of-range values clamp, -3 to 0 and 7 to 255, and NaN becomes 0. The variants
// written with the other chunk id expect the same bytes.
const CasoCor CORES[] = {
    {"float", corFloat(0.5f, 0.25f, 1.0f), {127, 63, 255, 255}},
    {"float_gama", corFloat(0.5f, 0.25f, 1.0f, 0x0013), {127, 63, 255, 255}},
    {"float_fora_de_0_a_1", corFloat(-3.0f, 7.0f, NAN), {0, 255, 0, 255}},
    {"bytes", corBytes(10, 20, 30), {10, 20, 30, 255}},
    {"bytes_gama", corBytes(10, 20, 30, 0x0012), {10, 20, 30, 255}},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const CasoCor& caso, std::ostream* os) {
    *os << caso.nome;
}

class CorMaterial : public ::testing::TestWithParam<CasoCor> {};

// A material holding only a name and a colour must not be textured, and loading it must report no
// problem.
TEST_P(CorMaterial, BecomesFourBytesWithOpaqueAlpha) {
    const Model_3DS m = ler(ficheiro3ds(material(juntar({nomeMaterial("TINTA"), GetParam().chunk}))));
    ASSERT_EQ(m.numMateriais(), 1);
    EXPECT_EQ(m.materiais[0].nome, "TINTA");
    EXPECT_EQ(m.materiais[0].cor, GetParam().cor);
    EXPECT_FALSE(m.materiais[0].texturado);
    EXPECT_TRUE(m.problema.empty()) << m.problema;
}

INSTANTIATE_TEST_SUITE_P(Cores, CorMaterial, ::testing::ValuesIn(CORES),
                         [](const auto& info) { return std::string(info.param.nome); });

// One right-angle triangle lying on the file's ground plane (z up), and one small upright triangle that
// shares its corner 0: the shared normal leans towards the bigger face.
const std::vector<V3> VERTICES{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}, {9, 9, 9}};
// Both faces use vertex 0. Vertex 5 belongs to no face.
const std::vector<std::array<std::uint16_t, 3>> FACES{{0, 1, 2}, {0, 3, 4}};

// Shared by both chunk orders, so the results cannot depend on whether faces arrive before
// vertices.
void verificarGeometria(const Model_3DS& m) {
    ASSERT_EQ(m.numObjectos(), 1);
    const Objecto3DS& o = m.objectos[0];
    ASSERT_EQ(o.numVertices(), 6);
    EXPECT_TRUE(perto(vertice(o.vertices, 1), V3{2, 0, 0}));
    EXPECT_TRUE(perto(vertice(o.vertices, 2), V3{0, 0, -2}));  // file y becomes -z
    EXPECT_TRUE(perto(vertice(o.vertices, 3), V3{0, 1, 0}));   // file z becomes y
    EXPECT_EQ(o.faces, (std::vector<std::uint16_t>{0, 1, 2, 0, 3, 4}));
    // Face 0 has twice-area 4 and faces +y; face 1 has twice-area 1 and faces -z.
    const float r = std::sqrt(17.0f);
    // Vertex 0 sums its faces' normals weighted by twice their area: 4·(0,1,0) + 1·(0,0,-1) =
    // (0,4,-1). Its length is √17.
    EXPECT_TRUE(perto(vertice(o.normais, 0), V3{0, 4 / r, -1 / r}));
    // Vertex 1 lies only in face 0, so it takes that face's direction.
    EXPECT_TRUE(perto(vertice(o.normais, 1), V3{0, 1, 0}));
    EXPECT_TRUE(perto(vertice(o.normais, 3), V3{0, 0, -1}));
    // An unused vertex keeps a zero normal rather than being normalised.
    EXPECT_TRUE(perto(vertice(o.normais, 5), V3{0, 0, 0}));  // in no face
}

TEST(Modelo3ds, VerticesTurnYUpAndNormalsAreAreaWeighted) {
    verificarGeometria(ler(ficheiro3ds(objecto("caixa", malha(juntar({vertices(VERTICES), faces(FACES)}))))));
}

// Expecting identical normals here shows they are computed once both lists are read, not at the
// moment the faces chunk appears.
TEST(Modelo3ds, FacesBeforeVerticesGiveTheSameNormals) {
    verificarGeometria(ler(ficheiro3ds(objecto("caixa", malha(juntar({faces(FACES), vertices(VERTICES)}))))));
}

// File (x, y, z) is held as (x, z, -y): (1, 2, 3) becomes (1, 3, -2).
TEST(Modelo3ds, AVertexStoredAsOneTwoThreeIsHeldAsOneThreeMinusTwo) {
    const Model_3DS m = ler(ficheiro3ds(objecto("p", malha(vertices({{1, 2, 3}})))));
    ASSERT_EQ(m.totalVertices(), 1);
    EXPECT_TRUE(perto(vertice(m.objectos[0].vertices, 0), V3{1, 3, -2}));
}

// VIDRO lists faces 0 and 2, so its indices are those faces' corners in that order. Its material
// index is 1 even though its material follows the object, so names are resolved after the whole
// file is read. totalFaces counts the face list (3), not the group entries.
TEST(Modelo3ds, GroupsCollectTheirFacesAndFindMaterialsStoredAfterTheObject) {
    const Bytes faceList =
        faces({{0, 1, 2}, {1, 2, 3}, {2, 3, 0}}, juntar({grupo("VIDRO", {0, 2}), grupo("CHAPA", {1})}));
    const Model_3DS m = ler(ficheiro3ds(juntar({
        material(nomeMaterial("CHAPA")),
        objecto("cabine", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), faceList}))),
        material(nomeMaterial("VIDRO")),
    })));
    ASSERT_EQ(m.numMateriais(), 2);
    ASSERT_EQ(m.objectos[0].numGrupos(), 2);
    EXPECT_EQ(m.objectos[0].grupos[0].material, 1);
    EXPECT_EQ(m.objectos[0].grupos[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(m.objectos[0].grupos[1].material, 0);
    EXPECT_EQ(m.objectos[0].grupos[1].indices, (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(m.totalFaces(), 3);
    EXPECT_TRUE(m.problema.empty()) << m.problema;
}

// An object with an empty body is still kept, with 0 vertices. The totals add up to 3 + 4 = 7
// vertices and 1 + 2 = 3 faces.
TEST(Modelo3ds, ObjectsKeepFileOrderAndTotalsAddUp) {
    const Model_3DS m = ler(ficheiro3ds(juntar({
        objecto("a", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faces({{0, 1, 2}})}))),
        objecto("b", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                                   faces({{0, 1, 2}, {1, 3, 2}})}))),
        objecto("sem_malha", {}),
    })));
    ASSERT_EQ(m.numObjectos(), 3);
    EXPECT_EQ(m.objectos[0].nome, "a");
    EXPECT_EQ(m.objectos[1].nome, "b");
    EXPECT_EQ(m.objectos[2].numVertices(), 0);
    EXPECT_EQ(m.totalVertices(), 7);
    EXPECT_EQ(m.totalFaces(), 3);
}

// With no mapping chunk, each coordinate pair is the x and y of the y-up vertex, and texturado
// stays false.
TEST(Modelo3ds, MappingCoordinatesFromTheFileOrPlanarFromTheVertices) {
    const Model_3DS m = ler(ficheiro3ds(juntar({
        objecto("mapeado",
                malha(juntar({vertices({{1, 2, 3}, {4, 5, 6}}), coordTextura({{0.25f, 0.5f}, {1, 0}})}))),
        objecto("plano", malha(vertices({{1, 2, 3}, {4, 5, 6}}))),
    })));
    ASSERT_EQ(m.numObjectos(), 2);
    EXPECT_TRUE(m.objectos[0].texturado);
    EXPECT_EQ(m.objectos[0].coordTextura, (std::vector<float>{0.25f, 0.5f, 1, 0}));
    EXPECT_FALSE(m.objectos[1].texturado);
    EXPECT_EQ(m.objectos[1].coordTextura,
              (std::vector<float>{1, 3, 4, 6}));  // (x, y) of (1, 3, -2), (4, 6, -5)
}

// Only the quoted path is read; the text after it is ignored. caminho keeps a trailing slash, and
// map names are lower-cased and joined onto it. The map written with the other chunk id (0xA030)
// still makes its material textured, and a colour-only material gets an empty map name.
TEST(Modelo3ds, TextureMapsAreLookedUpLowerCasedUnderTheModelsFolder) {
    const PastaTemporaria temporaria{"korva-3ds"};
    const auto pasta = temporaria / "Modelos";
    const Bytes mats = juntar({material(juntar({nomeMaterial("A"), mapaTextura("TRUCK.JPG")})),
                               material(juntar({nomeMaterial("B"), mapaTextura("Rodas.Bmp", 0xA030)})),
                               material(juntar({nomeMaterial("C"), corBytes(1, 2, 3)}))});
    gravar(pasta / "BLITZ_L.3DS", ficheiro3ds(mats));
    Model_3DS m;
    m.lerFicheiro("\"" + (pasta / "BLITZ_L.3DS").string() + "\" ignored");
    ASSERT_EQ(m.numMateriais(), 3) << m.problema;
    EXPECT_EQ(m.caminho, pasta.string() + "/");
    EXPECT_EQ(m.materiais[0].ficheiroTextura, (pasta / "truck.jpg").string());
    EXPECT_EQ(m.materiais[1].ficheiroTextura, (pasta / "rodas.bmp").string());
    EXPECT_TRUE(m.materiais[1].texturado);
    EXPECT_TRUE(m.materiais[2].ficheiroTextura.empty());

    Model_3DS semPasta;  // no folder in the name: maps are looked up in the working directory
    semPasta.lerDados(ficheiro3ds(mats));
    EXPECT_EQ(semPasta.materiais[0].ficheiroTextura, "truck.jpg");
}

// Name fields are read up to 80 bytes, so a name with no terminator is cut to 79 characters. The
// object's mesh just after its 80-byte name is still found.
TEST(Modelo3ds, LongNamesAreCutAndParsingGoesOn) {
    const std::string longo(100, 'N');
    Bytes nome(longo.begin(), longo.end());  // no terminator within the 80 bytes read
    const Model_3DS m = ler(ficheiro3ds(juntar(
        {material(nomeMaterial(longo)),
         bloco(0x4000, juntar({Bytes(longo.begin(), longo.begin() + 80), malha(vertices({{1, 2, 3}}))}))})));
    ASSERT_EQ(m.numMateriais(), 1);
    EXPECT_EQ(m.materiais[0].nome, std::string(79, 'N'));
    ASSERT_EQ(m.numObjectos(), 1);
    EXPECT_EQ(m.objectos[0].nome, std::string(79, 'N'));
    EXPECT_EQ(m.objectos[0].numVertices(), 1);
}

// Files that lie: each keeps what is sound, reports one line, and never breaks the invariants.
struct Mentira {
    const char* nome;
    std::function<Bytes()> fazer;
    const char* motivo;
    int objectos;
    int faces;
};

// A sound one-face mesh placed around each lie.
const Bytes TRIANGULO = malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faces({{0, 1, 2}})}));

// Overwrites the four-byte little-endian length that follows the two-byte chunk id at pos: 500
// becomes the bytes 0xF4, 0x01, 0, 0.
Bytes comComprimento(Bytes b, std::size_t pos, std::uint32_t comprimento) {
    for (int k = 0; k < 4; ++k) b[pos + 2 + k] = static_cast<std::uint8_t>(comprimento >> (8 * k));
    return b;
}

const Mentira MENTIRAS[] = {
    {"vazio", [] { return Bytes{}; }, "empty", 0, 0},
    {"tres_bytes",
     [] {
         return Bytes{0x4D, 0x4D, 9};
     },
     "too few", 0, 0},
    {"nao_e_3ds", [] { return bloco(0x1234, {}); }, "not a 3DS", 0, 0},
    {"principal_menor_que_cabecalho", [] { return comComprimento(ficheiro3ds({}), 0, 3); }, "shorter than", 0,
     0},
    {"cortado_a_meio",
     [] {
         // Dropping the last 20 bytes cuts into the second object. Both objects are kept, but only
         // one face survives.
         Bytes b = ficheiro3ds(juntar({objecto("inteiro", TRIANGULO), objecto("cortado", TRIANGULO)}));
         b.resize(b.size() - 20);
         return b;
     },
     "cut short", 2, 1},
    {"comprimento_zero",
     [] {
         const Bytes o = objecto("o", TRIANGULO);
         return ficheiro3ds(juntar({o, comComprimento(o, 0, 0)}));
     },
     "shorter than its own header", 1, 1},
    {"filho_passa_do_pai",
     [] {
         Bytes m = malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faces({{0, 1, 2}})}));
         // The mesh header takes 6 bytes, so offset 6 is the vertex list's own header. The object
         // after it must still be read.
         m = comComprimento(m, 6, 500);  // the vertex list claims more than its mesh holds
         return ficheiro3ds(juntar({objecto("o", m), objecto("depois", TRIANGULO)}));
     },
     "past the end of its parent", 2, 1},
    {"face_fora_dos_vertices",
     [] {
         // Face {0, 1, 3} names a vertex that does not exist. It is dropped and the other two
         // faces are kept.
         return ficheiro3ds(
             objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                        faces({{0, 1, 2}, {0, 1, 3}, {2, 1, 0}}, grupo("X", {0, 1, 2}))}))));
     },
     "names vertex 3", 1, 2},
    {"grupo_sem_material",
     [] {
         return ficheiro3ds(objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                       faces({{0, 1, 2}}, grupo("NINGUEM", {0}))}))));
     },
     "does not define", 1, 1},
    {"grupo_com_face_a_mais",
     [] {
         return ficheiro3ds(juntar({material(nomeMaterial("M")),
                                    objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                               faces({{0, 1, 2}}, grupo("M", {0, 7}))})))}));
     },
     "names face 7", 1, 1},
    {"contagem_de_vertices_a_mais",
     [] {
         Bytes v = vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         // Byte 6 is the low byte of the two-byte count that follows the chunk header. The object
         // survives with no faces.
         v[6] = 200;  // count 200, room for 3
         return ficheiro3ds(objecto("o", malha(juntar({v, faces({{0, 1, 2}})}))));
     },
     "claims 200 entries", 1, 0},
    {"coordenadas_a_menos",
     [] {
         return ficheiro3ds(
             objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}}), coordTextura({{1, 1}})}))));
     },
     "1 mapping coordinates for 2 vertices", 1, 0},
    {"bytes_soltos_no_fim",
     [] {
         // The main chunk's length is rewritten to cover the three appended bytes, so they lie
         // inside the file but form no chunk.
         Bytes b = ficheiro3ds(objecto("o", TRIANGULO));
         b.insert(b.end(), {1, 2, 3});
         return comComprimento(b, 0, static_cast<std::uint32_t>(b.size()));
     },
     "stray bytes", 1, 1},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const Mentira& caso, std::ostream* os) {
    *os << caso.nome;
}

class Modelo3dsMentiroso : public ::testing::TestWithParam<Mentira> {};

// Whatever went wrong must be reported as a single line.
TEST_P(Modelo3dsMentiroso, KeepsWhatIsSoundAndSaysWhatIsNot) {
    const Model_3DS m = ler(GetParam().fazer());
    EXPECT_NE(m.problema.find(GetParam().motivo), std::string::npos) << m.problema;
    EXPECT_EQ(m.problema.find('\n'), std::string::npos);
    EXPECT_EQ(m.numObjectos(), GetParam().objectos);
    EXPECT_EQ(m.totalFaces(), GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(Ficheiros, Modelo3dsMentiroso, ::testing::ValuesIn(MENTIRAS),
                         [](const auto& info) { return std::string(info.param.nome); });

// A group whose name matches no material gets the index numMateriais(), which the invariants
// allow. It still keeps its 3 indices.
TEST(Modelo3ds, AGroupNamingNoMaterialPointsOnePastTheLast) {
    const Model_3DS m = ler(ficheiro3ds(juntar(
        {material(nomeMaterial("M")), objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                                 faces({{0, 1, 2}}, grupo("m", {0}))})))})));
    ASSERT_EQ(m.objectos[0].numGrupos(), 1);
    EXPECT_EQ(m.objectos[0].grupos[0].material, m.numMateriais());  // names compare byte-wise: "m" is not "M"
    EXPECT_EQ(m.objectos[0].grupos[0].numIndices(), 3);
}

// A path that cannot be opened returns false, leaves the model empty, and says why in problema.
TEST(Modelo3ds, AMissingFileLoadsNothingAndSaysWhy) {
    Model_3DS m;
    EXPECT_FALSE(m.lerFicheiro("/nonexistent/models/BLITZ_L.3DS"));
    EXPECT_EQ(m.numObjectos(), 0);
    EXPECT_NE(m.problema.find("cannot open"), std::string::npos) << m.problema;
}

}  // namespace
