#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc{} && ptr == end && !text.empty();
}

}  // namespace

std::string UsageText() {
    return "usage: dino-shooter [--data-dir DIR] [--seed N] [--frames N] [--consent "
           "accept|decline] [--ads MODE] [--help]\n"
           "  --data-dir DIR  keep the save file in DIR (default: $DINO_SHOOTER_DATA_DIR,\n"
           "                  else $XDG_DATA_HOME/dino-shooter, else ~/.local/share/dino-shooter)\n"
           "  --seed N        seed of the game's random numbers (a whole number)\n"
           "  --frames N      frames a headless run lasts, at 60 frames a second (default 600)\n"
           "  --consent A     answer the first launch's ad-consent prompt: accept or decline\n"
           "  --ads MODE      how ads behave: ready (default), none, slow, failing-loads,\n"
           "                  failing-shows\n"
           "  --script FILE   play a Lua scenario; exit 0 passed, 1 failed, 2 script error\n"
           "  --transcript F  write the run to F, one JSON line per event\n"
           "  --replay F      play a transcript's inputs again and report the first difference\n";
}

std::variant<Options, CommandLineError> ParseCommandLine(
    const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const bool takesValue = name == "--data-dir" || name == "--seed" || name == "--frames" ||
                                name == "--consent" || name == "--ads" || name == "--script" ||
                                name == "--transcript" || name == "--replay";
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (!takesValue) {
            return CommandLineError{"unknown option '" + std::string(argument) + "' (see --help)"};
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return CommandLineError{"option " + std::string(name) + " needs a value"};
            }
            value = arguments[++i];
        }
        if (name == "--script" || name == "--transcript" || name == "--replay") {
            if (value->empty()) {
                return CommandLineError{"option " + std::string(name) + " needs a file"};
            }
            (name == "--script" ? options.script
                                : name == "--transcript" ? options.transcript : options.replay) =
                std::string(*value);
        } else if (name == "--data-dir") {
            if (value->empty()) {
                return CommandLineError{"option --data-dir needs a directory, not an empty text"};
            }
            options.dataDir = std::string(*value);
        } else if (name == "--consent") {
            if (*value != "accept" && *value != "decline") {
                return CommandLineError{"option --consent takes accept or decline, not '" +
                                        std::string(*value) + "'"};
            }
            options.consentAccepted = *value == "accept";
        } else if (name == "--ads") {
            if (*value != "ready" && *value != "none" && *value != "slow" &&
                *value != "failing-loads" && *value != "failing-shows") {
                return CommandLineError{
                    "option --ads takes ready, none, slow, failing-loads or failing-shows, not '" +
                    std::string(*value) + "'"};
            }
            options.ads = std::string(*value);
        } else if (name == "--seed") {
            if (!ParseNumber(*value, options.seed)) {
                return CommandLineError{
                    "option --seed takes a whole number from 0 to 18446744073709551615, not '" +
                    std::string(*value) + "'"};
            }
        } else if (!ParseNumber(*value, options.frames) || options.frames <= 0) {
            return CommandLineError{"option --frames takes a whole number above 0, not '" +
                                    std::string(*value) + "'"};
        }
    }
    return options;
}

}  // namespace app
