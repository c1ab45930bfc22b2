#pragma once
// The sound system of a Linux desktop, chosen anew at each ask of the
// player: a PulseAudio server (PulseAudio's own or PipeWire's) when one
// answers, else ALSA itself. Each is a module of its own (SoundModule.h),
// loaded only when it is first tried: a desktop with a sound server never
// loads ALSA. Each choice asks the server again, so one that went away and
// came back is found at the next restart. Every output made is kept, with
// its module, so a device opened on one system is closed on it even after
// the player has moved on to the other.
//
// SDL is not one of them: Debian's desktops have PulseAudio or PipeWire
// (which serves the PulseAudio protocol), and a desktop without a server
// has ALSA, which the game drives itself; SDL would only put its own
// thread between the game and one of these.
#include <memory>
#include <string>
#include <vector>

#include "sound/OutputChooser.h"
#include "sound/SoundModule.h"

namespace sound {

class ModuleOutputs : public OutputChooser {
public:
    // The modules, each a file in modules/ beside the program or a path,
    // tried in this order.
    explicit ModuleOutputs(const std::vector<std::string>& modules = {"quintavo_pulse_sound.so",
                                                                      "quintavo_alsa_sound.so"});

    SoundOutput* choose() override;

private:
    struct System {
        SoundModule module;
        std::unique_ptr<SoundOutput> output;  // made when the system is first tried
    };
    std::vector<System> systems_;
};

}  // namespace sound
