// The listener's CPU per second of audio, as % of one core, over the
// corpus's takes of notes, its speech and its room noise at 44.1 kHz: built
// by bench/listen-figures.sh with em++ and run under node, whose WebAssembly
// engine is the browser's.
//
//   listen_cpu CORPUS
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "Hearing.h"
#include "Manifest.h"
#include "WavRead.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listen_cpu CORPUS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto manifest = corpus::readManifest(folder + "/corpus.tsv");
    if (!manifest) {
        std::fprintf(stderr, "listen_cpu: cannot read %s/corpus.tsv\n", folder.c_str());
        return 1;
    }
    std::set<std::string> files;
    for (const auto& note : manifest->notes)
        if (note.rate == 44100) files.insert(note.file);
    for (const auto& quiet : manifest->quiets)
        if (quiet.rate == 44100) files.insert(quiet.file);
    double audio = 0, spent = 0;
    std::size_t answers = 0;
    for (const std::string& file : files) {
        const auto sound = corpus::readWav(folder + "/" + file);
        if (!sound) {
            std::fprintf(stderr, "listen_cpu: cannot read %s\n", file.c_str());
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        answers += corpus::hearWhole(*sound).size();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio += static_cast<double>(sound->samples.size()) / sound->rate;
    }
    std::printf("%.2f %% of one core (%.0f s of audio, %zu answers)\n", 100 * spent / audio, audio, answers);
    return 0;
}
