#pragma once
// A sound output from a module (OutputModule.h), loaded at the first
// restart(): a desktop whose PulseAudio server answers never loads it. No
// module is no sound, as no device is.
#include <string>

#include "OutputModule.h"
#include "SoundOutput.h"

namespace sound {

class ModuleOutput : public SoundOutput {
public:
    explicit ModuleOutput(std::string modulePath);
    ~ModuleOutput() override;
    ModuleOutput(const ModuleOutput&) = delete;
    ModuleOutput& operator=(const ModuleOutput&) = delete;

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
    const QuintavoSoundOutput* module_ = nullptr;
    void* output_ = nullptr;
};

}  // namespace sound
