#pragma once
// Font: one TrueType face at one pixel size, read with FreeType. Glyph bitmaps are 8-bit
// coverage, made once per character and kept.
//
//   std::shared_ptr<engine::Font> font = engine::Font::load("/path/comicbd.ttf", 35);
//   if (font) { font->lineHeight(); font->glyph(U'A').advance; font->kerning(U'A', U'V'); }
//
// Loaded fonts are shared per (file, size) for the life of the process; a missing or broken
// file gives nullptr and a log line.
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Font {
  public:
    struct Glyph {
        int width = 0;  // bitmap columns
        int rows = 0;   // bitmap rows
        int left = 0;   // pen to the bitmap's left edge
        int top = 0;    // baseline to the bitmap's top edge (up)
        float advance = 0;
        std::vector<uint8_t> coverage;  // rows * width, top row first
    };

    static std::shared_ptr<Font> load(const std::filesystem::path& file, float pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float pixelSize() const { return pixelSize_; }
    // Distances in pixels: ascender above the baseline, descender below it (positive), and the
    // face's line spacing.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    const Glyph& glyph(char32_t code);
    float kerning(char32_t left, char32_t right);

  private:
    Font() = default;

    void* face_ = nullptr;  // FT_Face, kept opaque so FreeType stays out of the header
    float pixelSize_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    bool hasKerning_ = false;
    std::map<char32_t, Glyph> glyphs_;
};

}  // namespace engine
