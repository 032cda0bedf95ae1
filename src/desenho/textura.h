// desenho/textura.h — turning image files into OpenGL textures, and the scene's texture table.
//
// Every loader here except lerJpeg needs the window's OpenGL context current (call them after the window
// exists, from the main thread). The pure decoders behind them (render/bmp.h, leitores/tga.h,
// leitores/jpeg.h) need no context. Textures are created once and live for the whole run: nothing here
// deletes one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a JPEG file into `pixels` (owned by the caller), top row first, always 3-component RGB:
// greyscale and CMYK files are converted, so `componentes` is 3 on success. False on any failure
// (missing file, corrupt data, too large); prints nothing and leaves the outputs unchanged.
bool lerJpeg(const std::string& ficheiro, std::vector<std::uint8_t>& pixels, std::int32_t& largura,
             std::int32_t& altura, std::int32_t& componentes);

// Loads one BMP (`bmp` true) or JPEG file into a new texture, stored in `textura`. Mipmapped: minified
// GL_LINEAR_MIPMAP_NEAREST, else GL_NEAREST; magnified GL_NEAREST. Sets the texture unit's environment
// mode to `modoAmbiente` (the game always passes GL_REPLACE) and leaves texture 0 bound. False, silently
// and with `textura` unchanged, when the file is missing or cannot be decoded.
// With `media`, it also receives the image's mean colour (0 to 1), what its smallest mipmap shows.
bool carregarTextura(bool bmp, const std::string& ficheiro, unsigned& textura, float modoAmbiente,
                     bool mipmaps, std::array<float, 3>* media = nullptr);

// The colour of a texture's smallest mipmap (RGBA, 0 to 1): about its picture's mean, what it shows where
// one repeat of the picture spans a pixel or two. Reads the texture back (needs the context; leaves
// texture 0 bound); black for a name that holds no texture.
std::array<float, 4> corMenorMipmap(unsigned textura);

// A texture loaded by file-name extension, or a single colour. A plain value: copying it copies the
// texture name, not the texture. Every load builds a full mipmap chain (GL_LINEAR_MIPMAP_NEAREST /
// GL_LINEAR) and leaves the new texture bound; a failed load leaves `textura` unchanged. The bool results
// say whether a texture was made; the game itself ignores them.
class GLTexture {
  public:
    virtual ~GLTexture() = default;  // the texture outlives the value: it may be shared and lives for the run

    // Picks the loader by ".jpg", ".bmp" and ".tga" anywhere in the lower-cased name, in that order, each
    // independently (so "a.jpg.bmp" loads twice and keeps the BMP). A name holding double quotes stands
    // for its first quoted run. The file opened is the name with its last path component lower-cased:
    // asset folders store their files in lower case, while the folders keep the case they are given.
    bool carregar(const std::string& ficheiro);
    // Path loaders: open `ficheiro` exactly as given. JPEG failures print "JPEG read error" on stderr.
    bool carregarJpeg(const std::string& ficheiro);
    bool carregarBmp(const std::string& ficheiro);
    // 24-bit files become GL_RGB, 32-bit GL_RGBA (alpha kept). A refused file whose header was read still
    // updates `largura` and `altura`.
    bool carregarTga(const std::string& ficheiro);
    // A 2 x 2 texture of one colour: how the 3DS materials without a texture map show their colour.
    bool criarCorSolida(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    std::string nomeFicheiro;  // lower-cased name given to carregar; empty when a path loader was used
    unsigned textura = 0;      // OpenGL texture name, 0 until a load succeeds
    std::int32_t largura = 0;  // pixels
    std::int32_t altura = 0;
};

// Slots of the scene texture table and their files under "images/".
enum SlotTextura {
    TEXTURA_ESTRADA = 0,  // roads 1.2 or wider
    TEXTURA_PEDRA = 1,    // narrower roads
    TEXTURA_RUA = 2,      // loaded, not drawn
    TEXTURA_CASAS2 = 3,   // circular facade of a junction without roads
    TEXTURA_CASAS2_MASCARA = 4,
    TEXTURA_ROTUNDA = 5,  // junction disc
    TEXTURA_BOTAO = 6,
    TEXTURA_AREIA = 7,  // ground
};
inline constexpr std::array<const char*, 8> FICHEIROS_TEXTURAS_CENA{
    "pavement-road.jpg", "pavement-stone.jpg", "pavement-street.jpg", "houses2.bmp",
    "houses2_mask.bmp",  "rotunda.jpg",        "btn_off.jpg",         "sand.jpg"};

// The scene's textures, filled once at start-up; a slot whose image failed holds 0.
extern std::array<unsigned, 8> texturas;
// The ground's sand at a glance: its picture's mean colour (mid grey until it loads).
extern std::array<float, 3> corMediaAreia;
// The house facades along the roads ("images/houses1.tga", with alpha).
extern GLTexture texturaCasas;

// Loads the eight slots (a slot's file is BMP when its name ends in exactly ".bmp", else JPEG; slots 3
// and up mipmapped, the sand minified from its nearest mipmap's nearest texel; GL_REPLACE) and
// texturaCasas, relative to the working directory. A failed slot prints "Error loading texture <file> " on
// stdout and start-up goes on.
void carregarTexturasCena();
