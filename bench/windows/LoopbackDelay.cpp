// How late the game's own sounds reach its microphone under Wine: the
// listener takes no answer while one plays and for its length and
// DesktopListening's allowance for the devices' delays after it, so the
// delay from a sound handed to the WASAPI output to its first samples read
// from the WASAPI microphone must stay within that allowance. Run with the
// default source the monitor of the default sink (bench/sound-server.sh's
// server has only those). Plays ROUNDS tones a second apart and prints one
// line a tone: the milliseconds from play() to the moment the capture read
// the tone's first loud sample (the block's arrival, less what of it came
// after that sample), or "never heard".
//
//   listen_loopback_delay ROUNDS
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/SoundOutput.h"
#include "sound/WasapiSoundCapture.h"
#include "sound/WasapiSoundOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> tone() {
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(sound::Rate / 5) * 2);  // 0.2 s
    for (std::size_t i = 0; i < pcm.size() / 2; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 660 * static_cast<double>(i) / sound::Rate));
        pcm[2 * i] = static_cast<std::uint8_t>(v & 0xff);
        pcm[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    }
    return pcm;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: listen_loopback_delay ROUNDS\n", stderr);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    sound::WasapiSoundCapture microphone;
    if (const std::string why = microphone.open(); !why.empty()) {
        std::fprintf(stderr, "the microphone: %s\n", why.c_str());
        return 1;
    }
    sound::WasapiSoundOutput speakers;
    if (!speakers.restart()) {
        std::fputs("no speakers\n", stderr);
        return 1;
    }
    const auto samples = tone();
    const double rate = microphone.sampleRate();
    std::vector<float> block;
    std::string why;
    for (int round = 0; round < rounds; ++round) {
        // A second of quiet, read as it comes, then the tone.
        for (const auto quiet = Clock::now() + std::chrono::seconds(1); Clock::now() < quiet;)
            if (!microphone.read(block, why)) return 1;
        const auto device = speakers.open();
        const auto played = Clock::now();
        speakers.play(device, samples);
        bool heard = false;
        while (!heard && Clock::now() - played < std::chrono::seconds(2)) {
            if (!microphone.read(block, why)) return 1;
            const auto arrived = Clock::now();
            for (std::size_t i = 0; i < block.size(); ++i)
                if (std::abs(block[i]) > 0.05f) {
                    const double after = static_cast<double>(block.size() - i) / rate;
                    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(arrived - played).count() - 1000 * after);
                    heard = true;
                    break;
                }
        }
        if (!heard) std::puts("never heard");
        std::fflush(stdout);
        speakers.close(device);
    }
}
