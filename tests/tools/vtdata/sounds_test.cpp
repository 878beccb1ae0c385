#include "tools/vtdata/SoundWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::uint32_t le32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]))
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::int16_t sample(const std::string& wave, int i)
{
    const std::size_t at = 44 + 2 * static_cast<std::size_t>(i);
    return static_cast<std::int16_t>(static_cast<unsigned char>(wave[at]) | static_cast<unsigned char>(wave[at + 1]) << 8);
}

} // namespace

TEST(SoundWriter, TonesBecomePcmWaves)
{
    std::vector<vtdata::SoundError> errors;
    const auto tones = vtdata::readTones("# comment\n\nding.wav sine 880 Hz 150 ms decay\r\nhum.wav sine 100 Hz 20 ms\n", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_TRUE(tones[0].decay);
    EXPECT_FALSE(tones[1].decay);

    const std::string wave = vtdata::toneWave(tones[0]);
    const std::uint32_t samples = 22050 * 150 / 1000;
    ASSERT_EQ(wave.size(), 44 + 2 * samples);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wave, 4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wave, 24), 22050u);
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(le32(wave, 40), 2 * samples);
    // Audible at the start, fading to silence at the end, never clipping.
    int loudestStart = 0, loudestEnd = 0;
    for (int i = 0; i < 25; ++i) { // one period of 880 Hz
        loudestStart = std::max(loudestStart, std::abs(static_cast<int>(sample(wave, i))));
        loudestEnd = std::max(loudestEnd, std::abs(static_cast<int>(sample(wave, static_cast<int>(samples) - 1 - i))));
    }
    EXPECT_GT(loudestStart, 15000);
    EXPECT_LT(loudestStart, 32767);
    EXPECT_LT(loudestEnd, 300);
    // A tone without decay starts and stops at silence.
    const std::string hum = vtdata::toneWave(tones[1]);
    EXPECT_EQ(sample(hum, 0), 0);
    EXPECT_EQ(sample(hum, static_cast<int>((hum.size() - 44) / 2) - 1), 0);
}

TEST(SoundWriter, RefusesWhatItCannotWrite)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"ding.wav sine 880 Hz", "expected"},
        {"ding.wav square 880 Hz 150 ms", "expected"},
        {"ding.wav sine 880 Hz 150 ms fade", "expected"},
        {"ding.mp3 sine 880 Hz 150 ms", ".wav"},
        {"../ding.wav sine 880 Hz 150 ms", ".wav"},
        {"ding.wav sine 5 Hz 150 ms", "frequency"},
        {"ding.wav sine 880 Hz 0 ms", "length"},
    };
    for (const auto& c : cases) {
        std::vector<vtdata::SoundError> errors;
        EXPECT_TRUE(vtdata::readTones(std::string("x.wav sine 440 Hz 10 ms\n") + c.line, errors).size() == 1) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].line, 2);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
    std::vector<vtdata::SoundError> errors;
    vtdata::readTones("a.wav sine 440 Hz 10 ms\na.wav sine 440 Hz 10 ms\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("twice"), std::string::npos);
}

// The program folder holds the five sounds the program plays.
TEST(SoundWriter, TheProgramFolderHoldsTheSounds)
{
    for (const char* name : {"ding.wav", "click.wav", "print.wav", "trash.wav", "about.wav"}) {
        std::ifstream f(std::filesystem::path(VT_BIN_DIR) / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
    }
}
