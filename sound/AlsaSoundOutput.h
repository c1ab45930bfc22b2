#pragma once
// The sound system through ALSA itself, for a Linux desktop without a sound
// server: each device is the "default" PCM, opened for one run of sounds and
// closed after it. It has no thread of its own, and a closed or stopped PCM
// wakes nobody, so an idle game costs nothing.
//
// The device is kept only a short lead ahead of what has played, and fed
// whenever the player looks at it: queued() tops it up, and while more of the
// sound is held back it gives only what plays before the device wants more,
// so that the player, which looks again once that has played, comes back in
// time. A short lead keeps a cut-off quick even where dropping the device's
// buffer cannot unmix what is already mixed (dmix); a sound still starts at
// once, on a device that holds nothing.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sound/OpenDevices.h"
#include "sound/SoundOutput.h"

typedef struct _snd_pcm snd_pcm_t;

namespace sound {

class AlsaSoundOutput : public SoundOutput {
public:
    // The PCM by its name in ALSA's configuration.
    explicit AlsaSoundOutput(std::string pcmName = "default");
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

private:
    struct Stream;
    snd_pcm_t* openPcm();

    const std::string pcmName_;
    OpenDevices<Stream> devices_;
    // The count of closes under way, which a new device may wait for.
    std::mutex mutex_;
    std::condition_variable closed_;
    int closing_ = 0;
};

}  // namespace sound
