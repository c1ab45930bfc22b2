/*
 * Overrides the file calls of the class it is given and passes each one to a single TextFiles
 * member; whatever else Base does is left alone. File numbers therefore belong to one object, and
 * two objects can both use number 1.
 */
#pragma once
// Gives any Platform the desktop's real sequential text files.
#include "TextFiles.h"

template <typename Base>
class WithTextFiles : public Base {
public:
    using Base::Base;

    bool fileExists(const std::string& path) override { return files_.exists(path); }
    std::int16_t freeFile() override { return files_.freeFile(); }
    quintavo::FileStatus open(quintavo::FileMode mode, std::int16_t file, const std::string& path) override {
        return files_.open(mode, file, path);
    }
    quintavo::FileStatus writeLine(std::int16_t file, const std::string& text) override {
        return files_.writeLine(file, text);
    }
    std::int64_t fileLength(std::int16_t file) override { return files_.length(file); }
    quintavo::FileStatus readChars(std::int16_t file, std::int64_t count, std::string& text) override {
        return files_.readChars(file, count, text);
    }
    quintavo::FileStatus close(std::int16_t file) override { return files_.close(file); }
    void discard(std::int16_t file) override { files_.discard(file); }

private:
    // An Output file still open when this is destroyed is never committed, so the old file stays.
    TextFiles files_;
};
