#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Texture.h"

namespace engine::render {

// The interface's glyphs: DejaVu Sans and DejaVu Sans Bold, found at run time, baked with
// stb_truetype into one texture that also holds a white block, so plain rectangles and text
// share one texture and draw in one batch. Without the fonts the atlas holds only the
// block, texts are not drawn and one log line says which file was missing.
class FontAtlas {
public:
    enum class Face { Regular = 0, Bold = 1 };

    struct Glyph {
        // Corners relative to the pen on the baseline, in baked pixels (y down), and the
        // texture coordinates.
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
        float advance;
    };

    // The folders searched, in order: $DINO_FONT_DIR, then the system's font folders.
    static std::vector<std::string> SearchFolders();

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool HasFace(Face face) const { return faces_[static_cast<std::size_t>(face)].loaded; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // Where the white block is, in texture coordinates.
    float WhiteU() const { return whiteU_; }
    float WhiteV() const { return whiteV_; }

    // The pixel height the glyphs were baked at; drawing scales from it.
    static constexpr float kBakedSize = 48.0f;
    // nullptr for a character the atlas does not hold.
    const Glyph* Find(Face face, char32_t codepoint) const;
    // Baked pixels: from the baseline up to the top of the tallest letters, and down.
    float Ascent(Face face) const { return faces_[static_cast<std::size_t>(face)].ascent; }
    float Descent(Face face) const { return faces_[static_cast<std::size_t>(face)].descent; }
    float LineHeight(Face face) const {
        const auto& f = faces_[static_cast<std::size_t>(face)];
        return f.ascent - f.descent + f.lineGap;
    }

private:
    struct Range {
        char32_t first;
        char32_t count;
        std::size_t glyphOffset;
    };
    struct FaceData {
        bool loaded = false;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineGap = 0.0f;
        std::vector<Glyph> glyphs;
        std::vector<Range> ranges;
    };

    void Bake();

    std::array<FaceData, 2> faces_;
    std::shared_ptr<Texture> texture_;
    float whiteU_ = 0.0f;
    float whiteV_ = 0.0f;
};

// The characters of a UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine::render
