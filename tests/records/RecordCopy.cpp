#include "RecordCopy.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Disk.h"
#include "KillWriter.h"
#include "RecordRun.h"

namespace recordrun {
namespace {

// A box's text on one line.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

int run(const std::string& folder, const std::string& name, int score, const std::string& point) {
    RealRun copy(folder, name);
    copy.answerRight(score);
    auto& platform = copy.platform;
    say("ready");
    if (heard() != "exit") return 4;
    bool told = false;
    platform.files.faultPoint = [&](std::string_view at) {
        if (at == point) {
            say("at " + point);
            if (heard() != "go") std::_Exit(5);
        }
        if (at == "lock-wait" && !told) say("waiting");
        told = told || at == "lock-wait";
        return 0;
    };
    copy.exit();
    say("box " + oneLine(platform.boxes.back().text));
    return 0;
}

int killAt(const std::string& folder, const std::string& point) {
    RecordWriter writer(folder + disk::Separator);
    writer.platform.files.faultPoint = [&](std::string_view at) {
        if (at == point) {
            say("at " + point);
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        }
        return 0;
    };
    writer.records.WriteRecordFiles("9", "Anna");
    return 3;  // the point was never reached
}

int loop(const std::string& folder) {
    RecordWriter writer(folder + disk::Separator);
    say("failed: " + saveEverHigherRecords(writer, [] { say("writing"); }));  // for the test to tell
    return 1;
}

int lock(const std::string& folder) {
    records::RecordFiles files;
    if (!files.lock(folder).ok) return 1;
    say("locked");
    heard();
    files.unlock();
    say("unlocked");
    return 0;
}

}  // namespace

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string heard() {
    char line[256];
    if (!std::fgets(line, sizeof line, stdin)) return {};
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

int recordCopy(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "run" && args.size() == 5) return run(args[1], args[2], std::stoi(args[3]), args[4]);
    if (command == "kill" && args.size() == 3) return killAt(args[1], args[2]);
    if (command == "loop" && args.size() == 2) return loop(args[1]);
    if (command == "lock" && args.size() == 2) return lock(args[1]);
    return 2;
}

}  // namespace recordrun
