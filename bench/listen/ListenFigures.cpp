// The listener's figures over its corpus (bench/listen-figures.sh), beside
// aubio's methods when their frames are given: each method's frames go
// through the same held-note decision (listen::NoteHold) as the listener's
// own, with the same hop as aubio's and the same rules, so that only the
// pitch of each frame differs.
//
//   listen_figures CORPUS [--aubio METHOD-WINDOW-HOP=FOLDER [--cpu METHOD-WINDOW-HOP=PERCENT]]...
//                  [--set NAME=VALUE]... [--margin SECONDS] [--margins] [--line] [--details]
//
// FOLDER holds aubiopitch's output for each WAV of the corpus, FILE.txt,
// written with -T samples -u Hz; --cpu gives the CPU it took. --set changes
// one of the listener's settings (see setting() below); --margin is how long
// after each of the game's sounds listening starts again (listen::ResumeMargin);
// --line prints one line of the main figures, for a sweep of the settings;
// --margins prints the answers heard in the game's sounds' rooms by that
// margin; --details prints every note named wrong, missed or answered twice,
// and every false answer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Hearing.h"
#include "Manifest.h"
#include "WavRead.h"
#include "listen/NoteHold.h"
#include "listen/NoteListener.h"

namespace {

using corpus::Manifest;
using corpus::Sound;

struct Decision {
    long at;
    listen::Heard heard;
};

using corpus::Pieces;

// One way of hearing: our listener, or aubio's frames through our decision.
struct Detector {
    std::string name;
    // The answers heard in pieces of a file, listening to each afresh (reset
    // at its start, as the game does when it listens again).
    std::function<std::vector<Decision>(const std::string& file, const Sound& sound, const Pieces& pieces)> hear;
};

listen::ListenerSettings settings;
bool details = false;  // --details: every note named wrong, missed or answered twice, and every false answer

std::vector<Decision> ours(const Sound& sound, const Pieces& pieces, const listen::ListenerSettings& with = settings) {
    std::vector<Decision> out;
    for (const corpus::Answer& a : corpus::hear(sound, pieces, with)) out.push_back({a.at, a.heard});
    return out;
}

// aubio's frames of each file: where each frame's newest sample is, and its pitch (0: none).
struct AubioFrames {
    int hop = 256;
    std::map<std::string, std::vector<std::pair<long, double>>> byFile;
};

const std::vector<std::pair<long, double>>& framesOf(AubioFrames& aubio, const std::string& folder,
                                                     const std::string& file) {
    auto found = aubio.byFile.find(file);
    if (found != aubio.byFile.end()) return found->second;
    std::ifstream in(folder + "/" + file + ".txt");
    if (!in) throw std::runtime_error("no aubio output for " + file + " in " + folder);
    std::vector<std::pair<long, double>> frames;
    double time, hz;
    // aubiopitch dates a frame by the first sample of its newest hop.
    while (in >> time >> hz) frames.emplace_back(std::lround(time) + aubio.hop - 1, hz);
    return aubio.byFile[file] = std::move(frames);
}

Detector aubioDetector(const std::string& method, const std::string& folder, int hop, int window) {
    auto frames = std::make_shared<AubioFrames>();
    frames->hop = hop;
    return {method, [=](const std::string& file, const Sound& sound, const Pieces& pieces) {
                listen::HoldRules rules = settings.hold;
                rules.minimumClarity = 0;  // aubio's own tolerance and silence threshold are its voicing
                rules.gateDbfs = -1000;
                listen::NoteHold hold(static_cast<double>(hop) / sound.rate, rules);
                std::vector<Decision> out;
                const auto& all = framesOf(*frames, folder, file);
                for (const auto& [from, to] : pieces) {
                    hold.reset();
                    // Only frames whose whole window is past `from`: what a detector reset there has.
                    const auto first = std::lower_bound(all.begin(), all.end(), std::make_pair(from + window - 1, -1e300));
                    for (auto frame = first; frame != all.end() && frame->first < to; ++frame) {
                        listen::Pitch pitch;
                        pitch.frequency = frame->second > 0 ? frame->second : 0;
                        pitch.clarity = 1;
                        pitch.rms = 1;
                        pitch.atSample = frame->first;
                        if (auto heard = hold.push(pitch)) out.push_back({frame->first, *heard});
                    }
                }
                return out;
            }};
}

struct Loaded {
    std::string folder;
    std::map<std::string, Sound> sounds;
    const Sound& operator()(const std::string& file) {
        auto found = sounds.find(file);
        if (found != sounds.end()) return found->second;
        auto sound = corpus::readWav(folder + "/" + file);
        if (!sound) throw std::runtime_error("cannot read " + file);
        return sounds[file] = std::move(*sound);
    }
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

struct NoteScore {
    int notes = 0, wrong = 0, octave = 0, missed = 0, extra = 0;
    std::vector<double> delays;  // ms, from the note's audible onset to its first answer
};

struct Figures {
    std::map<std::string, NoteScore> byVariant;            // over every instrument
    std::map<std::string, NoteScore> cleanByInstrument;
    NoteScore clean48k;
    std::map<std::string, std::pair<int, double>> quiets;  // answers, minutes; by kind
    double cpuPercent = NAN;
};

const char* groupOf(const std::string& kind) {
    if (kind == "silence" || kind == "mic-noise") return "silence";
    if (kind == "speech") return "speech";
    return "room noise";
}

// byRoom, when given, counts the answers heard in the game's sounds, by room.
Figures measure(const Manifest& manifest, Loaded& loaded, const Detector& detector, double marginSeconds,
                std::map<std::string, std::pair<int, int>>* byRoom = nullptr) {
    Figures figures;
    std::map<std::string, std::vector<Decision>> heardIn;  // each take heard whole
    const auto heardWhole = [&](const std::string& file) -> const std::vector<Decision>& {
        auto found = heardIn.find(file);
        if (found != heardIn.end()) return found->second;
        const Sound& sound = loaded(file);
        return heardIn[file] = detector.hear(file, sound, {{0, static_cast<long>(sound.samples.size())}});
    };
    for (const corpus::NoteEntry& note : manifest.notes) {
        const std::vector<Decision>& decisions = heardWhole(note.file);
        std::vector<const Decision*> mine;
        for (const Decision& d : decisions)
            if (d.at >= note.onSample && d.at < note.untilSample) mine.push_back(&d);
        NoteScore* scores[2] = {nullptr, nullptr};
        if (note.rate == 44100) {
            scores[0] = &figures.byVariant[note.variant];
            if (note.variant == "clean") scores[1] = &figures.cleanByInstrument[note.instrument];
        } else if (note.variant == "clean") {
            scores[0] = &figures.clean48k;
        }
        for (NoteScore* score : scores) {
            if (!score) continue;
            ++score->notes;
            if (mine.empty()) {
                if (details && score == scores[0])
                    std::printf("%s: %s %d%+.0f at %.3f s missed\n", detector.name.c_str(), note.file.c_str(), note.midi,
                                note.cents, static_cast<double>(note.audibleSample) / note.rate);
                ++score->missed;
                continue;
            }
            const listen::Heard& first = mine.front()->heard;
            if (details && score == scores[0] && (first.pitchClass != note.midi % 12 || mine.size() > 1))
                for (const Decision* d : mine)
                    std::printf("%s: %s %d%+.0f (measured %+.1f) at %.3f s heard %d %+.0f at %.3f s\n",
                                detector.name.c_str(), note.file.c_str(), note.midi, note.cents, note.measuredCents,
                                static_cast<double>(note.audibleSample) / note.rate, d->heard.midiNote, d->heard.cents,
                                static_cast<double>(d->at) / note.rate);
            if (first.pitchClass != note.midi % 12)
                ++score->wrong;
            else if (first.midiNote != note.midi)
                ++score->octave;
            score->extra += static_cast<int>(mine.size()) - 1;
            score->delays.push_back(1000.0 * static_cast<double>(mine.front()->at - note.audibleSample) / note.rate);
        }
    }
    for (const corpus::QuietEntry& quiet : manifest.quiets) {
        if (quiet.rate != 44100) continue;
        int answers = 0;
        for (const Decision& d : heardWhole(quiet.file))
            if (d.at >= quiet.fromSample && d.at < quiet.toSample) {
                ++answers;
                if (details)
                    std::printf("%s: %s (%s) heard %d %+.0f at %.3f s\n", detector.name.c_str(), quiet.file.c_str(),
                                quiet.kind.c_str(), d.heard.midiNote, d.heard.cents, static_cast<double>(d.at) / quiet.rate);
            }
        auto& [count, minutes] = figures.quiets[groupOf(quiet.kind)];
        count += answers;
        minutes += static_cast<double>(quiet.toSample - quiet.fromSample) / quiet.rate / 60;
    }
    // Speech heard as the game listens: 3 s at a time, then a pause of 2 s
    // (the game's own sound) after which listening resumes afresh.
    for (const corpus::QuietEntry& quiet : manifest.quiets) {
        if (quiet.rate != 44100 || quiet.kind != "speech") continue;
        const Sound& sound = loaded(quiet.file);
        auto& [count, minutes] = figures.quiets["speech, listening paused 2 s every 3 s"];
        const long listened = 3 * quiet.rate, paused = 2 * quiet.rate;
        Pieces pieces;
        for (long from = quiet.fromSample; from < quiet.toSample; from += listened + paused) {
            pieces.emplace_back(from, std::min(quiet.toSample, from + listened));
            minutes += static_cast<double>(pieces.back().second - from) / quiet.rate / 60;
        }
        count += static_cast<int>(detector.hear(quiet.file, sound, pieces).size());
    }
    // The game's sounds: listening stops at each sound's start and starts
    // again, afresh, a margin after its end, until the next sound starts.
    std::map<std::string, std::vector<std::pair<const corpus::GameEntry*, std::pair<long, long>>>> byFile;
    for (std::size_t i = 0; i < manifest.games.size(); ++i) {
        const corpus::GameEntry& game = manifest.games[i];
        if (game.rate != 44100) continue;
        const long from = game.endSample + std::lround(marginSeconds * game.rate);
        const bool last = i + 1 == manifest.games.size() || manifest.games[i + 1].file != game.file;
        const long to = last ? static_cast<long>(loaded(game.file).samples.size()) : manifest.games[i + 1].startSample;
        auto& [count, minutes] = figures.quiets[game.room == "raw" ? "game, raw" : "game, rooms"];
        // Minutes of the game's sounds, sound and ring: the time the game plays them.
        minutes += static_cast<double>(to - game.startSample) / game.rate / 60;
        byFile[game.file].push_back({&game, {from, to}});
        if (byRoom) (*byRoom)[game.room];  // every room has its column, answers or none
    }
    for (const auto& [file, stretches] : byFile) {
        Pieces pieces;
        for (const auto& [_, piece] : stretches)
            if (piece.first < piece.second) pieces.push_back(piece);
        const corpus::GameEntry& first = *stretches.front().first;
        for (const Decision& d : detector.hear(file, loaded(file), pieces)) {
            ++figures.quiets[first.room == "raw" ? "game, raw" : "game, rooms"].first;
            if (byRoom) ++(*byRoom)[first.room].first;
            if (details)
                std::printf("%s: %s heard %d %+.0f at %.3f s\n", detector.name.c_str(), file.c_str(), d.heard.midiNote,
                            d.heard.cents, static_cast<double>(d.at) / first.rate);
        }
    }
    return figures;
}

double cpuPercent(const Manifest& manifest, Loaded& loaded, const listen::ListenerSettings& with = settings) {
    double audio = 0, spent = 0;
    std::vector<std::string> files;
    for (const auto& note : manifest.notes)
        if (note.rate == 44100 && (files.empty() || files.back() != note.file)) files.push_back(note.file);
    for (const std::string& file : files) {
        const Sound& sound = loaded(file);
        const auto start = std::chrono::steady_clock::now();
        const auto decisions = ours(sound, {{0, static_cast<long>(sound.samples.size())}}, with);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio += static_cast<double>(sound.samples.size()) / sound.rate;
        if (decisions.size() > 1000000) std::puts("");  // keeps the work from being optimised away
    }
    return 100 * spent / audio;
}

void setting(const std::string& assignment) {
    const auto equals = assignment.find('=');
    if (equals == std::string::npos) throw std::runtime_error("--set NAME=VALUE");
    const std::string name = assignment.substr(0, equals), value = assignment.substr(equals + 1);
    if (name == "method") {
        settings.tracker.method = value == "yin" ? listen::Method::Yin : listen::Method::Mpm;
        return;
    }
    const double v = std::stod(value);
    if (name == "window") settings.tracker.windowSeconds = v;
    else if (name == "hop") settings.tracker.hopSeconds = v;
    else if (name == "hold") settings.hold.holdSeconds = v;
    else if (name == "steady") settings.hold.steadyCents = v;
    else if (name == "longhold") settings.hold.longHoldSeconds = v;
    else if (name == "longsteady") settings.hold.longSteadyCents = v;
    else if (name == "calm") settings.hold.calmSeconds = v;
    else if (name == "onsets") settings.hold.calmOnsets = static_cast<int>(v);
    else if (name == "boundary") settings.hold.boundaryCents = v;
    else if (name == "end") settings.hold.endSeconds = v;
    else if (name == "clarity") settings.hold.minimumClarity = v;
    else if (name == "gate") settings.hold.gateDbfs = v;
    else throw std::runtime_error("no setting " + name);
}

std::string cell(double value, const char* format = "%.0f") {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string per100(const NoteScore& s, int NoteScore::*field) {
    return s.notes ? cell(100.0 * (s.*field) / s.notes, "%.1f") : "-";
}

void printTable(const std::vector<std::string>& names, const std::vector<Figures>& all) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    const auto row = [&](const std::string& label, const std::function<std::string(const Figures&)>& value) {
        std::vector<std::string> cells;
        for (const Figures& f : all) cells.push_back(value(f));
        rows.emplace_back(label, cells);
    };
    for (const auto& [instrument, _] : all.front().cleanByInstrument)
        row("delay " + instrument + ", ms: median / 95th", [&](const Figures& f) {
            const auto found = f.cleanByInstrument.find(instrument);
            if (found == f.cleanByInstrument.end()) return std::string("-");
            return cell(percentile(found->second.delays, 0.5)) + " / " + cell(percentile(found->second.delays, 0.95));
        });
    row("delay all clean notes, ms: median / 95th", [](const Figures& f) {
        const NoteScore& s = f.byVariant.at("clean");
        return cell(percentile(s.delays, 0.5)) + " / " + cell(percentile(s.delays, 0.95));
    });
    for (const char* variant : {"clean", "noisy", "detuned", "vibrato"}) {
        row(std::string("wrong names per 100, ") + variant,
            [=](const Figures& f) { return per100(f.byVariant.at(variant), &NoteScore::wrong); });
    }
    row("octave errors per 100, all takes", [](const Figures& f) {
        NoteScore sum;
        for (const auto& [_, s] : f.byVariant) {
            sum.notes += s.notes;
            sum.octave += s.octave;
        }
        return per100(sum, &NoteScore::octave);
    });
    row("notes missed, of clean / noisy / detuned / vibrato", [](const Figures& f) {
        std::string text;
        for (const char* variant : {"clean", "noisy", "detuned", "vibrato"})
            text += (text.empty() ? "" : " / ") + std::to_string(f.byVariant.at(variant).missed);
        return text + " of " + std::to_string(f.byVariant.at("clean").notes);
    });
    row("second answers within one note, all takes", [](const Figures& f) {
        int extra = 0;
        for (const auto& [_, s] : f.byVariant) extra += s.extra;
        return std::to_string(extra);
    });
    row("48 kHz clean: wrong / missed", [](const Figures& f) {
        return std::to_string(f.clean48k.wrong) + " / " + std::to_string(f.clean48k.missed) + " of " +
               std::to_string(f.clean48k.notes);
    });
    for (const auto& [group, _] : all.front().quiets)
        row("false answers per minute, " + group, [&](const Figures& f) {
            const auto& [count, minutes] = f.quiets.at(group);
            return cell(count / minutes, "%.2f") + " (" + std::to_string(count) + " in " + cell(minutes, "%.1f") + " min)";
        });
    row("CPU, % of one core", [](const Figures& f) { return cell(f.cpuPercent, "%.2f"); });

    std::size_t labelWidth = 0;
    std::vector<std::size_t> widths(names.size());
    for (const auto& [label, cells] : rows) {
        labelWidth = std::max(labelWidth, label.size());
        for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max({widths[i], cells[i].size(), names[i].size()});
    }
    std::printf("%-*s", static_cast<int>(labelWidth), "");
    for (std::size_t i = 0; i < names.size(); ++i) std::printf(" | %-*s", static_cast<int>(widths[i]), names[i].c_str());
    std::printf("\n");
    for (const auto& [label, cells] : rows) {
        std::printf("%-*s", static_cast<int>(labelWidth), label.c_str());
        for (std::size_t i = 0; i < cells.size(); ++i)
            std::printf(" | %-*s", static_cast<int>(widths[i]), cells[i].c_str());
        std::printf("\n");
    }
}

void printLine(const Figures& f) {
    const NoteScore& clean = f.byVariant.at("clean");
    double worstMedian = 0, worstP95 = 0;
    for (const auto& [_, s] : f.cleanByInstrument) {
        worstMedian = std::max(worstMedian, percentile(s.delays, 0.5));
        worstP95 = std::max(worstP95, percentile(s.delays, 0.95));
    }
    std::printf("worst instrument median %3.0f p95 %3.0f | ", worstMedian, worstP95);
    std::printf("median %3.0f p95 %3.0f | wrong clean %d noisy %d detuned %d vibrato %d | missed %d/%d/%d/%d | extra %d |",
                percentile(clean.delays, 0.5), percentile(clean.delays, 0.95), clean.wrong,
                f.byVariant.at("noisy").wrong, f.byVariant.at("detuned").wrong, f.byVariant.at("vibrato").wrong,
                clean.missed, f.byVariant.at("noisy").missed, f.byVariant.at("detuned").missed,
                f.byVariant.at("vibrato").missed, [&] {
                    int extra = 0;
                    for (const auto& [_, s] : f.byVariant) extra += s.extra;
                    return extra;
                }());
    for (const auto& [group, counted] : f.quiets) std::printf(" %s %d", group.c_str(), counted.first);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw std::runtime_error("usage: listen_figures CORPUS [--aubio METHOD=FOLDER]... [--set NAME=VALUE]... [--margins] [--line]");
        const std::string folder = argv[1];
        std::vector<Detector> detectors;
        bool margins = false, line = false;
        double margin = listen::ResumeMargin;
        std::vector<std::pair<std::string, std::string>> aubio;
        std::map<std::string, double> givenCpu;  // aubio's, measured by the script
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--set" && i + 1 < argc) setting(argv[++i]);
            else if (arg == "--aubio" && i + 1 < argc) {
                const std::string given = argv[++i];
                const auto equals = given.find('=');
                aubio.emplace_back(given.substr(0, equals), given.substr(equals + 1));
            } else if (arg == "--cpu" && i + 1 < argc) {
                const std::string given = argv[++i];
                const auto equals = given.find('=');
                givenCpu[given.substr(0, equals)] = std::stod(given.substr(equals + 1));
            } else if (arg == "--margin" && i + 1 < argc) margin = std::stod(argv[++i]);
            else if (arg == "--margins") margins = true;
            else if (arg == "--line") line = true;
            else if (arg == "--details") details = true;
            else throw std::runtime_error("unknown option " + arg);
        }
        const auto manifest = corpus::readManifest(folder + "/corpus.tsv");
        if (!manifest) throw std::runtime_error("cannot read " + folder + "/corpus.tsv");
        Loaded loaded{folder, {}};
        detectors.push_back({"listen", [](const std::string&, const Sound& s, const Pieces& p) { return ours(s, p); }});
        if (settings.tracker.method == listen::Method::Mpm) {
            // The same listener with YIN in place of McLeod's method, for the choice between them.
            detectors.push_back({"listen, YIN", [](const std::string&, const Sound& s, const Pieces& p) {
                                     listen::ListenerSettings yin = settings;
                                     yin.tracker.method = listen::Method::Yin;
                                     return ours(s, p, yin);
                                 }});
        }
        for (const auto& [method, dir] : aubio) {
            // METHOD-BUFFER-HOP, as bench/listen-figures.sh names each run.
            int window = 2048, hop = 256;
            std::sscanf(method.c_str(), "%*[a-z]-%d-%d", &window, &hop);
            detectors.push_back(aubioDetector(method, dir, hop, window));
        }
        if (margins) {
            // Listening resumed at the margin after each sound's end (before it, when negative).
            std::printf("answers heard in the game's %s sounds, by when listening resumes after each sound's end\n",
                        "twelve");
            std::map<std::string, std::pair<int, int>> byRoom;
            for (int ms = -600; ms <= 600; ms += 50) {
                byRoom.clear();
                measure(*manifest, loaded, detectors.front(), ms / 1000.0, &byRoom);
                if (ms == -600) {
                    std::printf("%10s", "margin ms");
                    for (const auto& [room, _] : byRoom) std::printf(" %6s", room.c_str());
                    std::printf("\n");
                }
                std::printf("%10d", ms);
                for (const auto& [room, counted] : byRoom) std::printf(" %6d", counted.first);
                std::printf("\n");
            }
            return 0;
        }
        std::vector<std::string> names;
        std::vector<Figures> all;
        for (const Detector& detector : detectors) {
            names.push_back(detector.name);
            all.push_back(measure(*manifest, loaded, detector, margin));
            if (givenCpu.count(detector.name)) all.back().cpuPercent = givenCpu[detector.name];
            if (line) {
                printLine(all.back());
                return 0;
            }
            if (detector.name == "listen, YIN") {
                listen::ListenerSettings yin = settings;
                yin.tracker.method = listen::Method::Yin;
                all.back().cpuPercent = cpuPercent(*manifest, loaded, yin);
            }
        }
        all.front().cpuPercent = cpuPercent(*manifest, loaded);
        printTable(names, all);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "listen_figures: %s\n", e.what());
        return 1;
    }
}
