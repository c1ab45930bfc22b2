// The cases of PlayerOnADevice.h on WASAPI under Wine, through Wine's
// PulseAudio driver to the null sink of the tests' own sound server.
#include "SinkDevice.h"
#include "sound/WasapiSoundOutput.h"

std::unique_ptr<PlayerDevice> makePlayerDevice() { return std::make_unique<SinkDevice<sound::WasapiSoundOutput>>(); }
