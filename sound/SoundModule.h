#pragma once
// One of the program's modules (ModuleExports.h), loaded at the first ask
// for one of its objects and then kept loaded: a desktop never loads a
// sound system it is not asked to use. A module that is missing is looked
// for again at the next ask, so one that comes is found.
#include <memory>
#include <string>

namespace sound {

class SoundModule {
public:
    // The file `name` in modules/ beside the running program, or a path of its own.
    explicit SoundModule(const std::string& name);

    // A new object from the module's factory of that name (ModuleExports.h),
    // or null when the module, or that factory in it, is missing.
    template <class Kind>
    std::unique_ptr<Kind> make(const char* factory) {
        const auto made = reinterpret_cast<Kind* (*)()>(find(factory));
        return std::unique_ptr<Kind>(made ? made() : nullptr);
    }

private:
    void* find(const char* factory);

    std::string path_;
    void* library_ = nullptr;  // never closed: its objects' code lives in it
};

}  // namespace sound
