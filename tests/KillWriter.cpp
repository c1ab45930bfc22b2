// Saves records into a folder over and over, two records in turn, until it
// is killed. The kill test runs it and kills it at random moments.
#include <cstdio>
#include <string>

#include "FakePlatform.h"
#include "game/RecordStore.h"
#include "platform/WithTextFiles.h"

namespace {

// The fake's boxes and elements with the real platform's files.
using RealFiles = WithTextFiles<quintavo::test::FakePlatform>;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    RealFiles platform;
    quintavo::GameState state;
    state.RecordDir = std::string(argv[1]) + "/";
    quintavo::RecordStore records(state, platform);
    const std::string names[] = {std::string(3000, 'A'), std::string(5000, 'B')};
    for (unsigned round = 0;; ++round) {
        if (!records.WriteRecordFiles(round % 2 ? "22" : "1111", names[round % 2])) return 1;
        if (round == 0) std::fputs("writing\n", stdout), std::fflush(stdout);
    }
}
