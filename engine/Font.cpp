/*
 * Opens font faces through one shared FreeType library and answers glyph bitmaps, advances and
 * kerning in pixels. A load looks in a process-wide cache first and opens a face only on a miss.
 * Each font then owns its face and asks it on demand, keeping what it learns in two maps. FreeType
 * loads every character into the face's one glyph slot, so values are copied out of it before the
 * next load.
 */
#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <iterator>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

// Started once, on first use. A failed start leaves the pointer null for good, and load then
// refuses every font that is not cached.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) log("Font: FreeType did not start");
        return l;
    }();
    return lib;
}

std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& loadedFonts() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
    return fonts;
}

}  // namespace

std::shared_ptr<Font> Font::load(const std::filesystem::path& file, float pixelSize) {
    if (pixelSize <= 0 || pixelSize > 1000) {
        log("Font: size %g refused", pixelSize);
        return nullptr;
    }
    // Sizes are kept in 1/64 pixel, FreeType's own unit.
    const int size64 = static_cast<int>(std::lround(pixelSize * 64));
    auto key = std::make_pair(file.string(), size64);
    auto& fonts = loadedFonts();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // A caller that asks for ever new sizes must not keep a face of each for good.
    if (fonts.size() >= MAX_IDLE_FONTS) {
        // A count of 1 means that only this map holds the font, so erasing it closes the face.
        // Fonts in use stay, and the map may then grow past the limit.
        for (auto it = fonts.begin(); it != fonts.end();) {
            it = it->second.use_count() == 1 ? fonts.erase(it) : std::next(it);
        }
    }

    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.string().c_str(), 0, &face) != 0) {
        log("Font: cannot open %s", file.string().c_str());
        return nullptr;
    }
    // At 72 dpi a point is a pixel, so size64 goes in unchanged; width 0 means the same as the
    // height.
    if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) {
        log("Font: %s has no size %g", file.string().c_str(), pixelSize);
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->face_ = face;
    font->pixelSize_ = pixelSize;
    font->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    font->descender_ = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    font->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    font->hasKerning_ = FT_HAS_KERNING(face);
    fonts[key] = font;
    return font;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const Font::Glyph& Font::glyph(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    // Every character of a large script at a large size would not fit: start afresh.
    if (bitmapBytes_ > MAX_BITMAP_BYTES) {
        glyphs_.clear();
        bitmapBytes_ = 0;
    }
    // Entered before loading: a character that fails stays as an empty glyph with no advance and
    // is not tried again while the entry lasts.
    Glyph& g = glyphs_[code];
    FT_Face face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    bitmapBytes_ += g.coverage.size();
    for (int y = 0; y < g.rows; ++y) {
        // FreeType's rows may be padded, pitch being the step between them; coverage is packed,
        // hence the copy row by row.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + g.width,
                  g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return g;
}

float Font::advance(char32_t code) {
    if (auto it = glyphs_.find(code); it != glyphs_.end()) return it->second.advance;
    if (auto it = advances_.find(code); it != advances_.end()) return it->second;
    FT_Face face = static_cast<FT_Face>(face_);
    // The same load as a bitmap's, without the rendering: the same advance.
    const float advance = FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0
                              ? static_cast<float>(face->glyph->advance.x) / 64.0f
                              : 0.0f;
    if (advances_.size() >= MAX_ADVANCES) advances_.clear();
    advances_[code] = advance;
    return advance;
}

float Font::kerning(char32_t left, char32_t right) {
    if (!hasKerning_) return 0;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Vector delta{};
    // The offset is in 1/64 pixel: -64 moves the pair one pixel closer.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace engine
