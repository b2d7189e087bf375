/*
 * Writes a transcript to a string stream and reads it back, feeds the reader broken text to pin
 * its error messages, and compares two lists of observations. Reading gives a variant: a
 * Transcript on success, or a message naming the bad line, so a failed read leaves no half-filled
 * transcript. Inputs come back paired with the frame they were written on, while observations are
 * what a run and its replay are compared by.
 */
#include "platform/script/Transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using script::InputEvent;
using script::Transcript;

std::variant<Transcript, std::string> ReadText(const std::string& text) {
    std::istringstream in(text);
    return Transcript::Read(in);
}

TEST(Transcript, WhatIsWrittenReadsBackWithItsInputsByFrame) {
    std::ostringstream out;
    script::TranscriptWriter writer(out);
    script::TranscriptHeader header;
    header.seed = 99;
    header.clock = "2026-12-24T09:00:00";
    header.ads = "flaky";
    header.consentAccepted = false;
    // One int, one float and one string preference. 0.5, 960.5 and 200 are exact in binary, so the
    // equality checks below do not hang on decimal rounding.
    header.prefs = {{"Coins", 1500}, {"MusicVolume", 0.5f}, {"Npa", std::string("0")}};
    writer.Start(header);
    InputEvent down{InputEvent::Kind::PointerDown, 1, {960.5f, 200.0f}, {}, {}};
    InputEvent key{InputEvent::Kind::KeyDown, 0, {}, engine::KeyCode::Escape, {}};
    InputEvent clock{InputEvent::Kind::SetClock, 0, {}, {}, "2026-12-25T09:00:00"};
    writer.Input(3, 0.05, down);
    // Frame 3 is used twice here and frame 5 twice below: a frame number may repeat, it just may
    // not go back.
    writer.Tap(3, 0.05, "Canvas/Play", {960.5f, 200.0f});
    writer.SceneLoaded(4, 0.0667, "MainMenu", 1);
    writer.Input(5, 0.08, key);
    // Quotes, a tab and a byte that is not valid UTF-8 must not spoil the record. The space after
    // \xff matters, because a hex escape takes in the hex digits that follow and would swallow the
    // b.
    writer.LogLine(5, 0.08, engine::LogLevel::Warning, "QV>> \"quoted\"\tand \xff bytes");
    writer.PrefWrite(6, 0.1, "Coins", 2000);
    writer.Input(7, 0.1, clock);
    writer.End(8, 0.12, "passed", "");

    auto read = ReadText(out.str());
    // The streamed message is evaluated on failure alone; on a good read std::get would throw, as
    // the variant holds no string then.
    ASSERT_TRUE(std::holds_alternative<Transcript>(read)) << std::get<std::string>(read);
    const auto& transcript = std::get<Transcript>(read);
    EXPECT_EQ(transcript.header.seed, 99u);
    EXPECT_EQ(transcript.header.ads, "flaky");
    EXPECT_EQ(transcript.header.consentAccepted, false);
    EXPECT_EQ(transcript.header.prefs, header.prefs);
    ASSERT_EQ(transcript.inputs.size(), 3u);
    EXPECT_EQ(transcript.inputs[0], (std::pair<std::uint64_t, InputEvent>{3, down}));
    EXPECT_EQ(transcript.inputs[1], (std::pair<std::uint64_t, InputEvent>{5, key}));
    EXPECT_EQ(transcript.inputs[2], (std::pair<std::uint64_t, InputEvent>{7, clock}));
    // Besides the start and the three inputs, five records were written: tap, scene, log line,
    // preference write and end. Three of them count as observations.
    EXPECT_EQ(transcript.observations.size(), 3u);
    EXPECT_EQ(transcript.lastFrame, 8u);
    EXPECT_TRUE(transcript.ended);
}

TEST(Transcript, ALineThatIsNotOursIsNamedAndNothingIsRead) {
    const std::string start =
        R"({"event":"start","frame":0,"time":0,"seed":1,"clock":"2026-01-01T00:00:00","ads":"ready","frame_seconds":0.0166,"prefs":[]})"
        "\n";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "the transcript is empty"},
        {"not json\n", "line 1: not a transcript line"},
        {R"({"event":"log","frame":1,"time":0,"level":"info","line":"x"})", "line 1: a transcript starts"},
        {start + R"({"event":"teleport","frame":1,"time":0})", "line 2: an unknown event \"teleport\""},
        {start + R"({"event":"key_down","frame":1,"time":0,"key":"Banana"})", "line 2: not a transcript line"},
        {start + R"({"event":"pointer_down","frame":1,"time":0,"finger":1,"x":1e300,"y":0})", "line 2: not a transcript line"},
        {start + R"({"event":"log","frame":5,"time":0,"level":"info","line":"a"})" "\n" R"({"event":"log","frame":4,"time":0,"level":"info","line":"b"})",
         "line 3: frame 4 comes after frame 5"},
        {R"({"event":"start","frame":0,"time":0,"seed":1,"clock":"x","ads":"ready","frame_seconds":0,"prefs":[]})", "line 1: not a transcript line"},
        // Numbers too big for what they stand for are refused, not cast.
        {R"({"event":"start","frame":0,"time":0,"seed":1e40,"clock":"x","ads":"ready","frame_seconds":0.01,"prefs":[]})", "line 1: not a transcript line"},
        {R"({"event":"start","frame":0,"time":0,"seed":1,"clock":"x","ads":"ready","frame_seconds":1e300,"prefs":[]})", "line 1: not a transcript line"},
        {start + R"({"event":"log","frame":-3,"time":0,"level":"info","line":"a"})", "line 2: not a transcript line"},
        {start + R"({"event":"pointer_down","frame":1,"time":0,"finger":1e30,"x":1,"y":0})", "line 2: not a transcript line"},
        {R"({"event":"start","frame":0,"time":0,"seed":1,"clock":"x","ads":"ready","frame_seconds":0.01,"prefs":[{"key":"Coins","type":"int","value":9999999999}]})", "line 1: not a transcript line"},
    };
    for (const Case& c : cases) {
        auto read = ReadText(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        // A substring match, so the expected text may be just the beginning of the real message.
        EXPECT_NE(std::get<std::string>(read).find(c.message), std::string::npos)
            << c.text << " -> " << std::get<std::string>(read);
    }
}

TEST(Transcript, TheFirstDifferenceNamesItsFrameAndBothEvents) {
    using Observations = std::vector<Transcript::Observation>;
    // The lists are compared entry by entry. When an entry differs, the message takes the run's
    // frame: 130 here, although the replay's scene came at 131. A replay that goes on past the end
    // of the run is reported at its own extra entry, frame 150.
    const Observations run{{1, "scene Boot"}, {130, "scene MainMenu"}, {140, "pref Coins"}};
    struct Case {
        Observations replay;
        std::optional<std::string> difference;
    };
    const Case cases[] = {
        {run, std::nullopt},
        {{{1, "scene Boot"}, {131, "scene Results"}, {140, "pref Coins"}},
         "frame 130: the run had scene MainMenu, the replay had scene Results"},
        {{{1, "scene Boot"}}, "frame 130: the run had scene MainMenu, the replay ended before it"},
        {{{1, "scene Boot"}, {130, "scene MainMenu"}, {140, "pref Coins"}, {150, "log x"}},
         "frame 150: the replay had log x, which the run did not"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script::FirstDifference(run, c.replay), c.difference);
    }
}

}  // namespace
