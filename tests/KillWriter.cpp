// Saves records into a folder over and over, two records in turn, until it
// is killed. The kill test runs it and kills it at random moments.
#include <cstdio>
#include <string>

#include "FakePlatform.h"
#include "game/RecordStore.h"
#include "platform/TextFiles.h"

namespace {

// The fake's boxes and elements with the real platform's files.
class RealFiles : public quintavo::test::FakePlatform {
public:
    bool fileExists(const std::string& path) override { return files_.exists(path); }
    std::int16_t freeFile() override { return files_.freeFile(); }
    quintavo::FileStatus open(quintavo::FileMode mode, std::int16_t file, const std::string& path) override {
        return files_.open(mode, file, path);
    }
    quintavo::FileStatus writeLine(std::int16_t file, const std::string& text) override {
        return files_.writeLine(file, text);
    }
    std::int64_t fileLength(std::int16_t file) override { return files_.length(file); }
    quintavo::FileStatus readChars(std::int16_t file, std::int64_t count, std::string& text) override {
        return files_.readChars(file, count, text);
    }
    quintavo::FileStatus close(std::int16_t file) override { return files_.close(file); }
    void discard(std::int16_t file) override { files_.discard(file); }

private:
    TextFiles files_;
};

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
