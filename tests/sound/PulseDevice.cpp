// The cases of PlayerOnADevice.h on the PulseAudio protocol, to the null
// sink of the tests' own PulseAudio server.
#include "SinkDevice.h"
#include "sound/PulseSoundOutput.h"

std::unique_ptr<PlayerDevice> makePlayerDevice() { return std::make_unique<SinkDevice<sound::PulseSoundOutput>>(); }
