#include "sound/SoundModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace sound {
namespace {

// The program's private modules live in modules/ beside the program, in
// the build tree and once installed alike.
std::string besideProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / "modules" / name).string();
}

}  // namespace

SoundModule::SoundModule(const std::string& name) : path_(besideProgram(name)) {}

void* SoundModule::find(const char* factory) {
    if (!library_) library_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library_ ? dlsym(library_, factory) : nullptr;
}

}  // namespace sound
