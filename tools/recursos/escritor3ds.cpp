// tools/recursos/escritor3ds.cpp — the 3DS chunk writer: nested chunks with their lengths patched on close.
#include "escritor3ds.h"

#include <cstring>
#include <stdexcept>

namespace {

// A byte buffer with a stack of the offsets of open chunks. Each chunk is a 2-byte id and a 4-byte
// length that counts its own 6-byte header and everything nested in it; all integers are
// little-endian.
class Blocos {
  public:
    void u8(uint8_t v) { b_.push_back(v); }
    // The low byte goes first, so 0x1234 is written as 34 12.
    void u16(uint32_t v) {
        u8(static_cast<uint8_t>(v & 0xFF));
        u8(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f32(float v) {
        uint32_t bits;
        // The float's bit pattern is copied without a cast and written as a little-endian 32-bit
        // integer.
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void texto(const std::string& s) {
        // Bytes are written as given, then a zero terminator.
        for (char c : s) u8(static_cast<uint8_t>(c));
        u8(0);
    }
    // Opens a chunk: identifier now, length patched by fechar().
    void abrir(uint16_t id) {
        abertos_.push_back(b_.size());
        u16(id);
        u32(0);
    }
    void fechar() {
        // Each call closes the innermost open chunk and must pair with an `abrir`. Example: a
        // 0xA000 chunk holding "ab" is 6 + 3 = 9 bytes, and that length is patched into bytes 2 to
        // 5 from its start.
        size_t inicio = abertos_.back();
        abertos_.pop_back();
        auto comprimento = static_cast<uint32_t>(b_.size() - inicio);
        for (int k = 0; k < 4; ++k)
            b_[inicio + 2 + static_cast<size_t>(k)] = static_cast<uint8_t>(comprimento >> (8 * k));
    }
    // The bytes are moved out to the caller, so this is meant to be called once every chunk is
    // closed.
    std::vector<uint8_t> tirar() { return std::move(b_); }

  private:
    std::vector<uint8_t> b_;
    std::vector<size_t> abertos_;
};

void escreverMaterial(Blocos& s, const Material3ds& m) {
    // A material chunk holds its name, its diffuse colour and, only when a file is named, a
    // texture map.
    s.abrir(0xAFFF);
    s.abrir(0xA000);
    s.texto(m.nome);
    s.fechar();
    s.abrir(0xA020);  // diffuse colour
    s.abrir(0x0011);  // 24-bit colour
    s.u8(m.r);
    s.u8(m.g);
    s.u8(m.b);
    s.fechar();
    s.fechar();
    if (!m.texturaMapa.empty()) {
        s.abrir(0xA200);  // texture map 1
        s.abrir(0xA300);
        s.texto(m.texturaMapa);
        s.fechar();
        s.fechar();
    }
    s.fechar();
}

}  // namespace

std::vector<uint8_t> codificar3ds(const std::vector<Material3ds>& materiais,
                                  const std::vector<Objecto3ds>& objectos) {
    Blocos s;
    s.abrir(0x4D4D);
    s.abrir(0x0002);  // file version
    s.u32(3);
    s.fechar();
    s.abrir(0x3D3D);
    s.abrir(0x3D3E);  // mesh version
    s.u32(3);
    s.fechar();
    for (const Material3ds& m : materiais) escreverMaterial(s, m);
    for (const Objecto3ds& o : objectos) {
        // The counts are checked before any of the object's bytes are written, because counts and
        // face indices are 16-bit.
        if (o.vertices.size() > 0xFFFF || o.faces.size() > 0xFFFF)
            throw std::invalid_argument("3DS object " + o.nome + " has more than 65535 vertices or faces");
        s.abrir(0x4000);
        s.texto(o.nome);
        s.abrir(0x4100);
        s.abrir(0x4110);
        s.u16(static_cast<uint32_t>(o.vertices.size()));
        for (const Vertice3ds& v : o.vertices) {
            s.f32(v.x);
            s.f32(v.y);
            s.f32(v.z);
        }
        s.fechar();
        if (o.comMapeamento) {
            s.abrir(0x4140);
            s.u16(static_cast<uint32_t>(o.vertices.size()));
            for (const Vertice3ds& v : o.vertices) {
                s.f32(v.u);
                s.f32(v.v);
            }
            s.fechar();
        }
        s.abrir(0x4120);
        s.u16(static_cast<uint32_t>(o.faces.size()));
        // One face list per material, indexed like `materiais` and filled while the faces are
        // written.
        std::vector<std::vector<uint16_t>> grupos(materiais.size());
        for (size_t i = 0; i < o.faces.size(); ++i) {
            const Objecto3ds::Face& f = o.faces[i];
            // Every vertex index must be below the vertex count, or the function throws.
            if (f.a >= o.vertices.size() || f.b >= o.vertices.size() || f.c >= o.vertices.size())
                throw std::invalid_argument("3DS object " + o.nome + " has a face with a missing vertex");
            if (f.material < 0 || static_cast<size_t>(f.material) >= materiais.size())
                throw std::invalid_argument("3DS object " + o.nome + " names a missing material");
            s.u16(f.a);
            s.u16(f.b);
            s.u16(f.c);
            s.u16(0x0007);  // all three edges visible
            // The face index fits in 16 bits because the face count was checked above.
            grupos[static_cast<size_t>(f.material)].push_back(static_cast<uint16_t>(i));
        }
        // One material group per material used, in material order, its faces in face order.
        for (size_t m = 0; m < grupos.size(); ++m) {
            if (grupos[m].empty()) continue;
            s.abrir(0x4130);
            s.texto(materiais[m].nome);
            s.u16(static_cast<uint32_t>(grupos[m].size()));
            for (uint16_t f : grupos[m]) s.u16(f);
            s.fechar();
        }
        s.fechar();  // faces
        s.fechar();  // mesh
        s.fechar();  // object
    }
    s.fechar();  // editor
    s.fechar();  // main
    // By this point the main and editor chunks are closed as well, so no chunk is left open.
    return s.tirar();
}
