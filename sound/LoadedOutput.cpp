#include "sound/LoadedOutput.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace sound {
namespace {

// The program's private modules live in modules/ beside the program, in
// the build tree and once installed alike.
std::string besideProgram(const std::string& module) {
    if (module.find('/') != std::string::npos) return module;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / "modules" / module).string();
}

}  // namespace

LoadedOutput::LoadedOutput(const std::string& module) : modulePath_(besideProgram(module)) {}

LoadedOutput::~LoadedOutput() {
    if (output_) module_->destroy(output_);
}

bool LoadedOutput::restart() {
    if (!output_) {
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
SoundOutput::Device LoadedOutput::open() { return output_ ? module_->open(output_) : 0; }
bool LoadedOutput::play(Device d, std::span<const std::uint8_t> samples) {
    return module_->play(output_, d, samples.data(), samples.size());
}
void LoadedOutput::silence(Device d) { module_->silence(output_, d); }
std::size_t LoadedOutput::queued(Device d) { return module_->queued(output_, d); }
bool LoadedOutput::lost(Device d) { return module_->lost(output_, d); }
void LoadedOutput::close(Device d) { module_->close(output_, d); }

}  // namespace sound
