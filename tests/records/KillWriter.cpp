// Saves records into a folder through the game's record store and the real
// record files, and is killed on the way.
//
//   kill_writer FOLDER          saves ever higher records until it is killed;
//                               the score n goes with KillWriterName(n)
//   kill_writer FOLDER POINT    saves 9 / Anna once and kills itself with
//                               SIGKILL at the named point of the save
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "FakePlatform.h"
#include "KillWriter.h"
#include "game/RecordStore.h"
#include "records/WithRecordFiles.h"

namespace {

// The fake's boxes and elements with the real platform's files.
using RealFiles = records::WithRecordFiles<quintavo::test::FakePlatform>;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    RealFiles platform;
    quintavo::GameState state;
    state.RecordDir = std::string(argv[1]) + "/";
    quintavo::RecordStore records(state, platform);
    // As at the start of a run: the files are there before the first save.
    records.EnsureRecordFiles();
    records.EndReading();
    if (argc == 3) {
        const std::string point = argv[2];
        platform.files.faultPoint = [&](std::string_view at) {
            if (at == point) ::raise(SIGKILL);
            return 0;
        };
        records.WriteRecordFiles("9", "Anna");
        return 3;  // the point was never reached
    }
    bool told = false;
    for (int score = 1;;) {
        const quintavo::SaveOutcome saved = records.WriteRecordFiles(std::to_string(score), KillWriterName(score));
        if (saved.kind == quintavo::SaveOutcome::Failed) return 1;
        if (saved.kind == quintavo::SaveOutcome::Overtaken) {
            // A killed writer before this one got that far: go on from its record.
            score = std::stoi(saved.detail) + 1;
            continue;
        }
        if (!told) std::fputs("writing\n", stdout), std::fflush(stdout);
        told = true;
        ++score;
    }
}
