#pragma once
// The program's private modules live in modules/ beside the program (in the
// build tree and once installed alike), loaded only when they are needed.
#include <filesystem>
#include <string>
#include <system_error>

inline std::string moduleBesideProgram(const char* file) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / "modules" / file).string();
}
