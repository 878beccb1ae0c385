#include "tools/vtdata/SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

namespace {

constexpr int sampleRate = 22050;
constexpr double level = 0.6; // of full scale: loud enough to hear, far from clipping

bool isNumber(const std::string& s)
{
    return !s.empty() && s.size() <= 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

std::vector<Tone> readTones(const std::string& text, std::vector<SoundError>& errors)
{
    std::vector<Tone> tones;
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (w.empty() || w[0][0] == '#')
            continue;
        const bool shape = (w.size() == 6 || (w.size() == 7 && w[6] == "decay")) && w[1] == "sine" && w[3] == "Hz"
                           && w[5] == "ms" && isNumber(w[2]) && isNumber(w[4]);
        if (!shape) {
            errors.push_back({no, "expected \"<file> sine <frequency> Hz <length> ms [decay]\""});
            continue;
        }
        Tone t{w[0], std::stoi(w[2]), std::stoi(w[4]), w.size() == 7};
        if (t.file.size() < 5 || t.file.compare(t.file.size() - 4, 4, ".wav") != 0
            || t.file.find_first_of("/\\") != std::string::npos)
            errors.push_back({no, "the file must be a bare name ending in .wav"});
        else if (t.frequency < 20 || t.frequency > 10000)
            errors.push_back({no, "the frequency must lie between 20 and 10000 Hz"});
        else if (t.milliseconds < 1 || t.milliseconds > 5000)
            errors.push_back({no, "the length must lie between 1 and 5000 ms"});
        else if (!names.insert(t.file).second)
            errors.push_back({no, "\"" + t.file + "\" is described twice"});
        else
            tones.push_back(t);
    }
    return tones;
}

std::string toneWave(const Tone& tone)
{
    const int samples = static_cast<int>(static_cast<long long>(tone.milliseconds) * sampleRate / 1000);
    const int edge = std::min(samples / 2, sampleRate / 200); // 5 ms
    std::string out;
    out.reserve(44 + 2 * static_cast<std::size_t>(samples));
    out += "RIFF";
    put32(out, static_cast<std::uint32_t>(36 + 2 * samples));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<std::uint32_t>(2 * samples));
    for (int i = 0; i < samples; ++i) {
        double gain = 1.0;
        if (tone.decay)
            gain = 1.0 - static_cast<double>(i) / samples;
        else if (i < edge)
            gain = static_cast<double>(i) / edge;
        else if (samples - i <= edge)
            gain = static_cast<double>(samples - i - 1) / edge;
        const double v = level * gain * std::sin(2 * std::numbers::pi * tone.frequency * i / sampleRate);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

int runSounds(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err)
{
    const fs::path src = fs::path(sourceFolder) / "sounds.txt";
    std::ifstream f(src, std::ios::binary);
    if (!f) {
        err << src.string() << ": cannot be read\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<SoundError> errors;
    const std::vector<Tone> tones = readTones(text, errors);
    for (const SoundError& e : errors)
        err << src.string() << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty())
        return 1;
    std::error_code ec;
    fs::create_directories(programFolder, ec);
    int failed = 0;
    for (const Tone& t : tones) {
        const fs::path out = fs::path(programFolder) / t.file;
        std::ofstream o(out, std::ios::binary | std::ios::trunc);
        o << toneWave(t);
        if (!o) {
            err << out.string() << ": cannot be written\n";
            failed = 1;
        }
    }
    return failed;
}

} // namespace vtdata
