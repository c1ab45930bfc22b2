// record_copy on Windows (tests/records/RecordCopy.h), with its arguments in
// UTF-16, and two commands of Windows' own:
//
//   hold FOLDER NAME SHARE MS     opens the file for reading, shared as SHARE
//                                 says (r, w, d), says "held", keeps it MS
//   carry FOLDER OLD              says "ready", at "go" carries the old record
//                                 over, says "carried" or "not carried"
#include <windows.h>

#include <string>
#include <vector>

#include "RecordCopy.h"
#include "records/LegacyRecord.h"
#include "win32/WideText.h"

namespace {

using recordrun::heard;
using recordrun::say;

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
    if (command == "hold" && args.size() == 5) return hold(args[1], args[2], args[3], std::stoi(args[4]));
    if (command == "carry" && args.size() == 3) return carry(args[1], args[2]);
    return recordrun::recordCopy(args);
}
