#pragma once
// The sound system of Windows: a WASAPI shared-mode stream on the default
// playback device. restart() finds the device and sets a stream up on it
// once, which loads the driver and reaches the sound server before the first
// click; each device is then a stream of its own, set up by open() at the
// first sound of a run of sounds (about a millisecond once warm) and released
// by close() after it. Nothing is kept while the game is idle: under Wine a
// stream that merely stands stopped keeps the driver's thread and the sound
// server waking a hundred times a second, and even one never started costs
// the server a little.
//
// play() fills the stream's buffer and starts it; from then on the output's
// own writer thread writes the rest every 2 ms, on a timer of the system's
// (a waitable timer: under Wine on a busy machine the player's waits come
// 10 to 25 ms late, a timer's in time), while queued() tells the player how
// much of the sound is still to play. Between sounds the writer sleeps. A
// cut-off is Stop and Reset, which drop at once what the stream holds, so a
// long buffer delays neither a sound's start (it starts on an empty stream)
// nor its end.
//
// Why the buffer is long: Wine's PulseAudio driver (winepulse, Wine 8) keeps
// on the server three of its 10 ms periods whatever the buffer asked for, and
// passes the rest on from its own copy of the buffer once a period, as far
// as its clock has moved on. With the 20 ms once asked for (30 ms given),
// a player or a driver thread late by 15 ms on a busy machine left the server
// nothing to play: the sink heard 10 to 40 ms of silence in most sounds, most
// often just after a new stream began, and Wine then added up to 15 ms more
// before the rest. Half a second ahead, the driver always has the next
// periods in hand.
//
// Why it writes every 2 ms: the driver passes its copy on to the server only
// at its periods and whenever the program writes. PipeWire's PulseAudio
// service takes 5 ms of the 30 for itself, plays 5.3 ms a cycle and asks
// for more once 10.7 ms are gone, so the driver has 10.7 ms from a request
// to the server running dry: a request that just missed a period waited the
// whole next one, and on a busy machine a sound in thirty lost a cycle to
// silence. So each write puts in what the buffer has room for but a
// period's reserve, or else a frame of the sound, and once the whole sound
// is in, a silent frame after it, until the stream has played it out: each
// passes on at once whatever the server has asked for.
//
// COM: the objects live in the multithreaded apartment, which the output
// keeps open for its whole life, so that the player's thread, the writer's,
// the closer's and the one that destroys the output all call them without
// having to join or leave an apartment themselves.
//
// The Win32 shell, once its window is up:
//     sound::SoundPlayer player(std::make_unique<sound::WasapiSoundOutput>());
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "sound/MixFormat.h"
#include "sound/OpenDevices.h"
#include "sound/SoundOutput.h"

namespace sound {

struct WasapiOptions {
    // The buffer asked for: how far the stream is fed ahead, so how late the
    // writer may be without a gap. A sound starts on an empty stream, so
    // its length delays nothing. The system may give more (Wine: at least
    // 30 ms).
    std::chrono::milliseconds buffer{500};
    // The player's own format, converted by the system (AUTOCONVERTPCM).
    // Off, or where the system refuses it, the device's mix format,
    // converted here.
    bool systemConverts = true;
};

class WasapiSoundOutput : public SoundOutput {
public:
    explicit WasapiSoundOutput(WasapiOptions options = {});
    ~WasapiSoundOutput() override;
    WasapiSoundOutput(const WasapiSoundOutput&) = delete;
    WasapiSoundOutput& operator=(const WasapiSoundOutput&) = delete;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

    // The format a device's samples are written in, and its buffer in
    // frames; nothing for no device. For the tests and the benchmark.
    struct Shape {
        MixFormat format;
        std::uint32_t bufferFrames = 0;
    };
    Shape shapeOf(Device device);

private:
    struct System;
    struct Stream;
    struct Writer;
    std::unique_ptr<Stream> makeStream();
    void writeWhilePlaying();  // the writer's thread

    const WasapiOptions options_;
    // The apartment, the device enumerator and the format chosen: the
    // player's thread alone uses them, in restart() and open().
    std::unique_ptr<System> system_;
    OpenDevices<Stream> devices_;
    // The streams are used by the player's thread, the writer's and the
    // closer's; this guards them and the one whose sound is being written.
    std::mutex mutex_;
    Stream* writing_ = nullptr;
    std::unique_ptr<Writer> writer_;
};

}  // namespace sound
