#pragma once
// Another copy of the game's record code, in a process of its own
// (record_copy.exe beside the test program), told what to do in lines on its
// standard input and telling what it did in lines on its standard output.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace windisk {

class Child {
public:
    explicit Child(const std::vector<std::string>& arguments);
    ~Child();  // ends it if it still runs
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return process_ != nullptr; }
    // The next line it prints, without its line end; none when it printed
    // none within `wait` or ended.
    std::optional<std::string> line(std::chrono::milliseconds wait = std::chrono::seconds(20));
    void say(const std::string& line);
    // TerminateProcess, as the task manager does, and waits for the end.
    void kill();
    // Its exit code, once it ended within `wait`.
    std::optional<unsigned long> exitCode(std::chrono::milliseconds wait = std::chrono::seconds(20));

private:
    void* process_ = nullptr;
    void* input_ = nullptr;   // what it reads
    void* output_ = nullptr;  // what it prints
    std::string pending_;
};

// The program of the child copies.
std::string childProgram();

}  // namespace windisk
