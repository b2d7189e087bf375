#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "app/LogFile.h"

namespace app {

// The folder that holds the save file and the log, made ready before anything starts.
struct DataFolder {
    std::filesystem::path saveFile;
    LogFile log;  // open and emptied
};

// Creates the save file's folder when it is missing (as the XDG rules ask, only the owner may
// enter what is created), checks that files can be made in it (the save and its journal are
// created there) and opens the log. A folder that fails any of this is refused while the game
// can still exit with status 2: the error is one line, and nothing is left behind (folders made
// here are removed again).
std::variant<DataFolder, std::string> PrepareDataFolder(const std::filesystem::path& saveFile);

}  // namespace app
