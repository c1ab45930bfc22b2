#include "Child.h"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "WinDisk.h"
#include "win32/WideText.h"

namespace recordrun {
namespace {

constexpr UINT Killed = 9;  // the exit code TerminateProcess gives

// One argument on a Windows command line, read back the same by any program.
std::wstring quotedArgument(const std::wstring& argument) {
    std::wstring word = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        word.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        word += c;
    }
    word.append(backslashes * 2, L'\\');
    return word + L"\"";
}

// record_copy.exe, beside the test program.
std::string childProgram() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    std::string self = win32::utf8FromWide(std::wstring_view(path, length));
    return self.substr(0, self.find_last_of('\\') + 1) + "record_copy.exe";
}

}  // namespace

Child::Child(const std::vector<std::string>& arguments) {
    const std::wstring program = disk::wide(childProgram());
    std::wstring command = quotedArgument(program);
    for (const std::string& argument : arguments) command += L" " + quotedArgument(disk::wide(argument));
    // Only the child's own ends are inherited, and closed here once it has them.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE childInput = nullptr, childOutput = nullptr, input = nullptr, output = nullptr;
    if (!CreatePipe(&childInput, &input, &inherited, 0)) return;
    if (!CreatePipe(&output, &childOutput, &inherited, 0)) {
        CloseHandle(childInput);
        CloseHandle(input);
        return;
    }
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const bool ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    input_ = input;
    output_ = output;
    if (!ok) return;
    CloseHandle(started.hThread);
    process_ = started.hProcess;
}

Child::~Child() {
    if (process_) {
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) kill();
        CloseHandle(process_);
    }
    if (input_) CloseHandle(input_);
    if (output_) CloseHandle(output_);
}

bool Child::readMore(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        DWORD waiting = 0;
        if (!output_ || !PeekNamedPipe(output_, nullptr, 0, nullptr, &waiting, nullptr)) return false;  // it ended
        if (waiting > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(output_, buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr)) return false;
            pending_.append(buffer, got);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Child::say(const std::string& text) {
    const std::string bytes = text + "\n";
    DWORD wrote = 0;
    if (input_) WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
}

bool Child::started() const { return process_ != nullptr; }

bool Child::kill() {
    if (!process_ || WaitForSingleObject(process_, 0) != WAIT_TIMEOUT) return false;
    DWORD code = 0;
    return TerminateProcess(process_, Killed) && WaitForSingleObject(process_, 20000) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process_, &code) && code == Killed;
}

std::optional<unsigned long> Child::exitCode(std::chrono::milliseconds wait) {
    if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
    return code;
}

}  // namespace recordrun
