#include "SdlSoundPlayer.h"

#include <SDL.h>

#include <dlfcn.h>

#include <chrono>
#include <memory>

namespace {

// The device's format: the sounds' own, so most files need no conversion.
constexpr int Rate = 44100;
constexpr SDL_AudioFormat Format = AUDIO_S16SYS;
constexpr std::uint8_t Channels = 1;

// After the last sound ends the device stays open a while, so that the next
// key sounds at once, then closes so that an idle game costs nothing.
constexpr auto TailBeforePause = std::chrono::milliseconds(150);
constexpr auto IdleBeforeClose = std::chrono::seconds(10);
constexpr auto PollWhileSounding = std::chrono::milliseconds(50);

// Without a sound card ALSA, which SDL tries last, prints a dozen lines on
// every attempt. Its messages are for developers; the game is just silent.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // Kept loaded: SDL opens the same library and finds the handler set.
}

struct WavFree {
    void operator()(std::uint8_t* p) const { SDL_FreeWAV(p); }
};

}  // namespace

SdlSoundPlayer::SdlSoundPlayer() : worker_([this] { run(); }) {}

SdlSoundPlayer::~SdlSoundPlayer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SdlSoundPlayer::play(std::string path) {
    {
        std::lock_guard lock(mutex_);
        request_ = std::move(path);  // an unplayed request is simply replaced
    }
    wake_.notify_one();
}

void SdlSoundPlayer::run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point quietSince = Clock::now();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (sounding_)
            wake_.wait_for(lock, PollWhileSounding);
        else if (device_ != 0)
            wake_.wait_for(lock, IdleBeforeClose);
        else
            wake_.wait(lock, [this] { return stopping_ || request_; });
        if (stopping_) break;
        if (request_) {
            const std::string path = std::move(*request_);
            request_.reset();
            lock.unlock();
            playNow(path);
            lock.lock();
            continue;
        }
        lock.unlock();
        const auto now = Clock::now();
        if (sounding_ && SDL_GetQueuedAudioSize(device_) == 0) {
            // Let the device's own buffer run out before it stops.
            std::this_thread::sleep_for(TailBeforePause);
            SDL_PauseAudioDevice(device_, 1);
            sounding_ = false;
            quietSince = now;
        } else if (!sounding_ && device_ != 0 && now - quietSince >= IdleBeforeClose) {
            closeDevice();
        }
        lock.lock();
    }
    lock.unlock();
    closeDevice();
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::playNow(const std::string& path) {
    SDL_AudioSpec format{};
    std::uint8_t* raw = nullptr;
    std::uint32_t length = 0;
    if (SDL_LoadWAV(path.c_str(), &format, &raw, &length) == nullptr) return;  // missing or broken: silence
    std::unique_ptr<std::uint8_t, WavFree> wav(raw);

    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, Format, Channels, Rate);
    if (needed < 0 || length == 0) return;
    std::unique_ptr<std::uint8_t[]> converted;
    std::uint32_t bytes = length;
    const std::uint8_t* samples = wav.get();
    if (needed > 0) {
        converted.reset(new std::uint8_t[static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult)]);
        SDL_memcpy(converted.get(), wav.get(), length);
        cvt.buf = converted.get();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) return;
        samples = converted.get();
        bytes = static_cast<std::uint32_t>(cvt.len_cvt);
    }
    if (!openDevice()) return;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, samples, bytes) != 0) return;
    SDL_PauseAudioDevice(device_, 0);
    sounding_ = true;
}

bool SdlSoundPlayer::openDevice() {
    if (device_ != 0) return true;
    if (!sdlReady_) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quintavo");
        silenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;  // no sound at all: silence
        sdlReady_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = Format;
    want.channels = Channels;
    want.samples = 256;  // under 6 ms: a key sounds soon after the click
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    return device_ != 0;
}

void SdlSoundPlayer::closeDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    sounding_ = false;
}
