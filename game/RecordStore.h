#pragma once
// The best score and its holder, kept between runs in two one-line text
// files: "note.txt" (the score) and "nnote.txt" (the name).
//
// A file that cannot be created, read or written is reported to the player
// in Italian and the game plays on; each rewrite replaces a file atomically.
#include <cstdint>
#include <string>
#include <string_view>

#include "GameState.h"
#include "Platform.h"

namespace quintavo {

inline constexpr std::string_view ScoreFileName = "note.txt";
inline constexpr std::string_view NameFileName = "nnote.txt";

// A record file is one short line; anything past this is never read.
inline constexpr std::int64_t RecordReadLimit = 64 * 1024;

// The record score that a stored score text stands for.
double RecordScoreValue(std::string_view text);

class RecordStore {
public:
    RecordStore(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

    std::string GetSystemDir();
    void EnsureRecordFiles();
    // The file's content, at most RecordReadLimit bytes of it; empty (and
    // reported) when it cannot be read.
    std::string Leggifiletxt(const std::string& nomefile);
    // Replaces both files, "note.txt" first, or neither when one of them
    // cannot be written. False, after telling the player why, on failure.
    bool WriteRecordFiles(const std::string& score, const std::string& name);

    std::string scorePath() const { return state_.RecordDir + std::string(ScoreFileName); }
    std::string namePath() const { return state_.RecordDir + std::string(NameFileName); }

private:
    void report(const std::string& what, const std::string& path, const std::string& reason);

    GameState& state_;
    Platform& platform_;
};

}  // namespace quintavo
