#pragma once
// Sequential text files by number, in the system's locale encoding. A file
// opened for Output is written beside the old one and takes its place only
// when it is closed, so a crash or power cut never leaves it torn.
#include <QFile>
#include <QSaveFile>
#include <map>
#include <memory>

#include "game/Platform.h"

class TextFiles {
public:
    bool exists(const std::string& path) const;
    std::int16_t freeFile() const;
    quintavo::FileStatus open(quintavo::FileMode mode, std::int16_t file, const std::string& path);
    quintavo::FileStatus writeLine(std::int16_t file, const std::string& text);
    std::int64_t length(std::int16_t file) const;
    quintavo::FileStatus readChars(std::int16_t file, std::int64_t count, std::string& text);
    quintavo::FileStatus close(std::int16_t file);
    void discard(std::int16_t file);

private:
    struct Open {
        quintavo::FileMode mode;
        QString path;
        std::unique_ptr<QFileDevice> device;  // a QSaveFile for Output, a QFile otherwise
    };
    std::map<std::int16_t, Open> open_;
};
