// The command line and the environment: arguments separated by NUL bytes, the first three
// being the values of DINO_SHOOTER_DATA_DIR, XDG_DATA_HOME and HOME (an empty one is unset).
// Every refusal is one line; an accepted line leads to a save file named prefs.db, or to one
// line saying why there is none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/engine/prefs/StorePath.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos &&
           text.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() < 40) {
        const std::size_t end = rest.find('\0');
        parts.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    const std::string environment[3] = {parts[0], parts[1], parts[2]};
    const std::vector<std::string> arguments(parts.begin() + 3, parts.end());

    const auto parsed = app::ParseCommandLine(arguments);
    if (const auto* error = std::get_if<app::CommandLineError>(&parsed)) {
        fuzz::Check(OneLine(error->message), "a refused command line says why on one line");
        return 0;
    }
    const app::Options& options = std::get<app::Options>(parsed);
    fuzz::Check(!options.frames || *options.frames > 0, "a run lasts at least a frame");
    const auto lookup = [&environment](std::string_view name) -> std::optional<std::string> {
        const std::string* value = name == "DINO_SHOOTER_DATA_DIR" ? &environment[0]
                                   : name == "XDG_DATA_HOME"       ? &environment[1]
                                   : name == "HOME"                ? &environment[2]
                                                                   : nullptr;
        if (value == nullptr || value->empty()) {
            return std::nullopt;
        }
        return *value;
    };
    const auto path = engine::StorePath::Resolve(
        options.dataDir ? std::optional<std::string_view>(*options.dataDir) : std::nullopt, lookup);
    if (path.Ok()) {
        fuzz::Check(path.File().filename() == "prefs.db", "the save file is prefs.db");
        fuzz::Check(path.Error().empty(), "a usable path carries no error");
    } else {
        fuzz::Check(OneLine(path.Error()), "an unusable path says why on one line");
    }
    return 0;
}
