// Transcripts handed in with a bug report: any bytes. Reading never crashes; a refusal is one
// line with nothing in it that steers a terminal; what it accepts holds only inputs a replay
// can feed, in frame order, within a run a replay can play.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/engine/core/Clock.h"
#include "platform/engine/log/Log.h"
#include "platform/script/Transcript.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto read = script::Transcript::Read(in);
    if (const auto* error = std::get_if<std::string>(&read)) {
        fuzz::Check(!error->empty() && error->find('\n') == std::string::npos,
                    "a refused transcript says why on one line");
        fuzz::Check(engine::Log::Escape(*error) == *error,
                    "a refusal quotes the file with its control characters escaped");
        return 0;
    }
    const auto& transcript = std::get<script::Transcript>(read);
    fuzz::Check(transcript.header.frameSeconds > 0.0f && transcript.header.frameSeconds <= 1.0f,
                "the frame time is usable");
    fuzz::Check(transcript.lastFrame <= 24ull * 3600ull * 60ull,
                "a replay plays at most a day of frames");
    std::uint64_t previous = 0;
    for (const auto& [frame, input] : transcript.inputs) {
        fuzz::Check(frame >= previous, "inputs come in frame order");
        fuzz::Check(std::isfinite(input.at.x) && std::isfinite(input.at.y), "positions are finite");
        previous = frame;
    }
    return 0;
}
