#include "sound/WasapiSoundOutput.h"

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "sound/DeviceFormat.h"

namespace sound {

namespace {

using Microsoft::WRL::ComPtr;

// How often the writer writes while a sound is in a stream, in 100 ns.
constexpr LONGLONG WriteEvery = 20'000;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803), which mingw-w64's
// headers lack: a timer as exact as the system's clock.
constexpr DWORD HighResolution = 0x00000002;

struct TaskMemory {
    void* p = nullptr;
    ~TaskMemory() { CoTaskMemFree(p); }
};

}  // namespace

struct WasapiSoundOutput::System {
    CO_MTA_USAGE_COOKIE mta = nullptr;
    ComPtr<IMMDeviceEnumerator> enumerator;
    bool systemConverts = true;  // as found to work at the last restart

    ~System() {
        enumerator.Reset();
        if (mta) CoDecrementMTAUsage(mta);
    }
};

struct WasapiSoundOutput::Stream {
    ComPtr<IAudioClient> client;
    ComPtr<IAudioRenderClient> render;
    MixFormat format;
    UINT32 bufferFrames = 0;
    std::vector<std::uint8_t> held;  // the sound playing, in the stream's format
    std::size_t sent = 0;            // bytes of it written to the stream
    bool started = false;
    bool failed = false;  // the device went (AUDCLNT_E_DEVICE_INVALIDATED) or the stream broke

    ~Stream() {
        if (started) client->Stop();
    }
    bool ok(HRESULT result) {
        if (FAILED(result)) failed = true;
        return !failed;
    }
    UINT32 padding() {
        UINT32 frames = 0;
        return ok(client->GetCurrentPadding(&frames)) ? frames : 0;
    }
    std::size_t unsentFrames() const { return (held.size() - sent) / format.frameBytes(); }
    std::size_t playerBytes(std::size_t frames) const {
        return static_cast<std::size_t>(static_cast<unsigned long long>(frames) * Rate / static_cast<unsigned>(format.rate)) * 2;
    }
    // Room left free in the buffer, a period of Wine's driver: it lets each
    // write between two of the driver's periods find room for a frame.
    UINT32 reserve() const { return static_cast<UINT32>(format.rate / 100); }
    // Writes what the buffer has room for but the reserve, or a frame when
    // that is all, and once the whole sound is in, a silent frame after it
    // while the stream still holds some of it. Gives the frames it then
    // holds: none once the sound has played out.
    UINT32 feed() {
        const UINT32 queued = padding();
        if (failed) return 0;
        const UINT32 room = bufferFrames - std::min(queued, bufferFrames);
        const std::size_t unsent = unsentFrames();
        if (room == 0 || (unsent == 0 && queued == 0)) return queued;
        UINT32 frames = 1;
        if (unsent > 0) frames = static_cast<UINT32>(std::min<std::size_t>(std::max(room - std::min(room, reserve()), frames), unsent));
        BYTE* data = nullptr;
        if (!ok(render->GetBuffer(frames, &data))) return 0;
        const std::size_t bytes = unsent > 0 ? frames * format.frameBytes() : 0;
        if (bytes > 0) std::memcpy(data, held.data() + sent, bytes);
        if (!ok(render->ReleaseBuffer(frames, bytes > 0 ? 0 : AUDCLNT_BUFFERFLAGS_SILENT))) return 0;
        sent += bytes;
        return queued + frames;
    }
    void stop() {
        if (!started) return;
        started = false;
        ok(client->Stop());
        ok(client->Reset());
    }
};

// The writer's thread, its clock and what wakes it from its sleep.
struct WasapiSoundOutput::Writer {
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a sound began, or the writer is to end
    HANDLE tick = nullptr;                                       // every 2 ms while a sound is in a stream
    bool ticking = false;                                        // the writer's own
    bool ending = false;                                         // under the output's mutex
    std::thread thread;

    Writer() {
        tick = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
        if (!tick) tick = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    ~Writer() {
        if (tick) CloseHandle(tick);
        if (wake) CloseHandle(wake);
    }
    void tickEvery2ms(bool on) {
        if (on == ticking) return;
        ticking = on;
        if (!tick) return;
        if (!on) {
            CancelWaitableTimer(tick);
            return;
        }
        LARGE_INTEGER due;
        due.QuadPart = -WriteEvery;
        SetWaitableTimer(tick, &due, static_cast<LONG>(WriteEvery / 10'000), nullptr, nullptr, FALSE);
    }
};

WasapiSoundOutput::WasapiSoundOutput(WasapiOptions options)
    : options_(options), system_(std::make_unique<System>()), writer_(std::make_unique<Writer>()) {
    if (writer_->wake) writer_->thread = std::thread([this] { writeWhilePlaying(); });
}

WasapiSoundOutput::~WasapiSoundOutput() {
    {
        std::lock_guard lock(mutex_);
        writer_->ending = true;
    }
    if (writer_->thread.joinable()) {
        SetEvent(writer_->wake);
        writer_->thread.join();
    }
    devices_.clear();
    system_.reset();
}

void WasapiSoundOutput::writeWhilePlaying() {
    for (;;) {
        const HANDLE waits[] = {writer_->wake, writer_->tick};
        if (!writer_->ticking)
            WaitForSingleObject(writer_->wake, INFINITE);
        else if (writer_->tick)
            WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        else
            WaitForSingleObject(writer_->wake, static_cast<DWORD>(WriteEvery / 10'000));  // no timer: a coarser clock
        std::lock_guard lock(mutex_);
        if (writer_->ending) return;
        if (writing_ && writing_->feed() == 0) writing_ = nullptr;  // played out, or the stream broke
        writer_->tickEvery2ms(writing_ != nullptr);
    }
}

bool WasapiSoundOutput::restart() {
    if (!system_->mta && FAILED(CoIncrementMTAUsage(&system_->mta))) {
        system_->mta = nullptr;
        return false;
    }
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator), &system_->enumerator)))
        return false;
    // A first stream, let go at once: it loads the driver and reaches the
    // server now rather than at the first click, and tells whether the
    // system converts the player's format.
    system_->systemConverts = options_.systemConverts;
    if (makeStream()) return true;
    if (!system_->systemConverts) return false;
    system_->systemConverts = false;
    return makeStream() != nullptr;
}

std::unique_ptr<WasapiSoundOutput::Stream> WasapiSoundOutput::makeStream() {
    if (!system_->enumerator) return nullptr;
    // The default device of the moment, so that a new one is followed.
    ComPtr<IMMDevice> device;
    if (FAILED(system_->enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) return nullptr;
    auto s = std::make_unique<Stream>();
    if (FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr, &s->client)))
        return nullptr;
    const REFERENCE_TIME buffer = options_.buffer.count() * 10'000;  // in 100 ns
    HRESULT result;
    if (system_->systemConverts) {
        WAVEFORMATEX player{};
        player.wFormatTag = WAVE_FORMAT_PCM;
        player.nChannels = 1;
        player.nSamplesPerSec = Rate;
        player.nAvgBytesPerSec = BytesPerSecond;
        player.nBlockAlign = 2;
        player.wBitsPerSample = 16;
        result = s->client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                       AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
                                       buffer, 0, &player, nullptr);
        s->format = MixFormat{};
    } else {
        TaskMemory mix;
        if (FAILED(s->client->GetMixFormat(reinterpret_cast<WAVEFORMATEX**>(&mix.p))) || !mix.p) return nullptr;
        const auto format = mixFormatOf(*static_cast<const WAVEFORMATEX*>(mix.p));
        if (!format) return nullptr;
        s->format = *format;
        result = s->client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, buffer, 0, static_cast<const WAVEFORMATEX*>(mix.p),
                                       nullptr);
    }
    if (FAILED(result) || FAILED(s->client->GetBufferSize(&s->bufferFrames)) || s->bufferFrames == 0 ||
        FAILED(s->client->GetService(__uuidof(IAudioRenderClient), &s->render)))
        return nullptr;
    return s;
}

SoundOutput::Device WasapiSoundOutput::open() {
    auto stream = makeStream();
    if (!stream) return 0;
    return devices_.add(std::move(stream));
}

bool WasapiSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    Stream* s = devices_.find(device);
    std::lock_guard lock(mutex_);
    if (!s || s->failed) return false;
    s->stop();  // a stream that ran out is started afresh, on an empty buffer
    s->held = toMixFormat(samples, s->format);
    s->sent = 0;
    s->feed();
    if (!s->ok(s->client->Start())) return false;
    s->started = true;
    writing_ = s;
    SetEvent(writer_->wake);
    return true;
}

void WasapiSoundOutput::silence(Device device) {
    Stream* s = devices_.find(device);
    std::lock_guard lock(mutex_);
    if (!s || s->failed) return;
    if (writing_ == s) writing_ = nullptr;
    s->stop();
    s->held.clear();
    s->sent = 0;
}

std::size_t WasapiSoundOutput::queued(Device device) {
    Stream* s = devices_.find(device);
    std::lock_guard lock(mutex_);
    if (!s || s->failed || !s->started) return 0;
    const UINT32 frames = s->padding();
    if (s->failed) return 0;
    return s->playerBytes(frames + s->unsentFrames());
}

bool WasapiSoundOutput::lost(Device device) {
    Stream* s = devices_.find(device);
    std::lock_guard lock(mutex_);
    if (!s || s->failed) return true;
    s->padding();  // fails once the device has gone
    return s->failed;
}

void WasapiSoundOutput::close(Device device) {
    const std::unique_ptr<Stream> s = devices_.take(device);
    std::lock_guard lock(mutex_);
    if (writing_ == s.get()) writing_ = nullptr;
    // The player closes a device once its sound has played out: nothing to
    // wait for. Releasing the stream ends Wine's thread for it.
}

WasapiSoundOutput::Shape WasapiSoundOutput::shapeOf(Device device) {
    Stream* s = devices_.find(device);
    std::lock_guard lock(mutex_);
    if (!s) return {};
    return {s->format, s->bufferFrames};
}

}  // namespace sound
