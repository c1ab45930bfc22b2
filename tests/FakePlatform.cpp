#include "FakePlatform.h"

#include <algorithm>

namespace quintavo::test {
namespace {

std::string parentOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

}  // namespace

FakePlatform::FakePlatform() {
    std::fill(std::begin(keys), std::end(keys), true);
    std::fill(std::begin(heads), std::end(heads), false);
    captions = {{Label::lblnome, "Label3"},  {Label::lblpunti, "Label3"}, {Label::lblnome1, "Label3"},
                {Label::lblconto, "00.00.00"}, {Label::lblScore, "0"},      {Label::lblScore1, "0"}};
}

void FakePlatform::showBox(Box box) {
    boxes.push_back(box);
    if (onBox) onBox(box);
}

void FakePlatform::messageBox(const std::string& prompt) { showBox({Box::Message, prompt, std::nullopt}); }

void FakePlatform::messageBox(const std::string& prompt, const std::string& title) {
    showBox({Box::Message, prompt, title});
}

std::string FakePlatform::inputBox(const std::string& prompt) {
    showBox({Box::Input, prompt, std::nullopt});
    if (names.empty()) return {};
    std::string name = names.front();
    names.pop_front();
    return name;
}

void FakePlatform::randomize(double seed) {
    seeds.push_back(seed);
    generator_.randomize(seed);
}

float FakePlatform::rnd() {
    if (draws.empty()) return generator_.next();
    const float r = draws.front();
    draws.pop_front();
    return r;
}

std::int16_t FakePlatform::freeFile() {
    std::int16_t n = 1;
    while (open_.count(n)) ++n;
    return n;
}

FileStatus FakePlatform::open(FileMode mode, std::int16_t file, const std::string& path) {
    const auto existing = files.find(path);
    if (existing != files.end() && existing->second.directory) return FileStatus::failure("al suo posto c'è una cartella");
    if (mode == FileMode::Input) {
        if (existing == files.end()) return FileStatus::failure("il file non esiste");
    } else {
        if (existing == files.end() && unwritableDirs.count(parentOf(path))) return FileStatus::failure("permesso negato");
        if (existing != files.end() && existing->second.readOnly) return FileStatus::failure("permesso negato");
        if (mode == FileMode::Append && existing == files.end()) files[path] = {};
    }
    open_[file] = {mode, path, {}, 0, false};
    return {};
}

FileStatus FakePlatform::writeLine(std::int16_t file, const std::string& text) {
    OpenFile& f = open_.at(file);
    if (diskFull) {
        f.failed = true;
        return FileStatus::failure("il disco è pieno");
    }
    if (f.mode == FileMode::Output)
        f.pending += text + "\r\n";
    else
        files[f.path].bytes += text + "\r\n";
    return {};
}

std::int64_t FakePlatform::fileLength(std::int16_t file) {
    return static_cast<std::int64_t>(files.at(open_.at(file).path).bytes.size());
}

FileStatus FakePlatform::readChars(std::int16_t file, std::int64_t count, std::string& text) {
    OpenFile& f = open_.at(file);
    const std::string& bytes = files.at(f.path).bytes;
    text = bytes.substr(std::min(f.readAt, bytes.size()), static_cast<std::size_t>(count));
    f.readAt += text.size();
    return {};
}

FileStatus FakePlatform::close(std::int16_t file) {
    const OpenFile f = open_.at(file);
    open_.erase(file);
    if (f.mode == FileMode::Output) {
        if (f.failed) return FileStatus::failure("il disco è pieno");
        files[f.path].bytes = f.pending;  // the new content replaces the old in one step
    }
    return {};
}

void FakePlatform::endProgram() {
    ended = true;
    throw EndOfProgram{};
}

std::vector<int> FakePlatform::shownHeads() const {
    std::vector<int> shown;
    for (int n = 1; n <= 8; ++n)
        if (heads[n]) shown.push_back(n);
    return shown;
}

}  // namespace quintavo::test
