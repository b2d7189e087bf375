/*
 * Bakes two font files into one square texture and finds where a character lies in it. The
 * constructor does all the baking: it packs the fonts, records metrics and glyph quads for each
 * face, adds a white block for plain rectangles and turns the coverage into a texture. DecodeUtf8
 * yields the codepoints that Find takes. A font that is missing or unreadable costs only its own
 * face.
 */
#include "platform/engine/render/FontAtlas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/engine/log/Log.h"

namespace engine::render {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kWhiteBlock = 4;
// Order matters: Bake stores file f in faces_[f], and Find indexes the same array with the Face
// value.
constexpr std::array<const char*, 2> kFontFiles{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
// Latin letters and signs, and the punctuation of the typographers' block (dashes, quotes,
// the bullet and the ellipsis), and the infinity sign of an unlimited count.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kRanges{
    {{0x20, 0x7F - 0x20}, {0xA0, 0x100 - 0xA0}, {0x2010, 0x2027 - 0x2010}, {0x221E, 1}}};

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> FindFont(const char* fileName) {
    for (const std::string& folder : FontAtlas::SearchFolders()) {
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            std::vector<unsigned char> bytes = ReadFile(path);
            // An empty result also stands for a file that could not be opened, so the search goes
            // on to the next folder.
            if (!bytes.empty()) {
                return bytes;
            }
        }
    }
    return {};
}

}  // namespace

// FindFont stops at the first usable file, so DINO_FONT_DIR, when set and not empty, wins over the
// system folders.
std::vector<std::string> FontAtlas::SearchFolders() {
    std::vector<std::string> folders;
    if (const char* own = std::getenv("DINO_FONT_DIR"); own != nullptr && *own != '\0') {
        folders.emplace_back(own);
    }
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                               "/system/fonts"}) {
        folders.emplace_back(folder);
    }
    return folders;
}

FontAtlas::FontAtlas() {
    Bake();
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::Bake() {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // Centre of the white block: 0.5 * 4 / 1024, two pixels in from each edge. The four texels
    // around that point are all white, so filtering cannot mix in a glyph.
    whiteU_ = whiteV_ = (0.5f * kWhiteBlock) / static_cast<float>(kAtlasSize);

    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) != 0) {
        stbtt_PackSetOversampling(&pack, 1, 1);
        // Keep the glyphs off the white block.
        stbrp_rect block{0, kWhiteBlock + 2, kWhiteBlock + 2, 0, 0, 0};
        // Must come before the fonts: the first rectangle in an empty packer lands in the corner,
        // so these 6 by 6 pixels hold the 4 by 4 block and a margin of two.
        stbrp_pack_rects(static_cast<stbrp_context*>(pack.pack_info), &block, 1);
        for (std::size_t f = 0; f < kFontFiles.size(); ++f) {
            const std::vector<unsigned char> bytes = FindFont(kFontFiles[f]);
            if (bytes.empty()) {
                Log::Errorf("Font {} not found (looked in $DINO_FONT_DIR and "
                            "/usr/share/fonts/truetype/dejavu; install fonts-dejavu-core): "
                            "texts in it are not drawn",
                            kFontFiles[f]);
                // The face keeps no ranges, so Find returns null for every character in it.
                continue;
            }
            stbtt_fontinfo info;
            if (stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) ==
                0) {
                Log::Errorf("Font {} could not be read: texts in it are not drawn", kFontFiles[f]);
                continue;
            }
            FaceData& face = faces_[f];
            std::vector<stbtt_pack_range> ranges;
            std::vector<std::vector<stbtt_packedchar>> packed;
            for (const auto& [first, count] : kRanges) {
                // Zero-initialised, so a glyph that does not fit ends up with an empty quad and no
                // advance.
                packed.emplace_back(count);
            }
            for (std::size_t r = 0; r < kRanges.size(); ++r) {
                stbtt_pack_range range{};
                range.font_size = kBakedSize;
                range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
                range.num_chars = static_cast<int>(kRanges[r].second);
                range.chardata_for_range = packed[r].data();
                ranges.push_back(range);
            }
            if (stbtt_PackFontRanges(&pack, bytes.data(), 0, ranges.data(),
                                     static_cast<int>(ranges.size())) == 0) {
                Log::Warningf("Font {}: some glyphs did not fit the atlas", kFontFiles[f]);
            }
            int ascent = 0;
            int descent = 0;
            int lineGap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
            // The packer uses this scale for a positive size, which puts the metrics in the same
            // pixels as the quads.
            const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
            face.ascent = static_cast<float>(ascent) * scale;
            face.descent = static_cast<float>(descent) * scale;
            face.lineGap = static_cast<float>(lineGap) * scale;
            for (std::size_t r = 0; r < kRanges.size(); ++r) {
                // The offset is taken before this range's glyphs are added. The ranges hold 95,
                // 96, 23 and 1 characters, so they start at 0, 95, 191 and 214.
                face.ranges.push_back({kRanges[r].first, kRanges[r].second, face.glyphs.size()});
                for (int i = 0; i < static_cast<int>(kRanges[r].second); ++i) {
                    // A fresh pen for each glyph keeps its quad relative to the origin on the
                    // baseline; the advance is stored separately.
                    float penX = 0.0f;
                    float penY = 0.0f;
                    stbtt_aligned_quad quad;
                    stbtt_GetPackedQuad(packed[r].data(), kAtlasSize, kAtlasSize, i, &penX, &penY,
                                        &quad, 0);
                    face.glyphs.push_back({quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0,
                                           quad.s1, quad.t1, packed[r][static_cast<std::size_t>(i)].xadvance});
                }
            }
            face.loaded = true;
        }
        stbtt_PackEnd(&pack);
    }
    // The white block in the top-left corner (packing clears the pixels first); its centre is
    // sampled for plain rectangles.
    for (int y = 0; y < kWhiteBlock; ++y) {
        for (int x = 0; x < kWhiteBlock; ++x) {
            alpha[static_cast<std::size_t>(y * kAtlasSize + x)] = 255;
        }
    }
    std::vector<std::uint8_t> rgba(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    texture_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, std::move(rgba));
}

// Null for a codepoint outside the baked ranges. For example, 0xE9 is 73 past 0xA0 in the second
// range, which starts at 95, so it is glyph 168. The pointer aims into the atlas's own storage and
// must not outlive it.
const FontAtlas::Glyph* FontAtlas::Find(Face face, char32_t codepoint) const {
    const FaceData& data = faces_[static_cast<std::size_t>(face)];
    for (const Range& range : data.ranges) {
        if (codepoint >= range.first && codepoint < range.first + range.count) {
            return &data.glyphs[range.glyphOffset + (codepoint - range.first)];
        }
    }
    return nullptr;
}

// Bad input is no error: a byte that cannot be decoded becomes U+FFFD. Each round consumes at
// least one byte, so the result never has more elements than the text has bytes. The ellipsis, E2
// 80 A6, builds up as 0x02, 0x80, 0x2026.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte has to lie inside the text: a final C3 gives i + 1 == size
        // and is rejected before the loop reads past the end.
        bool good = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so what follows is decoded afresh: E2 41 gives U+FFFD
            // and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine::render
