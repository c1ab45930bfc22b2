#include "RecordStore.h"

#include <algorithm>

#include "RuntimeText.h"

namespace quintavo {

double RecordScoreValue(std::string_view text) { return leadingNumber(text); }

std::string RecordStore::GetSystemDir() {
    std::string dir = platform_.recordsDirectory();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void RecordStore::EnsureRecordFiles() {
    for (const std::string& path : {scorePath(), namePath()}) {
        // An existing file keeps every byte and need not be writable now.
        if (platform_.fileExists(path)) continue;
        const std::int16_t file = platform_.freeFile();
        const FileStatus opened = platform_.open(FileMode::Append, file, path);
        if (!opened.ok) {
            report("creare", path, opened.reason);
            continue;
        }
        platform_.close(file);
    }
}

std::string RecordStore::Leggifiletxt(const std::string& nomefile) {
    const std::int16_t file = platform_.freeFile();
    const FileStatus opened = platform_.open(FileMode::Input, file, nomefile);
    if (!opened.ok) {
        state_.RecordReadable = false;
        report("leggere", nomefile, opened.reason);
        return {};
    }
    std::string text;
    const std::int64_t length = std::clamp<std::int64_t>(platform_.fileLength(file), 0, RecordReadLimit);
    const FileStatus read = platform_.readChars(file, length, text);
    platform_.close(file);
    if (!read.ok) {
        state_.RecordReadable = false;
        report("leggere", nomefile, read.reason);
        return {};
    }
    return text;
}

bool RecordStore::WriteRecordFiles(const std::string& score, const std::string& name) {
    // Both new files are written before either takes the place of the old
    // one, so a file that cannot be written leaves the old pair together.
    struct Pending {
        std::string path, line;
        std::int16_t file = 0;
    };
    Pending pending[] = {{scorePath(), score}, {namePath(), name}};
    std::size_t opened = 0;
    FileStatus status;
    const std::string* failedPath = nullptr;
    for (Pending& p : pending) {
        p.file = platform_.freeFile();
        status = platform_.open(FileMode::Output, p.file, p.path);
        if (status.ok) {
            ++opened;
            status = platform_.writeLine(p.file, p.line);
        }
        if (!status.ok) {
            failedPath = &p.path;
            break;
        }
    }
    if (!status.ok) {
        for (std::size_t i = 0; i < opened; ++i) platform_.discard(pending[i].file);
        report("scrivere", *failedPath, status.reason);
        return false;
    }
    for (Pending& p : pending) {
        // Closing an output file is what puts it in place of the old one.
        const FileStatus closed = platform_.close(p.file);
        if (!closed.ok && status.ok) {
            status = closed;
            failedPath = &p.path;
        }
    }
    if (!status.ok) report("scrivere", *failedPath, status.reason);
    return status.ok;
}

void RecordStore::report(const std::string& what, const std::string& path, const std::string& reason) {
    platform_.messageBox("Non riesco a " + what + " il file del record \"" + path + "\": " + reason +
                         ". Puoi continuare a giocare.");
}

}  // namespace quintavo
