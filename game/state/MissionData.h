#pragma once

#include <string>
#include <vector>

namespace game {

// One level's briefing: entry e of MissionTextS describes the target pictured by entry e of
// DinoImages, one entry per kind of target.
struct MissionData {
    // The engine has no picture type yet, so a picture is the name of the image asset; the
    // briefing screen resolves it when the interface widgets can show pictures.
    using PictureRef = std::string;

    std::vector<std::string> MissionTextS;
    std::vector<PictureRef> DinoImages;
};

}  // namespace game
