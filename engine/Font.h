#pragma once
// Font: one TrueType face at one pixel size, read with FreeType. Glyph bitmaps are 8-bit
// coverage, made on first use and kept; advances are kept apart, so that measuring a text
// makes no bitmaps.
//
//   std::shared_ptr<engine::Font> font = engine::Font::load("/path/comicbd.ttf", 35);
//   if (font) { font->lineHeight(); font->advance(U'A'); font->kerning(U'A', U'V'); }
//   const engine::Font::Glyph& g = font->glyph(U'A');   // valid until the next glyph() call
//
// Loaded fonts are shared per (file, size) while anything holds them; a missing or broken file
// gives nullptr and a log line. What a font keeps is bounded whatever text it is asked for:
// past MAX_BITMAP_BYTES of bitmaps (or MAX_ADVANCES advances) it forgets them and makes them again
// as they are asked for, and fonts no one holds are let go once more than MAX_IDLE_FONTS of them
// are kept.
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

    // The character's bitmap and metrics. The reference stays valid until the next call.
    const Glyph& glyph(char32_t code);
    // How far the pen moves after the character, without making its bitmap.
    float advance(char32_t code);
    float kerning(char32_t left, char32_t right);

    static constexpr std::size_t MAX_BITMAP_BYTES = 8u << 20;
    static constexpr std::size_t MAX_ADVANCES = 1u << 16;
    static constexpr std::size_t MAX_IDLE_FONTS = 32;

  private:
    Font() = default;

    void* face_ = nullptr;  // FT_Face, kept opaque so FreeType stays out of the header
    float pixelSize_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    bool hasKerning_ = false;
    std::map<char32_t, Glyph> glyphs_;
    std::size_t bitmapBytes_ = 0;
    std::map<char32_t, float> advances_;
};

}  // namespace engine
