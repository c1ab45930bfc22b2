// Another copy of the game on a records folder, with the real record files,
// for the tests that need two processes: two copies saving at once, a
// program holding a record file open, a save killed on the way.
//
//   record_copy run FOLDER NAME SCORE POINT   plays a run to SCORE, says "ready", ends it
//                                             on "exit": says "at POINT" there and goes
//                                             on at "go", says "waiting" while it waits
//                                             for the lock, and "box TEXT" for its last box
//   record_copy kill FOLDER POINT             saves 9 / Anna, says "at POINT" there and
//                                             waits to be killed
//   record_copy loop FOLDER                   saves ever higher records (the score n with
//                                             KillWriterName(n)) until it is killed
//   record_copy hold FOLDER NAME SHARE MS     opens the file for reading, shared as SHARE
//                                             says (r, w, d), says "held", keeps it MS
//   record_copy lock FOLDER                   takes the records' lock, says "locked", lets
//                                             it go at the next line and says "unlocked"
//   record_copy carry FOLDER OLD              says "ready", at "go" carries the old record
//                                             over, says "carried" or "not carried"
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KillWriter.h"
#include "RecordRun.h"
#include "records/LegacyRecord.h"
#include "win32/WideText.h"

namespace {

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

// A box's text on one line.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

int run(const std::string& folder, const std::string& name, int score, const std::string& point) {
    recordrun::RealRun copy(folder, name);
    copy.answerRight(score);
    auto& platform = copy.platform;
    say("ready");
    if (heard() != "exit") return 4;
    bool told = false;
    platform.files.faultPoint = [&](std::string_view at) {
        if (at == point) {
            say("at " + point);
            if (heard() != "go") ExitProcess(5);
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
    recordrun::RecordWriter writer(folder + "\\");
    writer.platform.files.faultPoint = [&](std::string_view at) {
        if (at == point) {
            say("at " + point);
            Sleep(INFINITE);
        }
        return 0;
    };
    writer.records.WriteRecordFiles("9", "Anna");
    return 3;  // the point was never reached
}

int loop(const std::string& folder) {
    recordrun::RecordWriter writer(folder + "\\");
    say("failed: " + saveEverHigherRecords(writer, [] { say("writing"); }));  // for the test to tell
    return 1;
}

int hold(const std::string& folder, const std::string& name, const std::string& share, int ms) {
    std::wstring path;
    win32::wideFromUtf8(folder + "\\" + name, path);
    DWORD mode = 0;
    if (share.find('r') != std::string::npos) mode |= FILE_SHARE_READ;
    if (share.find('w') != std::string::npos) mode |= FILE_SHARE_WRITE;
    if (share.find('d') != std::string::npos) mode |= FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        say("not held " + std::to_string(GetLastError()));
        return 1;
    }
    say("held");
    Sleep(static_cast<DWORD>(ms));
    CloseHandle(file);
    say("let go");
    return 0;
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

int carry(const std::string& folder, const std::string& old) {
    say("ready");
    if (heard() != "go") return 4;
    say(records::carryOverOldRecord(folder, old) ? "carried" : "not carried");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(win32::utf8FromWide(argv[i]));
    const std::string command = args.empty() ? "" : args[0];
    if (command == "run" && args.size() == 5) return run(args[1], args[2], std::stoi(args[3]), args[4]);
    if (command == "kill" && args.size() == 3) return killAt(args[1], args[2]);
    if (command == "loop" && args.size() == 2) return loop(args[1]);
    if (command == "hold" && args.size() == 5) return hold(args[1], args[2], args[3], std::stoi(args[4]));
    if (command == "lock" && args.size() == 2) return lock(args[1]);
    if (command == "carry" && args.size() == 3) return carry(args[1], args[2]);
    return 2;
}
