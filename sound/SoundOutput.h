#pragma once
// What the sound player drives: a sound system that opens playback
// devices, each a stream that plays the samples queued on it. The real ones
// are the desktop's sound systems, handed to the player by a chooser
// (OutputChooser.h); the tests drive a fake with time in their hands.
// Every call but close() is made from the player's own thread; close() may
// block for as long as the device drains, so the player makes it from a
// thread of its own, never from the one that must start the next sound.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sound {

// The devices' format, which every file is converted to: the sounds' own.
constexpr int Rate = 44100;
constexpr int BytesPerSecond = Rate * 2;  // 16-bit mono

class SoundOutput {
public:
    using Device = std::uint64_t;  // 0 is no device

    virtual ~SoundOutput() = default;

    // Starts the sound system anew, dropping what it held: when the chooser
    // hands the output out, at the start and after the sound server went
    // away. False when there is no sound at all.
    virtual bool restart() = 0;
    // A new device, paused and silent; 0 when none can be had.
    virtual Device open() = 0;
    // Queues 16-bit mono samples at Rate and lets the device play them.
    virtual bool play(Device device, std::span<const std::uint8_t> samples) = 0;
    // Drops what is queued: silence at once.
    virtual void silence(Device device) = 0;
    // Bytes still queued, not yet handed to the sound server.
    virtual std::size_t queued(Device device) = 0;
    // The device died under us (the sound server went away).
    virtual bool lost(Device device) = 0;
    // Closes the device; may block while it drains. A device of a sound
    // system restarted since it was opened is already gone: nothing to do.
    virtual void close(Device device) = 0;
};

}  // namespace sound
