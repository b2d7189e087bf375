// The screenshot run's helper:
//   screens_tool check FILE.png...   each picture must show something (not one flat colour);
//                                    prints the blank ones and exits 1 when there is one
//   screens_tool unlocked-save DIR   a save in DIR of a player well into the game: every level
//                                    open, coins to spend, the daily reward claimed today
//   screens_tool shrink IN OUT WIDTH a small copy of a screenshot for the README: scaled down
//                                    and its colours rounded so it packs well
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/ScreenAudit.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

int Check(const std::vector<std::string>& files) {
    int blank = 0;
    for (const std::string& file : files) {
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        engine::render::PixelImage image;
        if (pixels != nullptr) {
            image.width = width;
            image.height = height;
            image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            stbi_image_free(pixels);
        }
        std::string why;
        if (engine::render::ScreenAudit::LooksBlank(image, &why)) {
            std::printf("%s is blank: %s\n", file.c_str(), why.c_str());
            ++blank;
        }
    }
    return blank == 0 ? 0 : 1;
}

int Shrink(const std::string& in, const std::string& out, int width) {
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(in.c_str(), &w, &h, &channels, 3);
    if (pixels == nullptr || width < 1 || width > w) {
        std::fprintf(stderr, "screens_tool: cannot shrink %s to %d wide\n", in.c_str(), width);
        stbi_image_free(pixels);
        return 1;
    }
    const int height = h * width / w;
    std::vector<unsigned char> small(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    stbir_resize_uint8(pixels, w, h, 0, small.data(), width, height, 0, 3);
    stbi_image_free(pixels);
    // Five bits a channel: flat panels stay flat and long runs of equal bytes pack small (a
    // level's sky shows faint bands, which a README picture can afford).
    for (unsigned char& c : small) {
        c = static_cast<unsigned char>((c & 0xF8) | (c >> 5));
    }
    stbi_write_png_compression_level = 9;
    return stbi_write_png(out.c_str(), width, height, 3, small.data(), width * 3) != 0 ? 0 : 1;
}

int UnlockedSave(const std::filesystem::path& folder) {
    auto prefs = engine::PreferenceStore::Open(folder / "prefs.db");
    prefs->SetString(game::PrefKeys::Npa, "0");
    prefs->SetInt(game::PrefKeys::Coins, 12500);
    // The pictures show the game at its best; the qualities script steps through the others.
    prefs->SetString(game::PrefKeys::GraphicsQuality, "HIGH");
    for (int level = 0; level < 50; ++level) {
        prefs->SetInt(game::PrefKeys::Level(level), 1);
    }
    prefs->SetInt(game::PrefKeys::Gun(0), 1);
    prefs->SetInt(game::PrefKeys::Gun(3), 1);
    prefs->SetInt(game::PrefKeys::LastReward, 1);
    prefs->SetString(game::PrefKeys::LastRewardTime, engine::SystemClock().LocalNow().ToIso8601());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "check") {
        return Check({arguments.begin() + 1, arguments.end()});
    }
    if (arguments.size() == 2 && arguments[0] == "unlocked-save") {
        return UnlockedSave(arguments[1]);
    }
    if (arguments.size() == 4 && arguments[0] == "shrink") {
        return Shrink(arguments[1], arguments[2], std::atoi(arguments[3].c_str()));
    }
    std::fputs("usage: screens_tool check FILE.png... | unlocked-save DIR | shrink IN OUT WIDTH\n",
               stderr);
    return 2;
}
