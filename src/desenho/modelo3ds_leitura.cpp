// desenho/modelo3ds_leitura.cpp — parsing a 3DS chunk file into a Model_3DS, trusting no length or index.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "leitores/leitores.h"
#include "modelo3ds.h"

namespace {

// Identifiers matched against the 16-bit id of each chunk header; only these are looked at, and
// any other chunk is skipped whole by its length.
enum : std::uint16_t {
    BLOCO_PRINCIPAL = 0x4D4D,
    BLOCO_EDITOR = 0x3D3D,
    BLOCO_MATERIAL = 0xAFFF,
    BLOCO_NOME_MATERIAL = 0xA000,
    BLOCO_COR_DIFUSA = 0xA020,
    BLOCO_COR_FLOAT = 0x0010,
    BLOCO_COR_BYTE = 0x0011,
    BLOCO_COR_BYTE_GAMA = 0x0012,
    BLOCO_COR_FLOAT_GAMA = 0x0013,
    BLOCO_MAPA_TEXTURA = 0xA200,
    BLOCO_MAPA_TEXTURA2 = 0xA030,
    BLOCO_FICHEIRO_MAPA = 0xA300,
    BLOCO_OBJECTO = 0x4000,
    BLOCO_MALHA = 0x4100,
    BLOCO_VERTICES = 0x4110,
    BLOCO_FACES = 0x4120,
    BLOCO_GRUPO = 0x4130,
    BLOCO_COORD_TEXTURA = 0x4140,
};

// Every length check measures against this: a claimed length under 6 would let the walk stop
// advancing, so such a chunk ends the walk.
constexpr std::size_t CABECALHO = 6;  // 16-bit identifier + 32-bit length (which counts the header)
// One byte more than the longest name, so a name of full length still has its NUL inside the scan
// window of lerNome.
constexpr std::size_t MAXIMO_LEITURA_NOME = MAXIMO_NOME_3DS + 1;

// For a chunk cut by the end of the file, `fim` is the file's end rather than what its length
// claims, so `fim - conteudo` is the bytes really there.
struct Bloco {
    std::uint16_t id;
    std::size_t inicio;    // header offset
    std::size_t conteudo;  // first byte after the header
    std::size_t fim;       // one past the last byte
};

// The format attribute lets the compiler check the arguments; vsnprintf cuts a message longer than
// 511 characters rather than overrunning `texto`.
std::string formatar(const char* formato, ...) __attribute__((format(printf, 1, 2)));
std::string formatar(const char* formato, ...) {
    char texto[512];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    return texto;
}

// Maps a 0..1 float channel to a byte by truncation: 0.5 gives 127.5, stored as 127; negatives and
// NaN give 0, anything from 1 up gives 255.
std::uint8_t byteDeCor(float valor) {
    if (!(valor > 0)) return 0;  // also NaN
    if (valor >= 1) return 255;
    return static_cast<std::uint8_t>(valor * 255);
}

// Writes materials and objects straight into the model it was given, appending to its lists; it
// keeps only a view of the bytes, so they must outlive the reader.
class Leitor3ds {
  public:
    Leitor3ds(std::span<const std::uint8_t> dados, Model_3DS& modelo) : d_(dados), m_(modelo) {}

    // A main chunk longer than the file is noted but still read up to the file's end: a 100-byte
    // file claiming 200 bytes is walked over its 100.
    void ler() {
        if (d_.empty()) return falha("the file is empty");
        if (d_.size() < CABECALHO)
            return falha(formatar("%zu bytes are too few for a 3DS header", d_.size()));
        const std::uint16_t id = le16(&d_[0]);
        if (id != BLOCO_PRINCIPAL) return falha(formatar("not a 3DS file (it starts with 0x%04X)", id));
        const std::uint32_t comprimento = le32(&d_[2]);
        if (comprimento < CABECALHO)
            return falha(formatar("main chunk length %u is shorter than its own header", comprimento));
        std::size_t fim = comprimento;
        if (comprimento > d_.size()) {
            falha(formatar("main chunk claims %u bytes but the file has %zu: it is cut short", comprimento,
                           d_.size()));
            fim = d_.size();
        }
        // Materials of every editor chunk first, so a group may name a material stored after its object.
        percorrer(CABECALHO, fim, [&](const Bloco& b) {
            if (b.id == BLOCO_EDITOR)
                percorrer(b.conteudo, b.fim, [&](const Bloco& s) {
                    if (s.id == BLOCO_MATERIAL) lerMaterial(s);
                });
        });
        // Second pass: objects, now that every material name can be looked up by lerGrupo.
        percorrer(CABECALHO, fim, [&](const Bloco& b) {
            if (b.id == BLOCO_EDITOR)
                percorrer(b.conteudo, b.fim, [&](const Bloco& s) {
                    if (s.id == BLOCO_OBJECTO) lerObjecto(s);
                });
        });
    }

  private:
    // Only the first problem is kept; later calls are ignored, so the message always points at the
    // earliest fault met.
    void falha(std::string texto) {
        if (m_.problema.empty()) m_.problema = std::move(texto);
    }

    // Calls `f` for each sub-chunk of [inicio, fim). A header that does not fit, or a length shorter than
    // a header or reaching past `fim`, ends the walk: nothing after a lying length can be located. A chunk
    // reaching past the end of the file is still walked up to that end, so a cut file keeps its whole parts.
    template <class F>
    void percorrer(std::size_t inicio, std::size_t fim, F&& f) {
        std::size_t pos = inicio;
        while (pos < fim) {
            if (fim - pos < CABECALHO) {
                falha(formatar("%zu stray bytes at offset %zu, too few for a chunk header", fim - pos, pos));
                return;
            }
            const std::uint16_t id = le16(&d_[pos]);
            const std::uint32_t comprimento = le32(&d_[pos + 2]);
            if (comprimento < CABECALHO) {
                falha(formatar("chunk 0x%04X at offset %zu has length %u, shorter than its own header", id,
                               pos, comprimento));
                return;
            }
            // Written as a subtraction so that a huge claimed length cannot overflow `pos +
            // comprimento`.
            if (comprimento > fim - pos) {
                // `fim` equals the file size only when the parent was itself walked to the end of
                // the file, so a chunk inside a cut chunk is also clipped rather than rejected.
                if (fim != d_.size()) {
                    falha(
                        formatar("chunk 0x%04X at offset %zu claims %u bytes, past the end of its parent "
                                 "chunk at offset %zu",
                                 id, pos, comprimento, fim));
                    return;
                }
                // Past the end of the file: a file cut short, whose complete leading parts are still sound.
                falha(
                    formatar("chunk 0x%04X at offset %zu claims %u bytes, past the end of the file at %zu: "
                             "the file is cut short",
                             id, pos, comprimento, fim));
                // The cut chunk is handed on clipped to the file end, and the walk stops since
                // nothing lies after it.
                f(Bloco{id, pos, pos + CABECALHO, fim});
                return;
            }
            f(Bloco{id, pos, pos + CABECALHO, pos + comprimento});
            pos += comprimento;
        }
    }

    // A NUL-terminated name of at most MAXIMO_LEITURA_NOME bytes; returns the name and the bytes used.
    std::pair<std::string, std::size_t> lerNome(std::size_t pos, std::size_t fim) const {
        // The caller must keep `pos <= fim`; the scan never goes past the chunk or past 80 bytes.
        const std::size_t limite = std::min(MAXIMO_LEITURA_NOME, fim - pos);
        const auto* inicio = d_.data() + pos;
        const auto* nul = std::find(inicio, inicio + limite, std::uint8_t{0});
        std::string nome(inicio, nul);
        if (nome.size() > MAXIMO_NOME_3DS) nome.resize(MAXIMO_NOME_3DS);
        // With a NUL, the NUL is counted: "abc" plus NUL uses 4 bytes. Without one, the whole
        // window is used: 80 bytes of text give a 79-character name and 80 bytes used.
        const std::size_t usados =
            nul == inicio + limite ? limite : static_cast<std::size_t>(nul - inicio) + 1;
        return {std::move(nome), usados};
    }

    // The material is appended even without a name or colour; with duplicate names, lerGrupo's
    // search finds the first.
    void lerMaterial(const Bloco& bloco) {
        Material3DS material;
        percorrer(bloco.conteudo, bloco.fim, [&](const Bloco& b) {
            switch (b.id) {
                case BLOCO_NOME_MATERIAL:
                    material.nome = lerNome(b.conteudo, b.fim).first;
                    break;
                case BLOCO_COR_DIFUSA:
                    // Each colour sub-chunk overwrites the last, so the last valid one in the file
                    // wins.
                    percorrer(b.conteudo, b.fim, [&](const Bloco& c) { lerCor(c, material); });
                    break;
                case BLOCO_MAPA_TEXTURA:
                case BLOCO_MAPA_TEXTURA2:
                    percorrer(b.conteudo, b.fim, [&](const Bloco& c) {
                        if (c.id != BLOCO_FICHEIRO_MAPA) return;
                        // Maps are named relative to the model's folder; `texturado` is set even
                        // if the image later fails to load.
                        material.ficheiroTextura = m_.caminho + minusculas(lerNome(c.conteudo, c.fim).first);
                        material.texturado = true;
                    });
                    break;
                default:
                    break;
            }
        });
        m_.materiais.push_back(std::move(material));
    }

    // Unknown sub-chunk types are skipped silently; a float colour needs three 4-byte floats, a
    // byte colour three bytes.
    void lerCor(const Bloco& b, Material3DS& material) {
        const bool emFloat = b.id == BLOCO_COR_FLOAT || b.id == BLOCO_COR_FLOAT_GAMA;
        const bool emBytes = b.id == BLOCO_COR_BYTE || b.id == BLOCO_COR_BYTE_GAMA;
        if (!emFloat && !emBytes) return;
        const std::size_t precisa = emFloat ? 12 : 3;
        if (b.fim - b.conteudo < precisa) {
            falha(formatar("colour chunk 0x%04X at offset %zu holds %zu bytes, %zu needed", b.id, b.inicio,
                           b.fim - b.conteudo, precisa));
            return;
        }
        for (int i = 0; i < 3; ++i)
            material.cor[i] = emFloat ? byteDeCor(leFloat(&d_[b.conteudo + 4 * i])) : d_[b.conteudo + i];
        material.cor[3] = 255;
    }

    // Mesh sub-chunks start after the object's name, whose byte count lerNome gives.
    void lerObjecto(const Bloco& bloco) {
        Objecto3DS objecto;
        const auto [nome, usados] = lerNome(bloco.conteudo, bloco.fim);
        objecto.nome = nome;
        percorrer(bloco.conteudo + usados, bloco.fim, [&](const Bloco& b) {
            if (b.id == BLOCO_MALHA) lerMalha(b, objecto);
        });
        // Runs even when the object had no mesh, leaving its arrays empty and consistent.
        completarObjecto(objecto);
        m_.objectos.push_back(std::move(objecto));
    }

    // A mesh replaces whatever an earlier mesh of the same object gave. Vertices and mapping coordinates
    // are read before the faces, whatever their order in the file.
    void lerMalha(const Bloco& malha, Objecto3DS& objecto) {
        // Cleared so a second mesh in the same object does not mix with the first.
        objecto.vertices.clear();
        objecto.normais.clear();
        objecto.coordTextura.clear();
        objecto.faces.clear();
        objecto.grupos.clear();
        objecto.texturado = false;
        percorrer(malha.conteudo, malha.fim, [&](const Bloco& b) {
            if (b.id == BLOCO_VERTICES) lerVertices(b, objecto);
            if (b.id == BLOCO_COORD_TEXTURA) lerCoordTextura(b, objecto);
        });
        // A separate pass, so faces are checked against the vertex count even when the face chunk
        // comes before the vertices.
        percorrer(malha.conteudo, malha.fim, [&](const Bloco& b) {
            if (b.id == BLOCO_FACES) lerFaces(b, objecto);
        });
        // Normals come only from the faces kept, so a dropped face adds nothing.
        calcularNormais(objecto);
    }

    // The 16-bit count at the start of a list chunk, if the chunk holds that many records of `tamanho`.
    bool lerContagem(const Bloco& b, std::size_t tamanho, const Objecto3DS& objecto, const char* lista,
                     std::uint16_t& n) {
        if (b.fim - b.conteudo < 2) {
            falha(formatar("object '%s': %s chunk at offset %zu has no count", objecto.nome.c_str(), lista,
                           b.inicio));
            return false;
        }
        n = le16(&d_[b.conteudo]);
        // Room after the count: a 50-byte content with 12-byte records gives (50 - 2) / 12 = 4.
        const std::size_t cabem = (b.fim - b.conteudo - 2) / tamanho;
        if (n > cabem) {
            falha(formatar("object '%s': %s claims %u entries but its chunk holds room for %zu; list ignored",
                           objecto.nome.c_str(), lista, n, cabem));
            return false;
        }
        return true;
    }

    void lerVertices(const Bloco& b, Objecto3DS& objecto) {
        std::uint16_t n = 0;
        if (!lerContagem(b, 12, objecto, "vertex list", n)) return;
        // A refused list leaves the vertices empty, so every face of that mesh is later dropped.
        objecto.vertices.resize(std::size_t{n} * 3);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t* p = &d_[b.conteudo + 2 + 12 * k];
            objecto.vertices[3 * k] = leFloat(p);
            objecto.vertices[3 * k + 1] = leFloat(p + 8);
            // File Y sits at offset 4 and Z at offset 8: stored as (X, Z, -Y) to make y point up.
            objecto.vertices[3 * k + 2] = -leFloat(p + 4);
        }
    }

    void lerCoordTextura(const Bloco& b, Objecto3DS& objecto) {
        std::uint16_t n = 0;
        if (!lerContagem(b, 8, objecto, "mapping coordinate list", n)) return;
        objecto.coordTextura.resize(std::size_t{n} * 2);
        // Two 4-byte floats per record, matching the 8-byte size checked above.
        for (std::size_t k = 0; k < 2 * std::size_t{n}; ++k)
            objecto.coordTextura[k] = leFloat(&d_[b.conteudo + 2 + 4 * k]);
        objecto.texturado = true;
    }

    void lerFaces(const Bloco& b, Objecto3DS& objecto) {
        std::uint16_t n = 0;
        // Each face record is 8 bytes: three vertex indices and a fourth 16-bit field that is not
        // read.
        if (!lerContagem(b, 8, objecto, "face list", n)) return;
        objecto.faces.clear();
        objecto.grupos.clear();
        // Where each face of the file went in `faces` (-1: dropped), for the groups that name faces.
        std::vector<std::int32_t> guardada(n, -1);
        const auto numVertices = static_cast<std::uint32_t>(objecto.numVertices());
        for (std::size_t f = 0; f < n; ++f) {
            const std::uint8_t* p = &d_[b.conteudo + 2 + 8 * f];
            const std::array<std::uint16_t, 3> v{le16(p), le16(p + 2), le16(p + 4)};
            const auto maior = *std::max_element(v.begin(), v.end());
            if (maior >= numVertices) {
                falha(formatar("object '%s': face %zu names vertex %u, past its %u vertices; face dropped",
                               objecto.nome.c_str(), f, maior, numVertices));
                continue;
            }
            // The triangle number the face gets in `faces`, which group entries are translated
            // through.
            guardada[f] = static_cast<std::int32_t>(objecto.faces.size() / 3);
            objecto.faces.insert(objecto.faces.end(), v.begin(), v.end());
        }
        // Material groups sit inside the face chunk, after the face records.
        percorrer(b.conteudo + 2 + 8 * std::size_t{n}, b.fim, [&](const Bloco& g) {
            if (g.id == BLOCO_GRUPO) lerGrupo(g, objecto, guardada);
        });
    }

    void lerGrupo(const Bloco& b, Objecto3DS& objecto, const std::vector<std::int32_t>& guardada) {
        const auto lido = lerNome(b.conteudo, b.fim);
        const std::string& nome = lido.first;
        const std::size_t pos = b.conteudo + lido.second;
        // The count `m` needs 2 * m bytes after its own 2, else the group is refused whole.
        if (b.fim - pos < 2 || (b.fim - pos - 2) / 2 < le16(&d_[pos])) {
            falha(formatar("object '%s': material group '%s' at offset %zu is cut short; group ignored",
                           objecto.nome.c_str(), nome.c_str(), b.inicio));
            return;
        }
        const std::uint16_t m = le16(&d_[pos]);
        GrupoMaterial grupo;
        const auto encontrado = std::find_if(m_.materiais.begin(), m_.materiais.end(),
                                             [&](const Material3DS& mat) { return mat.nome == nome; });
        // A name found nowhere gives numMateriais(), which gravarModelo treats as no material.
        grupo.material = static_cast<std::int32_t>(encontrado - m_.materiais.begin());
        if (encontrado == m_.materiais.end())
            falha(
                formatar("object '%s': a group names material '%s', which the file does not define; drawn "
                         "untextured",
                         objecto.nome.c_str(), nome.c_str()));
        grupo.indices.reserve(std::size_t{m} * 3);
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint16_t face = le16(&d_[pos + 2 + 2 * k]);
            if (face >= guardada.size()) {
                falha(formatar("object '%s': group '%s' names face %u, past its %zu faces",
                               objecto.nome.c_str(), nome.c_str(), face, guardada.size()));
                continue;
            }
            // The face was dropped for a bad vertex; the group simply loses that triangle.
            if (guardada[face] < 0) continue;  // dropped, already reported
            const auto* indices = &objecto.faces[3 * static_cast<std::size_t>(guardada[face])];
            grupo.indices.insert(grupo.indices.end(), indices, indices + 3);
        }
        objecto.grupos.push_back(std::move(grupo));
    }

    // Each vertex normal becomes the sum of (B - C) x (B - A) over its faces: area-weighted, unnormalised.
    static void calcularNormais(Objecto3DS& objecto) {
        // One zero per coordinate; vertices in no face keep a zero normal.
        objecto.normais.assign(objecto.vertices.size(), 0.0f);
        const auto& v = objecto.vertices;
        for (std::size_t f = 0; f + 2 < objecto.faces.size(); f += 3) {
            const std::size_t a = 3 * std::size_t{objecto.faces[f]},
                              b = 3 * std::size_t{objecto.faces[f + 1]},
                              c = 3 * std::size_t{objecto.faces[f + 2]};
            // The cross product's length is twice the triangle's area, which is what weights
            // larger faces more.
            const float u[3] = {v[b] - v[c], v[b + 1] - v[c + 1], v[b + 2] - v[c + 2]};
            const float w[3] = {v[b] - v[a], v[b + 1] - v[a + 1], v[b + 2] - v[a + 2]};
            const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                u[0] * w[1] - u[1] * w[0]};
            // a, b and c are already offsets (index times 3), valid in `normais` as in `vertices`.
            for (std::size_t vertice : {a, b, c})
                for (int i = 0; i < 3; ++i) objecto.normais[vertice + i] += n[i];
        }
    }

    // Mapping coordinates: one pair per vertex, from the file or else planar (x, y) of each vertex.
    void completarObjecto(Objecto3DS& objecto) {
        // Planar fallback: a vertex at (2, 5, -1) maps to (2, 5); `texturado` stays false, so
        // these are not sent when drawing.
        const std::size_t pares = static_cast<std::size_t>(objecto.numVertices());
        if (objecto.coordTextura.empty()) {
            objecto.coordTextura.reserve(2 * pares);
            for (std::size_t k = 0; k < pares; ++k) {
                objecto.coordTextura.push_back(objecto.vertices[3 * k]);
                objecto.coordTextura.push_back(objecto.vertices[3 * k + 1]);
            }
        } else if (objecto.coordTextura.size() != 2 * pares) {
            // Too many pairs are cut, too few padded with zeros, so every vertex has exactly one
            // pair.
            falha(formatar("object '%s' has %d mapping coordinates for %zu vertices", objecto.nome.c_str(),
                           objecto.numCoordTextura(), pares));
            objecto.coordTextura.resize(2 * pares, 0.0f);
        }
        // Keeps one normal per vertex even when no mesh or no face gave any.
        objecto.normais.resize(objecto.vertices.size(), 0.0f);
    }

    std::span<const std::uint8_t> d_;
    Model_3DS& m_;
};

}  // namespace

// Clears earlier results but not `caminho`, which texture names are joined to; true whenever one
// object was read, even with a problem noted.
bool Model_3DS::lerDados(std::span<const std::uint8_t> dados) {
    materiais.clear();
    objectos.clear();
    problema.clear();
    Leitor3ds(dados, *this).ler();
    normalizarNormais();
    return !objectos.empty();
}

// On a read failure the model is emptied and the reader's error becomes the problem, without
// parsing.
bool Model_3DS::lerFicheiro(const std::string& nome) {
    nomeModelo = textoEntreAspas(nome);
    caminho = pastaDe(nomeModelo);
    std::vector<std::uint8_t> bytes;
    std::string erro;
    if (!lerFicheiroBinario(nomeModelo, bytes, erro)) {
        materiais.clear();
        objectos.clear();
        problema = erro;
        return false;
    }
    return lerDados(bytes);
}

// Applied once per load, after every object is parsed: (3, 0, 4) becomes (0.6, 0, 0.8); a zero
// length is replaced by 1 so the normal stays zero instead of NaN.
void Model_3DS::normalizarNormais() {
    for (auto& objecto : objectos) {
        auto& n = objecto.normais;
        for (std::size_t i = 0; i + 2 < n.size(); i += 3) {
            float comprimento = std::sqrt(n[i] * n[i] + n[i + 1] * n[i + 1] + n[i + 2] * n[i + 2]);
            if (comprimento == 0) comprimento = 1;
            for (int k = 0; k < 3; ++k) n[i + k] /= comprimento;
        }
    }
}

std::int32_t Model_3DS::totalVertices() const {
    std::int32_t total = 0;
    for (const auto& objecto : objectos) total += objecto.numVertices();
    return total;
}

std::int32_t Model_3DS::totalFaces() const {
    std::int32_t total = 0;
    // Counts the triangles kept after dropping bad faces, not the faces the file listed.
    for (const auto& objecto : objectos) total += objecto.numIndicesFaces() / 3;
    return total;
}
