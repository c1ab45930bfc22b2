/*
 * Forwards sound calls to an output object that lives in a shared library. The first restart()
 * that finds the library creates the object, and later ones reuse it.
 */
#include "ModuleOutput.h"

#include <dlfcn.h>

namespace sound {

ModuleOutput::ModuleOutput(std::string modulePath) : modulePath_(std::move(modulePath)) {}

ModuleOutput::~ModuleOutput() {
    // Created by the module, so the module has to free it.
    if (output_) module_->destroy(output_);
}

bool ModuleOutput::restart() {
    if (!output_) {
        // RTLD_NOW makes a missing dependency fail here, not in a later call. After a failure
        // output_ is still null, so the next restart() tries again.
        void* library = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry = library ? reinterpret_cast<QuintavoSoundOutputEntry>(dlsym(library, QuintavoSoundOutputEntryName))
                             : nullptr;
        if (!entry) return false;
        module_ = entry();
        output_ = module_->create();
    }
    return module_->restart(output_);
}

// Devices come only from a restarted output, so the module is there for all of these.
SoundOutput::Device ModuleOutput::open() { return output_ ? module_->open(output_) : 0; }
bool ModuleOutput::play(Device d, std::span<const std::uint8_t> samples) {
    return module_->play(output_, d, samples.data(), samples.size());
}
void ModuleOutput::silence(Device d) { module_->silence(output_, d); }
std::size_t ModuleOutput::queued(Device d) { return module_->queued(output_, d); }
bool ModuleOutput::lost(Device d) { return module_->lost(output_, d); }
void ModuleOutput::close(Device d) { module_->close(output_, d); }

}  // namespace sound
