/*
 * Walks the systems in order and hands out the first whose output restarts.
 */
#include "sound/ModuleOutputs.h"

#include "sound/ModuleExports.h"

namespace sound {

ModuleOutputs::ModuleOutputs(const std::vector<std::string>& modules) {
    for (const std::string& module : modules) systems_.push_back({SoundModule(module), nullptr});
}

SoundOutput* ModuleOutputs::choose() {
    for (System& system : systems_) {
        // Kept once made; a module that gave none is asked again at the next choice.
        if (!system.output) system.output = system.module.make<SoundOutput>(factory::Output);
        if (system.output && system.output->restart()) return system.output.get();
    }
    return nullptr;
}

}  // namespace sound
