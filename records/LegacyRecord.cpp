#include "records/LegacyRecord.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "game/RecordStore.h"
#include "game/Run.h"
#include "game/RuntimeText.h"
#include "records/RecordFiles.h"
#include "records/Win32FileCalls.h"
#include "win32/WideText.h"

namespace records {
namespace {

using win32::utf8FromWide;

// Text of the code page as UTF-8; bytes that are no character of it become
// what Windows makes of them, so a name is never lost to one odd letter.
std::string utf8FromCodePage(std::string_view bytes, unsigned codePage) {
    if (bytes.empty() || bytes.size() > 0x7fffffff) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return utf8FromWide(wide);
}

// The first line of an old record file, as one line of UTF-8; false when
// the line may go on past what was read.
bool oldLine(std::string_view bytes, unsigned codePage, std::string& line) {
    const std::string first = quintavo::firstLine(bytes);
    if (first.size() == bytes.size() && static_cast<std::int64_t>(bytes.size()) >= quintavo::RecordReadLimit) return false;
    line = quintavo::OneLineName(utf8FromCodePage(first, codePage));
    return true;
}

}  // namespace

std::string recordsFolderOnWindows() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        folder = utf8FromWide(path);
    CoTaskMemFree(path);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder.empty() ? folder : folder + "\\Quintavo";
}

std::string windowsFolder() {
    const UINT size = GetWindowsDirectoryW(nullptr, 0);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const UINT length = GetWindowsDirectoryW(path.data(), size);
    if (length == 0 || length >= size) return {};
    path.resize(length);
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return utf8FromWide(path);
}

bool carryOverOldRecord(const std::string& newFolder, const std::string& windowsDirectory) {
    return carryOverOldRecord(newFolder, windowsDirectory, CP_ACP);
}

bool carryOverOldRecord(const std::string& newFolder, const std::string& windowsDirectory, unsigned codePage) {
    const std::string scoreFile(quintavo::ScoreFileName), nameFile(quintavo::NameFileName);
    RecordFiles files;
    // Under the lock from the look to the save: a second copy starting at the
    // same moment finds the record carried, and a journal left by a crash is
    // completed before the look.
    if (!files.lock(newFolder).ok) return false;
    std::string onDisk, holder;
    // Anything but a regular file at either name is left alone, and the
    // start of the run tells the player.
    if (!files.create(scoreFile).ok || !files.create(nameFile).ok ||
        !files.read(scoreFile, quintavo::RecordReadLimit, onDisk).ok || !files.read(nameFile, 1, holder).ok || !onDisk.empty())
        return false;

    Win32FileCalls old;
    std::string oldScore, oldName;
    if (old.openExistingFolder(windowsDirectory) != 0 || old.read(scoreFile, quintavo::RecordReadLimit, oldScore) != 0 ||
        old.read(nameFile, quintavo::RecordReadLimit, oldName) != 0)
        return false;
    old.closeFolder();

    std::string score, name;
    if (!oldLine(oldScore, codePage, score) || !oldLine(oldName, codePage, name)) return false;
    // No score, or none above nothing, is no record.
    if (!(quintavo::RecordScoreValue(score) > 0)) return false;
    return files.replace({{scoreFile, score + "\r\n"}, {nameFile, name + "\r\n"}}).ok;
}

}  // namespace records
