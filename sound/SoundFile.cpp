#include "sound/SoundFile.h"

#include "sound/FileBytes.h"
#include "sound/WavSamples.h"

namespace sound {

std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& path) {
    const auto bytes = readRegularFile(path, MaxFileBytes);
    if (!bytes) return std::nullopt;
    return wavSamples(*bytes);
}

}  // namespace sound
