#pragma once
// The default microphone of Windows: a WASAPI shared-mode stream on the
// default capture device, in the device's own mix format (shared mode
// converts nothing), read as mono floating-point samples at its rate. The
// reader looks at the stream every Poll, two of the stream's periods (10 ms
// on Windows and Wine), and takes what it holds; interrupt() from any thread
// ends a read within that time. Every period would cost under Wine twice the
// wake-ups and calls into its driver for 5 ms less to wait on average. It is
// not woken by the stream's event: under Wine each period's event is two
// calls of the wineserver more, which cost a third of the capture's CPU there.
//
// Under Wine the device is the PulseAudio server's default source, and a new
// stream may deliver nothing at all for its first second or two while the
// server sets the source up: open() waits for the first samples (at most
// FirstSamplesWithin), so that listening has begun once it returns. A device
// gone says so in the stream's calls on Windows; under Wine a server gone may
// only stop the samples, so a stream that delivers nothing for
// StillWithin is taken as stopped too.
//
// COM: the objects live in the multithreaded apartment, which the capture
// keeps open for its whole life, so the listener's thread needs no
// apartment of its own.
#include <atomic>
#include <chrono>
#include <memory>

#include "sound/MixFormat.h"
#include "sound/SoundCapture.h"

namespace sound {

class WasapiSoundCapture : public SoundCapture {
public:
    static constexpr std::chrono::milliseconds Poll{20}, FirstSamplesWithin{5000}, StillWithin{2000};

    WasapiSoundCapture();
    ~WasapiSoundCapture() override;
    WasapiSoundCapture(const WasapiSoundCapture&) = delete;
    WasapiSoundCapture& operator=(const WasapiSoundCapture&) = delete;

    std::string open() override;
    double sampleRate() const override { return format_.rate; }
    bool read(std::vector<float>& block, std::string& why) override;
    void interrupt() override;

    // The device's format that the samples are converted from, once open;
    // for the tests.
    const MixFormat& deviceFormat() const { return format_; }

private:
    struct Stream;
    std::string openStream();
    // Takes what the stream holds into `block`; false when the stream failed.
    bool take(std::vector<float>& block);

    std::unique_ptr<Stream> stream_;
    MixFormat format_{0, 0, MixFormat::Sample::Float32};
    std::atomic<bool> interrupted_{false};
};

}  // namespace sound
