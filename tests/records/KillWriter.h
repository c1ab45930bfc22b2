#pragma once
// What the kill tests of every desktop share: the points of a save at which
// the writer is killed, and the records it saves until it is.
#include <functional>
#include <string>

#include "RecordRun.h"

// The name saved beside the score n: long enough that a kill often falls
// inside a write, and different for every n.
inline std::string KillWriterName(int n) {
    return std::to_string(n) + ' ' + std::string(3000 + 1000 * static_cast<std::size_t>(n % 3), static_cast<char>('A' + n % 26));
}

// Each point of a save of 9 / Anna over 5 / Luca, and whether the next start
// finds the new pair after a kill there.
struct KillPoint {
    const char* point;
    bool saved;
};
inline constexpr KillPoint KillPoints[] = {
    {"locked", false},
    {"write record.journal.new", false},
    {"fsync record.journal.new", false},
    {"close record.journal.new", false},
    {"rename record.journal", false},
    {"journal-written", true},
    {"write note.txt.new", true},
    {"fsync nnote.txt.new", true},
    {"rename note.txt", true},
    {"replaced note.txt", true},  // between the two replacements
    {"replaced nnote.txt", true},
    {"journal-removed", true},
};

// Saves ever higher records, the score n with KillWriterName(n), until one
// fails (whose reason it returns); says so once, after the first save.
inline std::string saveEverHigherRecords(recordrun::RecordWriter& writer, const std::function<void()>& saving) {
    bool told = false;
    for (int score = 1;;) {
        const quintavo::SaveOutcome saved = writer.records.WriteRecordFiles(std::to_string(score), KillWriterName(score));
        if (saved.kind == quintavo::SaveOutcome::Failed) return saved.detail;
        if (saved.kind == quintavo::SaveOutcome::Overtaken) {
            // A writer killed before this one got that far: go on from its record.
            score = std::stoi(saved.detail) + 1;
            continue;
        }
        if (!told) saving();
        told = true;
        ++score;
    }
}
