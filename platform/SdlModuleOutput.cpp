/*
 * Forwards sound calls through a table of plain C functions that restart() looks up in a shared
 * library. One opaque output, made by that library, goes back to it with every call. While there
 * is no output, open() returns 0, the value for no device.
 */
#include "SdlModuleOutput.h"

#include <dlfcn.h>

#include "ModulesFolder.h"

namespace sound {

SdlModuleOutput::SdlModuleOutput() : SdlModuleOutput(moduleBesideProgram("quintavo_sdl_sound.so")) {}

SdlModuleOutput::SdlModuleOutput(std::string modulePath) : modulePath_(std::move(modulePath)) {}

SdlModuleOutput::~SdlModuleOutput() {
    // What the module created, the module must free. With no output, module_ may still be null.
    if (output_) module_->destroy(output_);
}

bool SdlModuleOutput::restart() {
    // A failed load leaves output_ null, so the next restart() tries again.
    if (!output_) {
        void* library = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry = library ? reinterpret_cast<QuintavoSdlSoundEntry>(dlsym(library, QuintavoSdlSoundEntryName))
                             : nullptr;
        if (!entry) return false;
        module_ = entry();
        output_ = module_->create();
    }
    return module_->restart(output_);
}

// Devices come only from a restarted output, so the module is there for all of these.
SoundOutput::Device SdlModuleOutput::open() { return output_ ? module_->open(output_) : 0; }
bool SdlModuleOutput::play(Device d, std::span<const std::uint8_t> samples) {
    return module_->play(output_, d, samples.data(), samples.size());
}
void SdlModuleOutput::silence(Device d) { module_->silence(output_, d); }
std::size_t SdlModuleOutput::queued(Device d) { return module_->queued(output_, d); }
bool SdlModuleOutput::lost(Device d) { return module_->lost(output_, d); }
void SdlModuleOutput::close(Device d) { module_->close(output_, d); }

}  // namespace sound
