/*
 * Plays the part of the game's platform in memory, so that tests can script what the player, the
 * random numbers and the disk do. Boxes and seeds are recorded, while names and draws are queues
 * used up from the front. Record files live in a map keyed by full path: lockRecords sets the
 * folder that the other record methods put before each name. Those methods count a use without the
 * lock but still carry on.
 */
#include "FakePlatform.h"

#include <algorithm>

namespace quintavo::test {
namespace {

std::string withoutSeparator(std::string dir) {
    // Drops one trailing slash, so that "saves/" and "saves" find the same entry.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

FakePlatform::FakePlatform() {
    std::fill(std::begin(keys), std::end(keys), true);
    std::fill(std::begin(heads), std::end(heads), false);
    captions = {{Label::lblnome, "Label3"},  {Label::lblpunti, "Label3"}, {Label::lblnome1, "Label3"},
                {Label::lblconto, "00.00.00"}, {Label::lblScore, "0"},      {Label::lblScore1, "0"}};
}

void FakePlatform::showBox(Box box) {
    // Recorded before the callback runs, so that onBox already finds this box at the end of boxes.
    boxes.push_back(box);
    if (onBox) onBox(box);
}

void FakePlatform::messageBox(const std::string& prompt) { showBox({Box::Message, prompt, std::nullopt}); }

void FakePlatform::messageBox(const std::string& prompt, const std::string& title) {
    showBox({Box::Message, prompt, title});
}

void FakePlatform::warningBox(const std::string& prompt) { showBox({Box::Warning, prompt, std::nullopt}); }

std::string FakePlatform::inputBox(const std::string& prompt) {
    // Shown before the queue is looked at, so onBox can still add the name that answers this very
    // box.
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
    // A queued draw leaves the generator where it was: with one draw queued, the second call
    // returns the number the generator would have given first.
    if (draws.empty()) return generator_.next();
    const float r = draws.front();
    draws.pop_front();
    return r;
}

FileStatus FakePlatform::lockRecords(const std::string& dir) {
    const auto blocker = files.find(withoutSeparator(dir));
    // Only a file in the folder's place is refused; a folder with no entry at all can be locked. A
    // refusal leaves lockedDir_ and locks as they were.
    if (blocker != files.end() && !blocker->second.directory) return FileStatus::failure("al suo posto c'è un file");
    if (lockBusy) return FileStatus::failure("un'altra copia del gioco sta salvando il record proprio ora");
    lockedDir_ = withoutSeparator(dir) + "/";
    ++locks;
    return {};
}

// Gives the reason a path cannot be read as a record, or an empty string when it can.
std::string FakePlatform::unusable(const std::string& path) const {
    const auto found = files.find(path);
    if (found == files.end()) return "il file non esiste";
    if (found->second.directory) return "al suo posto c'è una cartella";
    if (found->second.link) return "al suo posto c'è un collegamento a un altro file";
    if (found->second.special) return "al suo posto c'è un file speciale, non un normale file di testo";
    return {};
}

FileStatus FakePlatform::createRecordFile(std::string_view name) {
    if (!locked()) ++unlockedUses;
    const std::string path = lockedDir_ + std::string(name);
    if (files.count(path)) return {};  // whatever stands there keeps every byte
    if (unwritableDirs.count(withoutSeparator(lockedDir_))) return FileStatus::failure("permesso negato");
    files[path] = {};
    return {};
}

FileStatus FakePlatform::readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) {
    if (!locked()) ++unlockedUses;
    const std::string path = lockedDir_ + std::string(name);
    // Cleared first, so that a failed read does not leave the caller with old contents.
    bytes.clear();
    if (const std::string why = unusable(path); !why.empty()) return FileStatus::failure(why);
    // A longer file is cut without an error: with a limit of 4, "12345" reads as "1234".
    bytes = files.at(path).bytes.substr(0, static_cast<std::size_t>(limit));
    return {};
}

FileStatus FakePlatform::replaceRecordFiles(const std::vector<RecordFileBytes>& list) {
    if (!locked()) ++unlockedUses;
    // Runs ahead of the checks, so what it changes, such as diskFull, already counts for this
    // call.
    if (onReplace) onReplace();
    if (diskFull) return FileStatus::failure("il disco è pieno");
    if (unwritableDirs.count(withoutSeparator(lockedDir_))) return FileStatus::failure("permesso negato");
    // Every name is checked before anything is written: if the second of two is a folder, the
    // first keeps its old bytes.
    for (const RecordFileBytes& f : list) {
        const auto found = files.find(lockedDir_ + f.name);
        if (found != files.end() && found->second.directory) return FileStatus::failure("al suo posto c'è una cartella");
    }
    // All the new contents take their places in one step; a link or pipe
    // at a name is replaced, never written through.
    for (const RecordFileBytes& f : list) files[lockedDir_ + f.name] = {f.bytes};
    return {};
}

void FakePlatform::endProgram() {
    ended = true;
    // Thrown so that the caller's remaining code does not run, as if the program had really ended.
    throw EndOfProgram{};
}

std::vector<int> FakePlatform::shownHeads() const {
    std::vector<int> shown;
    // Heads are numbered from 1, so entry 0 is not looked at.
    for (int n = 1; n <= 8; ++n)
        if (heads[n]) shown.push_back(n);
    return shown;
}

}  // namespace quintavo::test
