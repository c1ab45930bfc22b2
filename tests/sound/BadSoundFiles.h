#pragma once
// Every kind of sound file that must give silence, each made on demand in
// a directory of the test's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <functional>
#include <ostream>

#include "SoundTestFiles.h"

struct BadFile {
    const char* name;
    std::function<QString(const QString& dir)> make;  // gives the path to read
};

inline QString written(const QString& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir + "/" + name;
    EXPECT_TRUE(writeFile(path, bytes));
    return path;
}

inline const BadFile badSoundFiles[] = {
    {"Missing", [](const QString& d) { return d + "/missing.wav"; }},
    {"Empty", [](const QString& d) { return written(d, "empty.wav", {}); }},
    {"Junk", [](const QString& d) { return written(d, "junk.wav", QByteArray(5000, '\x7f')); }},
    {"HeaderOnly", [](const QString& d) { return written(d, "header.wav", wavOf({}, 0)); }},
    {"Truncated", [](const QString& d) { return written(d, "cut.wav", wavOf(tone(0.2, 440), 88200)); }},
    {"RiffButNoWave", [](const QString& d) { return written(d, "riff.wav", QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)); }},
    {"Directory", [](const QString& d) { return d; }},
    {"Fifo",
     [](const QString& d) {
         const QString path = d + "/fifo.wav";
         EXPECT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
         return path;
     }},
    {"Device", [](const QString&) { return QStringLiteral("/dev/zero"); }},
    {"Oversized",
     [](const QString& d) {
         // A well-formed header before 17 MB of samples (a sparse file).
         const QString path = written(d, "huge.wav", wavOf({}, 17 * 1024 * 1024));
         EXPECT_EQ(truncate(path.toLocal8Bit().constData(), 44 + 17 * 1024 * 1024), 0);
         return path;
     }},
};


inline void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
