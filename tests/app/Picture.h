#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/ui/Rect.h"

namespace testsupport {

// A screenshot the game wrote, read back as RGBA rows from the top, with the measures the
// window tests judge a screen by.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // False when the file is not there or not a picture.
    bool Load(const std::filesystem::path& path);
    const unsigned char* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) * 4];
    }
    // Distinct colours, counted at 5 bits a channel so gradients count but noise does not.
    std::size_t Colours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            seen.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        }
        return seen.size();
    }
    // The share of the picture in its most common colour: near 1 for a blank screen, well
    // below for a drawn world or a menu's panels, pictures and text.
    double DominantShare() const {
        std::map<int, int> counts;
        int most = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const int key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
            most = std::max(most, ++counts[key]);
        }
        return rgba.empty() ? 1.0 : most / (static_cast<double>(rgba.size()) / 4.0);
    }
    // Light pixels (the HUD's white text) inside a rectangle given in screen pixels with the
    // origin at the bottom left, as the interface measures it.
    int LightPixelsIn(const engine::Rect& rect) const {
        int light = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) {
                    continue;
                }
                const unsigned char* p = At(x, height - 1 - y);
                light += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
            }
        }
        return light;
    }
    // Pixels of a box (shares of the width and height from the top left) unlike `colour`.
    int UnlikeIn(float x0, float y0, float x1, float y1, const unsigned char* colour) const {
        int unlike = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y) {
            for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
                const unsigned char* p = At(x, y);
                const int d = std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]);
                unlike += d > 24 ? 1 : 0;
            }
        }
        return unlike;
    }
    // Pixel rows differing between two shots inside a box.
    int ChangedIn(const Picture& other, float x0, float y0, float x1, float y1) const {
        int changed = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y) {
            for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
                changed += rgba[at] != other.rgba[at] || rgba[at + 1] != other.rgba[at + 1] ? 1 : 0;
            }
        }
        return changed;
    }
};

}  // namespace testsupport
