#include "sound/SdlSoundOutput.h"

#include <SDL.h>
#include <dlfcn.h>

namespace sound {

namespace {

// Under 6 ms a buffer: a key sounds soon after the click.
constexpr Uint16 DeviceSamples = 256;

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

}  // namespace

SdlSoundOutput::~SdlSoundOutput() {
    if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundOutput::restart() {
    std::lock_guard lock(mutex_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ++generation_;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quintavo");
    silenceAlsa();
    ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return ready_;
}

SoundOutput::Device SdlSoundOutput::open() {
    std::uint32_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!ready_) return 0;
        generation = generation_;
    }
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceSamples;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    return id == 0 ? 0 : (Device{generation} << 32 | id);
}

bool SdlSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    if (SDL_QueueAudio(idOf(device), samples.data(), static_cast<Uint32>(samples.size())) != 0) return false;
    SDL_PauseAudioDevice(idOf(device), 0);
    return true;
}

void SdlSoundOutput::silence(Device device) { SDL_ClearQueuedAudio(idOf(device)); }

std::size_t SdlSoundOutput::queued(Device device) { return SDL_GetQueuedAudioSize(idOf(device)); }

bool SdlSoundOutput::lost(Device device) { return SDL_GetAudioDeviceStatus(idOf(device)) == SDL_AUDIO_STOPPED; }

void SdlSoundOutput::close(Device device) {
    std::lock_guard lock(mutex_);
    if (ready_ && generationOf(device) == generation_) SDL_CloseAudioDevice(idOf(device));
}

}  // namespace sound
