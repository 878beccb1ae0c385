#pragma once
// The program's sounds: data/sounds/sounds.txt describes each as a short tone, one line
// "<file> sine <frequency> Hz <length> ms [decay]" ("#" starts a comment line), and each becomes a
// 16-bit PCM WAV file (mono, 22 050 samples a second) in the program folder.

#include <ostream>
#include <string>
#include <vector>

namespace vtdata {

struct Tone {
    std::string file;
    int frequency = 0; // Hz, 20 ... 10 000
    int milliseconds = 0; // 1 ... 5 000
    bool decay = false;
};

struct SoundError {
    int line = 0;
    std::string message;
};

// The tones of a description; errors name their line.
std::vector<Tone> readTones(const std::string& text, std::vector<SoundError>& errors);
// The bytes of the WAV file of a tone.
std::string toneWave(const Tone& tone);

// Writes every tone of "<folder>/sounds.txt" into the program folder; errors go to `err` as
// "file:line: message". 0 on success, 1 on any error.
int runSounds(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
