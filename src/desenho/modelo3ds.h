// desenho/modelo3ds.h — the truck's 3DS model: reading the chunk file, smooth normals, textures, drawing.
//
// Reading trusts nothing in the file: every chunk is checked against its parent and the file, every count
// against the bytes that hold it, every face against the vertex list. What is sound is kept; the first
// problem met becomes one line in `problema`. After a load every index in `faces` and in the groups names
// an existing vertex, and `normais` and `coordTextura` hold one entry per vertex, so drawing never reads
// past an array.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textura.h"

class Lotes;

// Longest name the file format holds (a name is cut to this many characters).
inline constexpr std::size_t MAXIMO_NOME_3DS = 79;

struct Material3DS {
    std::string nome;
    GLTexture textura;       // its texture map, or after loading a 2 x 2 texture of `cor`
    bool texturado = false;  // a texture map was named (even if its image failed); true for all after loading
    std::array<std::uint8_t, 4> cor{0, 0, 0, 255};  // diffuse r, g, b; a is always 255
    std::string ficheiroTextura;  // the map as looked up: model folder + lower-cased name; empty without one
};

// The triangles of one object drawn with one material.
struct GrupoMaterial {
    std::vector<std::uint16_t> indices;  // vertex indices, 3 per triangle
    std::int32_t material = 0;           // index into materiais; numMateriais() when the name matched none

    std::int32_t numIndices() const { return static_cast<std::int32_t>(indices.size()); }
};

struct Objecto3DS {
    std::string nome;
    std::vector<float> vertices;       // x, y, z per vertex, y up (file (X, Y, Z) is held as (X, Z, -Y))
    std::vector<float> normais;        // per vertex, unit length after loading (0 for a vertex in no face)
    std::vector<float> coordTextura;   // u, v per vertex; planar (x, y) when the file has none
    std::vector<std::uint16_t> faces;  // vertex indices, 3 per triangle, faces that name no vertex dropped
    std::vector<GrupoMaterial> grupos;
    bool texturado = false;  // the file gave mapping coordinates: only then are they sent when drawing
    std::array<float, 3> posicao{};  // never read from the file
    std::array<float, 3> rotacao{};  // degrees; never read from the file

    std::int32_t numVertices() const { return static_cast<std::int32_t>(vertices.size() / 3); }
    std::int32_t numCoordTextura() const { return static_cast<std::int32_t>(coordTextura.size() / 2); }
    std::int32_t numIndicesFaces() const { return static_cast<std::int32_t>(faces.size()); }
    std::int32_t numGrupos() const { return static_cast<std::int32_t>(grupos.size()); }
};

class Model_3DS {
  public:
    virtual ~Model_3DS() = default;  // GL textures live for the run

    // Reads the model and makes its textures (needs the OpenGL context): texture maps are looked up as
    // `caminho` + the lower-cased name in the file; a material without one gets a solid-colour texture.
    // A name holding double quotes stands for its first quoted run. On a problem prints one line
    // "3DS model <name>: <problem>" on stdout. True when the file gave at least one object.
    bool carregarModelo(const std::string& nome);

    // The same without any OpenGL: reads the file, fills materials (with `ficheiroTextura`) and objects,
    // normals and mapping coordinates, and prints nothing. For tools and tests.
    bool lerFicheiro(const std::string& nome);
    // Parses a whole 3DS file held in memory, with texture maps looked up under `caminho`. No OpenGL.
    bool lerDados(std::span<const std::uint8_t> dados);
    // Makes every material's texture: its map through GLTexture::carregar, else its solid colour.
    void carregarTexturas();

    // Records the model, placed, into a batch: each picture map in its own lot, every solid-colour material
    // in one lot of vertex colours (the colour its 2 x 2 texture holds), so the truck's sixty-odd groups
    // draw in two calls. Normals are left out: the scene lights the truck by its ambient tint alone.
    void gravarModelo(Lotes& l) const;
    // Records it and draws the batch at once, under the current model-view matrix (Lotes::desenhar's state
    // after).
    void desenharModelo() const;
    // Scales every vertex normal to unit length; a zero normal stays zero.
    void normalizarNormais();

    std::int32_t numObjectos() const { return static_cast<std::int32_t>(objectos.size()); }
    std::int32_t numMateriais() const { return static_cast<std::int32_t>(materiais.size()); }
    std::int32_t totalVertices() const;
    std::int32_t totalFaces() const;

    std::string nomeModelo;  // the name given to the last load
    std::string caminho;     // folder prefix of that name, with its separator; empty when it has none
    std::vector<Material3DS> materiais;  // file order
    std::vector<Objecto3DS> objectos;    // file order
    std::array<float, 3> posicao{};      // applied before drawing
    std::array<float, 3> rotacao{};      // degrees about x, then y, then z
    float escala = 1;
    bool visivel = true;
    std::string problema;  // first problem of the last load; empty when the file was sound
};

// The player's truck ("models/BLITZ_L.3DS"), loaded once at start-up.
extern Model_3DS modeloCamiao;
