/*
 * Turns the program's arguments into Options, or into a one-line error, and builds the usage text
 * from the same table of options. ParseCommandLine hands the arguments to ParseArguments and
 * cleans up whatever error text comes back. ParseArguments first refuses switches spelled with a
 * value, then lets CLI11 collect the raw values, and only then runs each entry's reader over them.
 * The readers write into one Options that is dropped on the first error, so a caller gets either a
 * full result or a message.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace app {
namespace {

// Accepts the text only when the whole of it is a number that fits the type: "12x" stops before
// the end, and " 5" or "+5" fails at its first character. On "12x" the 12 has already been written
// to out, so a caller must not use out after false.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc{} && ptr == end && !text.empty();
}

// Reads one value of an option into the options; returns the error line when the value is
// bad. A switch (an option without a value) is read with an empty value.
using ReadValue = std::function<std::optional<std::string>(const std::string& value, Options&)>;

// One option of the game's command line. Adding an option is one entry in OptionTable() and
// a field in Options; the parser, the checks every option gets and the usage text follow.
struct OptionEntry {
    std::string_view name;       // "--seed"
    std::string_view shortName;  // "-h", or empty
    std::string_view valueName;  // "N"; empty for a switch, which takes no value
    std::string_view help;       // the usage text's description; '\n' starts a new line
    bool repeatable = false;     // may be given more than once; each value is read in turn
    ReadValue read;
};

// Largest width or height that --window accepts, itself included; the refusal prints it too, so
// the check and the message stay in step.
constexpr int kMaxWindowSide = 16384;

std::string Quoted(std::string_view value) {
    return "'" + std::string(value) + "'";
}

// The table is built on the first call and never changes afterwards, so pointers to its entries
// (FindSwitch returns one, ParseArguments keeps a list) stay valid. The order of entries is the
// order of the usage text and also the order in which the readers run.
const std::vector<OptionEntry>& OptionTable() {
    static const std::vector<OptionEntry> table{
        {"--data-dir", "", "DIR",
         "keep the save file in DIR (default: $DINO_SHOOTER_DATA_DIR,\n"
         "else $XDG_DATA_HOME/dino-shooter, else ~/.local/share/dino-shooter)",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             options.dataDir = value;
             return std::nullopt;
         }},
        {"--seed", "", "N", "seed of the game's random numbers (a whole number)", false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             // The seed is unsigned, so "-1" is refused rather than wrapped, and
             // 18446744073709551616 is refused as out of range.
             if (!ParseNumber(value, options.seed)) {
                 return "option --seed takes a whole number from 0 to 18446744073709551615, "
                        "not " +
                        Quoted(value);
             }
             return std::nullopt;
         }},
        {"--frames", "", "N",
         "frames the run lasts (headless default 600, at 60 a second;\na window runs until closed)",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             // Parsed into a local first, so options.frames is set only by an accepted number;
             // left unset, it means that no length was asked for.
             int frames = 0;
             if (!ParseNumber(value, frames) || frames <= 0) {
                 return "option --frames takes a whole number above 0, not " + Quoted(value);
             }
             options.frames = frames;
             return std::nullopt;
         }},
        {"--headless", "", "", "run without a window even when a display is there", false,
         [](const std::string&, Options& options) -> std::optional<std::string> {
             options.headless = true;
             return std::nullopt;
         }},
        {"--window", "", "WxH", "the window's size (default 1280x720)", false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             const std::size_t x = value.find('x');
             int width = 0;
             int height = 0;
             // The test for a missing 'x' must come first, since the substr calls rely on a real
             // position. "1280x720" splits at 4 into "1280" and "720"; "1280x720x2" fails because
             // "720x2" is not wholly a number, and "x720" because its width is empty.
             if (x == std::string::npos ||
                 !ParseNumber(std::string_view(value).substr(0, x), width) ||
                 !ParseNumber(std::string_view(value).substr(x + 1), height) || width < 1 ||
                 height < 1 || width > kMaxWindowSide || height > kMaxWindowSide) {
                 return "option --window takes a size like 1280x720, each side 1 to " +
                        std::to_string(kMaxWindowSide) + ", not " + Quoted(value);
             }
             options.windowWidth = width;
             options.windowHeight = height;
             // The size alone cannot tell whether the option was given, as "--window 1280x720"
             // stores the same numbers as the defaults.
             options.windowAsked = true;
             return std::nullopt;
         }},
        {"--fullscreen", "", "", "play on the whole screen (F11 or Alt+Enter switches)", false,
         [](const std::string&, Options& options) -> std::optional<std::string> {
             options.fullscreen = true;
             return std::nullopt;
         }},
        {"--screenshot", "", "FRAME:PATH",
         "after frame FRAME of a window, save its picture to PATH as a PNG\n(may be given "
         "more than once)",
         true,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             // The split is at the first colon, so the path may hold more of them: "30:a:b.png"
             // gives frame 30 and path "a:b.png".
             const std::size_t colon = value.find(':');
             Options::Screenshot shot;
             // The last test refuses an empty path: in "30:" the colon is at 2 and the size is 3.
             // Frames count from 1, so 0 is refused as well.
             if (colon == std::string::npos ||
                 !ParseNumber(std::string_view(value).substr(0, colon), shot.frame) ||
                 shot.frame < 1 || colon + 1 == value.size()) {
                 return "option --screenshot takes FRAME:PATH with FRAME a whole number above "
                        "0, not " +
                        Quoted(value);
             }
             shot.path = value.substr(colon + 1);
             // This entry is repeatable, so the reader runs once for each value and the pictures
             // are kept in the order given.
             options.screenshots.push_back(std::move(shot));
             return std::nullopt;
         }},
        {"--consent", "", "A", "answer the first launch's ad-consent prompt: accept or decline",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             if (value != "accept" && value != "decline") {
                 return "option --consent takes accept or decline, not " + Quoted(value);
             }
             // Three states are kept apart: accepted, declined and, when the option is not given,
             // unset.
             options.consentAccepted = value == "accept";
             return std::nullopt;
         }},
        {"--ads", "", "MODE",
         "how ads behave: ready (default), none, slow, failing-loads,\nfailing-shows, flaky "
         "(loads fail for the first 10 s, then succeed)",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             // These names must match those in AdSettingsFor. That function treats a name it does
             // not know as "ready", so a mode added only here would be accepted and then behave
             // like "ready".
             constexpr std::string_view modes[] = {"ready",         "none",         "slow",
                                                   "failing-loads", "failing-shows", "flaky"};
             if (std::find(std::begin(modes), std::end(modes), value) == std::end(modes)) {
                 return "option --ads takes ready, none, slow, failing-loads, failing-shows or "
                        "flaky, not " +
                        Quoted(value);
             }
             options.ads = value;
             return std::nullopt;
         }},
        {"--script", "", "FILE",
         "play a Lua scenario headless; exit 0 passed, 1 an expectation failed,\n2 the script "
         "could not run",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             options.script = value;
             return std::nullopt;
         }},
        {"--transcript", "", "FILE", "write the run to FILE, one JSON line per event", false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             options.transcript = value;
             return std::nullopt;
         }},
        {"--replay", "", "FILE",
         "play a transcript's inputs again on its seed and save, and report\nthe first "
         "difference",
         false,
         [](const std::string& value, Options& options) -> std::optional<std::string> {
             options.replay = value;
             return std::nullopt;
         }},
        {"--show-performance", "", "",
         "show the performance overlay in every level (F3 hides and shows it)", false,
         [](const std::string&, Options& options) -> std::optional<std::string> {
             options.showPerformance = true;
             return std::nullopt;
         }},
        {"--verbose", "", "",
         "print every log line on the terminal, not only notices, warnings and\nerrors (the "
         "log file always has every line)",
         false,
         [](const std::string&, Options& options) -> std::optional<std::string> {
             options.verbose = true;
             return std::nullopt;
         }},
        {"--help", "-h", "", "this list of options", false,
         [](const std::string&, Options& options) -> std::optional<std::string> {
             // Only sets the flag; reading goes on, so "--help --frames 0" still ends in the error
             // about --frames.
             options.help = true;
             return std::nullopt;
         }},
    };
    return table;
}

// Finds a switch by its long name. An option that takes a value gives null just as an unknown name
// does, which lets "--seed=5" through the check in ParseArguments.
const OptionEntry* FindSwitch(std::string_view name) {
    for (const OptionEntry& entry : OptionTable()) {
        if (entry.valueName.empty() && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Builds the comma-separated name list that CLI11 expects, such as "-h,--help".
std::string CliNames(const OptionEntry& entry) {
    return entry.shortName.empty() ? std::string(entry.name)
                                  : std::string(entry.shortName) + "," + std::string(entry.name);
}

}  // namespace

// Goes over the table twice: first for the bracketed summary, measuring the longest spelling on
// the way, then for the descriptions, which need that width to line up.
std::string UsageText() {
    std::string usage = "usage: dino-shooter";
    std::size_t column = 0;
    for (const OptionEntry& entry : OptionTable()) {
        const std::string spelled =
            std::string(entry.name) + (entry.valueName.empty() ? "" : " " + std::string(entry.valueName));
        usage += " [" + spelled + "]";
        column = std::max(column, spelled.size());
    }
    usage += "\n";
    // As wide as what stands before a description: two spaces, the padded name, two spaces. The
    // longest spelling, "--screenshot FRAME:PATH", has 23 characters, so continued lines start
    // after 27.
    const std::string indent(2 + column + 2, ' ');
    for (const OptionEntry& entry : OptionTable()) {
        std::string spelled =
            std::string(entry.name) + (entry.valueName.empty() ? "" : " " + std::string(entry.valueName));
        // Only ever pads, because column is the longest of these same spellings.
        spelled.resize(column, ' ');
        usage += "  " + spelled + "  ";
        for (const char c : entry.help) {
            usage += c;
            if (c == '\n') {
                // A '\n' in the help text is followed by the indent, so the next line starts under
                // the description and not under the names.
                usage += indent;
            }
        }
        usage += "\n";
    }
    return usage;
}

namespace {

// A value may hold anything the shell passed, control characters included; the refusal quotes
// it on one line, so those are written as \xNN (a carriage return could otherwise overwrite the
// line on a terminal, a newline forge a second one in the log).
std::string OnOneLine(std::string_view message) {
    std::string line;
    for (const char c : message) {
        // Where char is signed, a byte such as 0xc3 would be negative and count as below 0x20; the
        // cast keeps UTF-8 text from being escaped. A newline becomes the four characters \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += fmt::format("\\x{:02x}", byte);
        } else {
            line += c;
        }
    }
    return line;
}

std::variant<Options, CommandLineError> ParseArguments(const std::vector<std::string>& arguments);

}  // namespace

std::variant<Options, CommandLineError> ParseCommandLine(
    const std::vector<std::string>& arguments) {
    // Every error leaves through here, so the readers and ParseArguments may quote a raw value
    // without escaping it themselves.
    auto parsed = ParseArguments(arguments);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        error->message = OnOneLine(error->message);
    }
    return parsed;
}

namespace {

std::variant<Options, CommandLineError> ParseArguments(const std::vector<std::string>& arguments) {
    // A switch spelled with a value ("--help=yes") is refused; the parser below would take
    // the value as true or false, or drop an empty one.
    for (const std::string& argument : arguments) {
        // What follows "--" is no longer an option, so something like "--help=yes" after it is not
        // treated as a switch here.
        if (argument == "--") {
            break;
        }
        // For "--help=yes" the '=' is at 6 and the name looked up is "--help". Cutting at the
        // first '=' keeps any later one in the value, as in "--data-dir=a=b".
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            if (const OptionEntry* entry = FindSwitch(std::string_view(argument).substr(0, equals))) {
                return CommandLineError{"option " + std::string(entry->name) + " takes no value"};
            }
        }
    }

    // Every option is given zero or one value and collects each time it is given: a value is
    // only taken when it does not look like an option ("--data-dir --help" gives --data-dir no
    // value), and the checks below see every repetition.
    CLI::App parser{"", "dino-shooter"};
    // Takes away CLI11's built-in help flag, whose names would clash with the table's own
    // "-h,--help" when that is added.
    parser.set_help_flag();
    // Unknown arguments are collected instead of thrown, so that the end of this function can
    // report them in the game's own wording.
    parser.allow_extras(true);
    std::vector<std::pair<const OptionEntry*, CLI::Option*>> parsed;
    for (const OptionEntry& entry : OptionTable()) {
        CLI::Option* option = entry.valueName.empty() ? parser.add_flag(CliNames(entry))
                                                     : parser.add_option(CliNames(entry));
        if (!entry.valueName.empty()) {
            option->expected(0, 1);
        }
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        parsed.emplace_back(&entry, option);
    }
    try {
        // CLI11 takes arguments from the back of the vector it is given, so this overload wants
        // them in reverse. It also changes the vector, hence a copy.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return CommandLineError{std::string("bad command line: ") + error.what()};
    }

    Options options;
    // Values are read in table order, not in the order typed: with "--window 0x0 --seed x" the
    // error about --seed comes first. An option that was not given has no results, so its reader
    // does not run and the default in Options stays.
    for (const auto& [entry, option] : parsed) {
        // Counts the collected values, so "--seed 1 --seed 1" is refused too, although both agree.
        if (option->count() > 1 && !entry->repeatable) {
            return CommandLineError{"option " + std::string(entry->name) +
                                    " may be given only once"};
        }
        for (const std::string& value : option->results()) {
            // An option given without its value arrives as one empty string, so this test catches
            // both that and an explicit "". Readers of valued options can therefore count on text
            // that is not empty.
            if (!entry->valueName.empty() && value.empty()) {
                return CommandLineError{"option " + std::string(entry->name) + " needs a value"};
            }
            // For a switch CLI11 reports a text of its own, such as "true"; the reader gets an
            // empty value instead, as ReadValue promises.
            if (auto error = entry->read(entry->valueName.empty() ? std::string() : value, options)) {
                return CommandLineError{std::move(*error)};
            }
        }
    }
    // Checked last, so a bad value of a known option is reported before an unknown one. Stray
    // words without dashes end up here as well, since no positional arguments are defined; only
    // the first is named.
    if (const std::vector<std::string> extras = parser.remaining(); !extras.empty()) {
        return CommandLineError{"unknown option " + Quoted(extras.front()) + " (see --help)"};
    }
    return options;
}

}  // namespace

}  // namespace app
