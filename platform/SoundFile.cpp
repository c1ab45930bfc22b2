#include "SoundFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "SoundOutput.h"

namespace sound {

namespace {

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

struct WavFree {
    void operator()(std::uint8_t* p) const { SDL_FreeWAV(p); }
};

// The whole file, read by us so that no SDL call ever waits on it.
std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once.
    const Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (info.st_size <= 0 || static_cast<std::size_t>(info.st_size) > MaxFileBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // shrunk while we read: what is there is judged as it is
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& path) {
    // A data chunk shorter than its header says is a broken file, not a
    // shorter sound; the RIFF size, which some writers get wrong, is let be.
    static const bool strict = SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    (void)strict;

    const auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    SDL_AudioSpec format{};
    std::uint8_t* raw = nullptr;
    std::uint32_t length = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!memory || SDL_LoadWAV_RW(memory, 1, &format, &raw, &length) == nullptr) return std::nullopt;
    const std::unique_ptr<std::uint8_t, WavFree> wav(raw);
    if (length == 0) return std::nullopt;

    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, Rate);
    if (needed < 0) return std::nullopt;
    if (needed == 0) return std::vector<std::uint8_t>(wav.get(), wav.get() + length);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(samples.data(), wav.get(), length);
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
    samples.resize(static_cast<std::size_t>(cvt.len_cvt) & ~std::size_t{1});
    if (samples.empty()) return std::nullopt;
    return samples;
}

}  // namespace sound
