#pragma once
// SDL2's sound output, from modules/quintavo_sdl_sound.so, which is loaded
// at the first restart(): a desktop whose PulseAudio server answers never
// loads SDL. No module is no sound, as no device is.
#include <string>

#include "SdlSoundModule.h"
#include "SoundOutput.h"

namespace sound {

class SdlModuleOutput : public SoundOutput {
public:
    // The module beside the running program.
    SdlModuleOutput();
    explicit SdlModuleOutput(std::string modulePath);
    ~SdlModuleOutput() override;
    SdlModuleOutput(const SdlModuleOutput&) = delete;
    SdlModuleOutput& operator=(const SdlModuleOutput&) = delete;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

private:
    std::string modulePath_;
    // Set by the first restart(), before any device is opened; kept loaded.
    const QuintavoSdlSound* module_ = nullptr;
    void* output_ = nullptr;
};

}  // namespace sound
