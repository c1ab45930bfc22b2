#pragma once
// Another copy of the game's record code, in a process of its own
// (record_copy beside the test program, RecordCopy.h), told what to do in
// lines on its standard input and telling what it did in lines on its
// standard output. Started by posix_spawn (PosixChild.cpp) or CreateProcessW
// (tests/windows/records/WinChild.cpp); its lines are read in Child.cpp.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace recordrun {

class Child {
public:
    explicit Child(const std::vector<std::string>& arguments);
    ~Child();  // ends it if it still runs
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const;
    // The next line it prints, without its line end; none when it printed
    // none within `wait` or ended.
    std::optional<std::string> line(std::chrono::milliseconds wait = std::chrono::seconds(20));
    void say(const std::string& line);
    // Ends it as the task manager or kill -9 does, and waits for the end;
    // true when that is how it ended.
    bool kill();
    // Its exit code, once it ended by itself within `wait`.
    std::optional<unsigned long> exitCode(std::chrono::milliseconds wait = std::chrono::seconds(20));

private:
    // Adds what it printed next to what is pending; false when it printed
    // nothing more by the deadline, or ended.
    bool readMore(std::chrono::steady_clock::time_point deadline);
#ifdef _WIN32
    void* process_ = nullptr;
    void* input_ = nullptr;   // what it reads
    void* output_ = nullptr;  // what it prints
#else
    int pid_ = -1;
    int input_ = -1, output_ = -1;
    int status_ = 0;
    bool ended_ = false;
    bool ended(std::chrono::milliseconds wait);
#endif
    std::string pending_;
};

}  // namespace recordrun
