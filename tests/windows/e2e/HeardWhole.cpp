// Tells whether each key's sound reached the sink whole, from the
// recording of the null sink's monitor that with-sink.sh makes
// (QUINTAVO_SINK_RECORDING) and the game's own sounds in suoni\ beside this
// program, read as the game reads them. Each argument is a click: the key
// and where the recording stood when it was clicked, in seconds. Prints how
// each sound was heard; ends 1 when any was not heard whole.
//
// usage: heard_whole KEY@SECONDS...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "HeardSound.h"
#include "ProgramFolder.h"
#include "sound/FileBytes.h"
#include "sound/SoundFile.h"

namespace {

std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = std::getenv("QUINTAVO_SINK_RECORDING");
    if (argc < 2 || !path) {
        std::fprintf(stderr, "usage: heard_whole KEY@SECONDS... (through with-sink.sh)\n");
        return 2;
    }
    const auto recorded = sound::readRegularFile(path, std::size_t{1} << 30);
    if (!recorded) {
        std::fprintf(stderr, "cannot read the recording %s\n", path);
        return 2;
    }
    const std::vector<std::int16_t> recording = samplesOf(*recorded);
    std::map<int, heard::Sound> sounds;
    int broken = 0;
    for (int i = 1; i < argc; ++i) {
        int key = 0;
        double seconds = 0;
        if (std::sscanf(argv[i], "%d@%lf", &key, &seconds) != 2) return 2;
        if (!sounds.count(key)) {
            const auto samples = sound::readSoundFile(programFolder() + "suoni\\" + std::to_string(key) + ".wav");
            if (!samples) {
                std::fprintf(stderr, "cannot read key %d's sound\n", key);
                return 2;
            }
            sounds[key] = heard::soundOf(samplesOf(*samples));
        }
        // From half a second before the click, for the recorder's own delay
        // (its pieces come late), to a second after; the previous sound,
        // another key's, ended before.
        const auto click = static_cast<std::size_t>(seconds * heard::Rate);
        const std::size_t from = click - std::min<std::size_t>(click, heard::Rate / 2);
        const heard::Hearing h = heard::hear(recording, sounds[key], from, click + heard::Rate);
        std::printf("click %d, key %d: %s\n", i, key, h.describe().c_str());
        broken += !h.whole();
    }
    return broken == 0 ? 0 : 1;
}
