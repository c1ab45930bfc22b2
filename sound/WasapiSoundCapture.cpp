/*
 * Listens to the default Windows microphone through WASAPI in shared mode, by polling. Opening
 * builds a Stream, starts it and waits until samples arrive; read() then calls take(), which
 * empties the packets ready so far, and sleeps a Poll between empty tries. An interruption is a
 * flag those loops look at, and it ends them with an empty reason, where a failure gives one in
 * Italian. open() must come before read(), which otherwise reports the microphone as stopped.
 */
#include "sound/WasapiSoundCapture.h"

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <string_view>

#include "sound/DeviceFormat.h"

namespace sound {
namespace {

using Microsoft::WRL::ComPtr;
using Clock = std::chrono::steady_clock;

constexpr std::string_view NoSoundSystem = "il sistema audio di Windows non risponde";
constexpr std::string_view NoMicrophone = "nessun microfono collegato";
constexpr std::string_view Refused =
    "Windows non lascia usare il microfono a questo programma (Impostazioni, Privacy, Microfono)";
constexpr std::string_view Taken = "il microfono è usato da un altro programma";
constexpr std::string_view UnknownFormat = "il microfono dà un suono che il gioco non sa ascoltare";
constexpr std::string_view Stopped = "il microfono si è fermato o è stato scollegato";
// The stream's buffer, in 100 ns: several periods, so that a reader late by
// a few of them loses nothing.
constexpr REFERENCE_TIME Buffer = 100 * 10'000;

// Waits a Poll. Sleep, not std::this_thread::sleep_for: mingw's threads
// wait for that on an event of the thread's own, which under Wine is a call
// of the wineserver each time, a quarter of the capture thread's CPU.
void pause() { Sleep(static_cast<DWORD>(WasapiSoundCapture::Poll.count())); }

// Owns the format block that GetMixFormat allocates, so that each early return frees it;
// CoTaskMemFree accepts null.
struct TaskMemory {
    void* p = nullptr;
    ~TaskMemory() { CoTaskMemFree(p); }
};

// Any failure not named here counts as a missing microphone, a device that vanishes halfway
// through opening included.
std::string_view whyNotOpened(HRESULT result) {
    switch (result) {
        case E_ACCESSDENIED: return Refused;
        case AUDCLNT_E_DEVICE_IN_USE:
        case AUDCLNT_E_EXCLUSIVE_MODE_ONLY: return Taken;
        case AUDCLNT_E_UNSUPPORTED_FORMAT: return UnknownFormat;
        default: return NoMicrophone;
    }
}

}  // namespace

// What one opening holds. The destructor's order matters: the stream stops first, then the
// interfaces go, and only then the hold on COM's multithreaded apartment they live in.
struct WasapiSoundCapture::Stream {
    CO_MTA_USAGE_COOKIE mta = nullptr;
    ComPtr<IAudioClient> client;
    ComPtr<IAudioCaptureClient> capture;
    bool started = false;
    Clock::time_point lastSamples;

    ~Stream() {
        if (started) client->Stop();
        capture.Reset();
        client.Reset();
        if (mta) CoDecrementMTAUsage(mta);
    }
};

WasapiSoundCapture::WasapiSoundCapture() = default;

WasapiSoundCapture::~WasapiSoundCapture() = default;

std::string WasapiSoundCapture::open() {
    // Empty although nothing was opened: the next read() finds no stream and returns false,
    // without a reason too.
    if (interrupted_) return {};
    std::string why = openStream();
    // Done here rather than in openStream(), whose local COM pointers must be released before the
    // Stream gives up the apartment.
    if (!why.empty()) stream_.reset();  // the device let go at once
    return why;
}

std::string WasapiSoundCapture::openStream() {
    stream_ = std::make_unique<Stream>();
    Stream& s = *stream_;
    if (FAILED(CoIncrementMTAUsage(&s.mta))) {
        // Keeps the destructor from giving back a hold that was never obtained.
        s.mta = nullptr;
        return std::string(NoSoundSystem);
    }
    ComPtr<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator), &devices)))
        return std::string(NoSoundSystem);
    ComPtr<IMMDevice> device;
    if (FAILED(devices->GetDefaultAudioEndpoint(eCapture, eConsole, &device))) return std::string(NoMicrophone);
    if (const HRESULT activated = device->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr, &s.client);
        FAILED(activated))
        return std::string(whyNotOpened(activated));
    TaskMemory mix;
    if (FAILED(s.client->GetMixFormat(reinterpret_cast<WAVEFORMATEX**>(&mix.p))) || !mix.p)
        return std::string(NoMicrophone);
    const auto format = mixFormatOf(*static_cast<const WAVEFORMATEX*>(mix.p));
    if (!format) return std::string(UnknownFormat);
    // With no event flag set the stream must be polled. Buffer is 1,000,000 units of 100 ns, thus
    // 100 ms.
    if (const HRESULT initialized = s.client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, Buffer, 0,
                                                         static_cast<const WAVEFORMATEX*>(mix.p), nullptr);
        FAILED(initialized))
        return std::string(whyNotOpened(initialized));
    if (FAILED(s.client->GetService(__uuidof(IAudioCaptureClient), &s.capture))) return std::string(NoMicrophone);
    if (const HRESULT started = s.client->Start(); FAILED(started)) return std::string(whyNotOpened(started));
    s.started = true;
    // Set before the first take(), which needs it to measure and convert frames.
    format_ = *format;

    // The first samples, which a new stream under Wine may take a while to give.
    const auto deadline = Clock::now() + FirstSamplesWithin;
    // These samples are dropped: they only prove that the microphone delivers, and set lastSamples
    // for read()'s time limit.
    std::vector<float> first;
    while (!interrupted_) {
        if (!take(first)) return std::string(Stopped);
        if (!first.empty()) break;
        if (Clock::now() >= deadline) return std::string(NoMicrophone);
        pause();
    }
    return {};
}

// Appends every waiting packet to the block, one mono sample a frame. True with an empty block
// means nothing has come yet; false means the device failed.
bool WasapiSoundCapture::take(std::vector<float>& block) {
    Stream& s = *stream_;
    UINT32 packet = 0;
    while (SUCCEEDED(s.capture->GetNextPacketSize(&packet))) {
        if (packet == 0) return true;
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        if (FAILED(s.capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) return false;
        // The data of a packet flagged silent is not to be read, so 480 such frames become 480
        // zeros and time still advances.
        if (flags & AUDCLNT_BUFFERFLAGS_SILENT)
            block.resize(block.size() + frames, 0.0f);
        else
            appendMono({data, frames * format_.frameBytes()}, format_, block);
        // Each packet must be given back before the next one is asked for.
        if (FAILED(s.capture->ReleaseBuffer(frames))) return false;
        if (frames > 0) s.lastSamples = Clock::now();
    }
    return false;
}

bool WasapiSoundCapture::read(std::vector<float>& block, std::string& why) {
    block.clear();
    why.clear();
    if (!stream_ || !stream_->started) {
        if (!interrupted_) why = Stopped;
        return false;
    }
    while (!interrupted_) {
        if (!take(block)) {
            why = Stopped;
            return false;
        }
        if (!block.empty()) return true;
        // Silence still arrives as frames and renews lastSamples, so only a stream that delivers
        // nothing at all runs into this limit.
        if (Clock::now() >= stream_->lastSamples + StillWithin) {
            why = Stopped;
            return false;
        }
        pause();
    }
    return false;
}

// Wakes nobody: a waiting read() sees the flag after its current pause, at most about one Poll
// later.
void WasapiSoundCapture::interrupt() { interrupted_ = true; }

}  // namespace sound
