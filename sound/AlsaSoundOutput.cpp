#include "sound/AlsaSoundOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace sound {

namespace {

// How far the device is fed ahead of what it plays: the most a cut-off can
// lag where the device mixes as it is written, and the pace at which the
// player looks while a sound plays (every half lead, 40 times a second).
constexpr snd_pcm_sframes_t LeadFrames = Rate / 20;  // 50 ms
// The buffer asked for, with periods of a quarter of it: room for the lead
// and for a player that comes late. A sound starts on an empty buffer, so its
// length delays nothing.
constexpr unsigned BufferMicroseconds = 100'000;
// How long a new device waits for the last one to close, where the PCM takes
// one stream at a time (a card without dmix): closing comes after the sound
// has played out, so it is quick.
constexpr auto CloseWait = std::chrono::seconds(1);

// Without a sound card ALSA prints a dozen lines on every attempt. Its
// messages are for developers; the game is just silent.
void quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct AlsaSoundOutput::Stream {
    snd_pcm_t* pcm = nullptr;
    snd_pcm_sframes_t buffer = 0;  // the device's ring, in frames
    snd_pcm_sframes_t lead = 0;
    std::vector<std::uint8_t> held;  // the sound playing
    std::size_t sent = 0;            // bytes of it written to the device
    bool failed = false;             // the device errored out for good

    ~Stream() {
        if (pcm) snd_pcm_close(pcm);
    }
    snd_pcm_sframes_t unsentFrames() const { return static_cast<snd_pcm_sframes_t>((held.size() - sent) / 2); }

    // Writes what the lead has room for, in one go, and sets the device
    // going; false when the device cannot go on.
    bool feed() {
        bool wrote = false;
        for (int attempt = 0; unsentFrames() > 0; ++attempt) {
            snd_pcm_sframes_t result = snd_pcm_avail(pcm);
            if (result >= 0) {
                const snd_pcm_sframes_t room = std::min(result, lead - (buffer - result));
                if (room <= 0) break;
                result = snd_pcm_writei(pcm, held.data() + sent,
                                        static_cast<snd_pcm_uframes_t>(std::min(room, unsentFrames())));
                if (result >= 0 || result == -EAGAIN) {
                    sent += static_cast<std::size_t>(std::max<snd_pcm_sframes_t>(result, 0)) * 2;
                    wrote = result > 0;
                    break;
                }
            }
            // An underrun (the player came late) or a suspend: set it going again.
            if (attempt == 2 || snd_pcm_recover(pcm, static_cast<int>(result), 1) < 0) return false;
        }
        return !wrote || snd_pcm_state(pcm) != SND_PCM_STATE_PREPARED || snd_pcm_start(pcm) == 0;
    }
};

AlsaSoundOutput::AlsaSoundOutput(std::string pcmName) : pcmName_(std::move(pcmName)) {
    snd_lib_error_set_handler(quiet);
}

AlsaSoundOutput::~AlsaSoundOutput() = default;

bool AlsaSoundOutput::restart() {
    // ALSA's configuration, read now so that the first click finds it read.
    return snd_config_update() >= 0;
}

snd_pcm_t* AlsaSoundOutput::openPcm() {
    // Never blocking: a busy device is an answer, not a wait.
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, pcmName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err == -EBUSY) {
        std::unique_lock lock(mutex_);
        if (closing_ > 0 && closed_.wait_for(lock, CloseWait, [this] { return closing_ == 0; })) {
            lock.unlock();
            err = snd_pcm_open(&pcm, pcmName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        }
    }
    return err < 0 ? nullptr : pcm;
}

SoundOutput::Device AlsaSoundOutput::open() {
    auto stream = std::make_unique<Stream>();
    stream->pcm = openPcm();
    if (!stream->pcm) return 0;
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (snd_pcm_set_params(stream->pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, Rate, 1,
                           BufferMicroseconds) < 0 ||
        snd_pcm_get_params(stream->pcm, &buffer, &period) < 0 || buffer == 0)
        return 0;
    stream->buffer = static_cast<snd_pcm_sframes_t>(buffer);
    stream->lead = std::min(LeadFrames, stream->buffer);
    return devices_.add(std::move(stream));
}

bool AlsaSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    Stream* s = devices_.find(device);
    if (!s || s->failed) return false;
    s->held.assign(samples.begin(), samples.end());
    s->sent = 0;
    s->failed = !s->feed();
    return !s->failed;
}

void AlsaSoundOutput::silence(Device device) {
    Stream* s = devices_.find(device);
    if (!s || s->failed) return;
    s->held.clear();
    s->sent = 0;
    // Where the device mixes what it is given at once (dmix), only a rewind
    // takes back what is mixed; elsewhere it is harmless.
    if (const snd_pcm_sframes_t back = snd_pcm_rewindable(s->pcm); back > 0)
        snd_pcm_rewind(s->pcm, static_cast<snd_pcm_uframes_t>(back));
    snd_pcm_drop(s->pcm);
    s->failed = snd_pcm_prepare(s->pcm) < 0;
}

std::size_t AlsaSoundOutput::queued(Device device) {
    Stream* s = devices_.find(device);
    if (!s || s->failed) return 0;
    if (!s->feed()) {
        s->failed = true;
        return 0;
    }
    // Once it has stopped (an underrun at the end of the sound) all has played.
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(s->pcm, &delay) < 0 || snd_pcm_state(s->pcm) != SND_PCM_STATE_RUNNING || delay < 0) delay = 0;
    if (s->unsentFrames() == 0) return static_cast<std::size_t>(delay) * 2;
    // More is held back: the player is to look again when half the lead is left.
    return static_cast<std::size_t>(std::max<snd_pcm_sframes_t>(delay - s->lead / 2, 1)) * 2;
}

bool AlsaSoundOutput::lost(Device device) {
    Stream* s = devices_.find(device);
    return !s || s->failed || snd_pcm_state(s->pcm) == SND_PCM_STATE_DISCONNECTED;
}

void AlsaSoundOutput::close(Device device) {
    {
        std::lock_guard lock(mutex_);
        ++closing_;
    }
    std::unique_ptr<Stream> s = devices_.take(device);
    if (s && !s->failed && snd_pcm_state(s->pcm) == SND_PCM_STATE_RUNNING) {
        snd_pcm_nonblock(s->pcm, 0);  // a non-blocking PCM would not wait for its end
        snd_pcm_drain(s->pcm);
    }
    s.reset();
    {
        std::lock_guard lock(mutex_);
        --closing_;
    }
    closed_.notify_all();
}

}  // namespace sound
