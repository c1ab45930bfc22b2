#pragma once
// Every kind of sound file that must give silence, each made on demand in
// a folder of the test's, on every desktop: the ones only one desktop has
// (a FIFO, a device) for that desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TestWavs.h"

struct BadFile {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // gives the path to read
};

inline std::string written(const std::string& dir, const char* name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(testfiles::writeFile(path, bytes));
    return path;
}

inline const BadFile badSoundFiles[] = {
    {"Missing", [](const std::string& d) { return d + "/missing.wav"; }},
    {"Empty", [](const std::string& d) { return written(d, "empty.wav", {}); }},
    {"Junk", [](const std::string& d) { return written(d, "junk.wav", std::string(5000, '\x7f')); }},
    {"HeaderOnly", [](const std::string& d) { return written(d, "header.wav", testfiles::wavOf({}, 0)); }},
    {"Truncated",
     [](const std::string& d) { return written(d, "cut.wav", testfiles::wavOf(testfiles::tone(0.2, 440), 88200)); }},
    {"RiffButNoWave",
     [](const std::string& d) { return written(d, "riff.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)); }},
    {"Directory", [](const std::string& d) { return d; }},
#ifdef _WIN32
    // The system's devices, by their names and in their namespace.
    {"NulDevice", [](const std::string&) { return std::string("NUL"); }},
    {"ConsoleDevice", [](const std::string&) { return std::string("CON"); }},
    {"DeviceNamespace", [](const std::string&) { return std::string("\\\\.\\NUL"); }},
#else
    {"Fifo",
     [](const std::string& d) {
         const std::string path = d + "/fifo.wav";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     }},
    {"Device", [](const std::string&) { return std::string("/dev/zero"); }},
#endif
    {"Oversized",
     [](const std::string& d) {
         // A well-formed header before 17 MB of samples (a sparse file where it can be).
         const std::string path = written(d, "huge.wav", testfiles::wavOf({}, 17 * 1024 * 1024));
         std::filesystem::resize_file(testfiles::pathOf(path), 44 + 17 * 1024 * 1024);
         return path;
     }},
};

inline void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
