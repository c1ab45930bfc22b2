#pragma once
// A sound output from a module (OutputModule.h) in modules/ beside the
// program, loaded at the first restart(): a desktop that never asks for
// the output never loads its sound system. No module is no sound, as no
// device is.
#include <string>

#include "sound/OutputModule.h"
#include "sound/SoundOutput.h"

namespace sound {

class LoadedOutput : public SoundOutput {
public:
    // The module file `module` in modules/ beside the running program, or a path of its own.
    explicit LoadedOutput(const std::string& module);
    ~LoadedOutput() override;
    LoadedOutput(const LoadedOutput&) = delete;
    LoadedOutput& operator=(const LoadedOutput&) = delete;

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
