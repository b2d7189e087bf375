/*
 * Decodes an image file with stb_image and copies its pixels into the picture's own buffer.
 */
#include "tests/app/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace testsupport {

bool Picture::Load(const std::filesystem::path& path) {
    int channels = 0;
    // The 4 asks for RGBA whatever channels the file has.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width * height * 4));
    stbi_image_free(pixels);
    return true;
}

}  // namespace testsupport
