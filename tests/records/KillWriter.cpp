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

#include "KillWriter.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    recordrun::RecordWriter writer(std::string(argv[1]) + "/");
    if (argc == 3) {
        const std::string point = argv[2];
        writer.platform.files.faultPoint = [&](std::string_view at) {
            if (at == point) ::raise(SIGKILL);
            return 0;
        };
        writer.records.WriteRecordFiles("9", "Anna");
        return 3;  // the point was never reached
    }
    saveEverHigherRecords(writer, [] { std::fputs("writing\n", stdout), std::fflush(stdout); });
    return 1;
}
