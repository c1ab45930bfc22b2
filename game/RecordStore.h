#pragma once
// The best score and its holder, kept between runs in two one-line text
// files in the records folder: "note.txt" (the score) and "nnote.txt" (the
// name), each one line of UTF-8 ended by CR LF.
//
// The platform keeps the pair whole (a journal, synced files, a lock against
// a second copy of the game); here are the rules: what is read, what is
// written, and that only a strictly higher score replaces the record on disk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GameState.h"
#include "Platform.h"

namespace quintavo {

inline constexpr std::string_view ScoreFileName = "note.txt";
inline constexpr std::string_view NameFileName = "nnote.txt";

// A record file is one short line; anything past this is never read.
inline constexpr std::int64_t RecordReadLimit = 64 * 1024;

// The record score that a stored score text stands for.
double RecordScoreValue(std::string_view text);

// How a save at the end of a run went.
struct SaveOutcome {
    enum Kind {
        Saved,      // both files hold the run's record
        Overtaken,  // meanwhile another copy stored a record this run does not beat
        Failed,     // nothing changed on disk
    } kind = Saved;
    std::string detail;  // Overtaken: the score text on disk; Failed: the reason
};

class RecordStore {
public:
    RecordStore(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

    std::string GetSystemDir();

    // The start of a run, in this order: EnsureRecordFiles takes the records
    // folder (completing a save that was cut short) and creates the missing
    // files; Leggifiletxt reads one; EndReading lets the folder go and tells
    // the player, in one box, all that went wrong. After any failure the
    // run keeps no record (RecordReadable is false).
    void EnsureRecordFiles();
    std::string Leggifiletxt(std::string_view nomefile);  // at most RecordReadLimit bytes
    void EndReading();

    // Writes score and name as the new record pair, if `score` still beats
    // the record on disk at this moment.
    SaveOutcome WriteRecordFiles(const std::string& score, const std::string& name);

    // The records folder as the player should see it, without a trailing separator.
    std::string folderText() const;

private:
    struct Problem {
        std::string file;  // empty when it is the folder's
        std::string reason;
    };
    void problem(std::string_view file, const std::string& reason);
    bool failed(std::string_view file) const;
    std::string problemsText() const;

    GameState& state_;
    Platform& platform_;
    bool folderOpen_ = false;
    std::vector<Problem> problems_;
};

}  // namespace quintavo
