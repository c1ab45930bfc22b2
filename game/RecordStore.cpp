#include "RecordStore.h"

#include "RuntimeText.h"

namespace quintavo {

double RecordScoreValue(std::string_view text) { return leadingNumber(text); }

std::string RecordStore::GetSystemDir() {
    std::string dir = platform_.recordsDirectory();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string RecordStore::folderText() const {
    std::string dir = state_.RecordDir;
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void RecordStore::problem(std::string_view file, const std::string& reason) {
    state_.RecordReadable = false;
    problems_.push_back({std::string(file), reason});
}

bool RecordStore::failed(std::string_view file) const {
    for (const Problem& p : problems_)
        if (p.file == file) return true;
    return false;
}

// "al suo posto c'è un file", or "il file note.txt: ...", or, when both
// files fail alike, "i file note.txt e nnote.txt: ...".
std::string RecordStore::problemsText() const {
    std::string text;
    std::vector<bool> told(problems_.size(), false);
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        if (told[i]) continue;
        std::vector<std::string> files;
        for (std::size_t j = i; j < problems_.size(); ++j) {
            if (told[j] || problems_[j].reason != problems_[i].reason || problems_[j].file.empty() != problems_[i].file.empty())
                continue;
            told[j] = true;
            if (!problems_[j].file.empty()) files.push_back(problems_[j].file);
        }
        std::string subject;
        if (files.size() == 1) subject = "il file " + files[0] + ": ";
        if (files.size() > 1) {
            subject = "i file " + files[0];
            for (std::size_t k = 1; k < files.size(); ++k) subject += (k + 1 == files.size() ? " e " : ", ") + files[k];
            subject += ": ";
        }
        text += (text.empty() ? "" : "; ") + subject + problems_[i].reason;
    }
    return text;
}

void RecordStore::EnsureRecordFiles() {
    const FileStatus locked = platform_.lockRecords(state_.RecordDir);
    folderOpen_ = locked.ok;
    if (!locked.ok) {
        problem({}, locked.reason);
        return;
    }
    for (std::string_view name : {ScoreFileName, NameFileName}) {
        const FileStatus made = platform_.createRecordFile(name);
        if (!made.ok) problem(name, made.reason);
    }
}

std::string RecordStore::Leggifiletxt(std::string_view nomefile) {
    // Already reported: the folder, or this file, could not be made.
    if (!folderOpen_ || failed(nomefile)) return {};
    std::string bytes;
    const FileStatus read = platform_.readRecordFile(nomefile, RecordReadLimit, bytes);
    if (!read.ok) {
        problem(nomefile, read.reason);
        return {};
    }
    return bytes;
}

void RecordStore::EndReading() {
    // The lock is let go before the box, which waits for the player.
    if (folderOpen_) platform_.unlockRecords();
    folderOpen_ = false;
    if (problems_.empty()) return;
    const std::string reasons = problemsText();
    problems_.clear();
    platform_.warningBox("Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella del record: " +
                         folderText() + "\nMotivo: " + reasons + ".");
}

SaveOutcome RecordStore::WriteRecordFiles(const std::string& score, const std::string& name) {
    const FileStatus locked = platform_.lockRecords(state_.RecordDir);
    if (!locked.ok) return {SaveOutcome::Failed, locked.reason};
    // Another copy may have saved since this run began: the record on disk
    // now is the one to beat.
    std::string onDisk;
    const FileStatus read = platform_.readRecordFile(ScoreFileName, RecordReadLimit, onDisk);
    if (!read.ok) {
        platform_.unlockRecords();
        return {SaveOutcome::Failed, "il file " + std::string(ScoreFileName) + ": " + read.reason};
    }
    const std::string stored = firstLine(onDisk);
    if (!(RecordScoreValue(stored) < leadingNumber(score))) {
        platform_.unlockRecords();
        return {SaveOutcome::Overtaken, stored};
    }
    const FileStatus written = platform_.replaceRecordFiles(
        {{std::string(ScoreFileName), score + "\r\n"}, {std::string(NameFileName), name + "\r\n"}});
    platform_.unlockRecords();
    if (!written.ok) return {SaveOutcome::Failed, written.reason};
    return {};
}

}  // namespace quintavo
