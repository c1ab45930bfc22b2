#pragma once
// Where the Windows program keeps its record, and the record of the old
// program, which kept note.txt and nnote.txt in the Windows directory, in
// the ANSI code page. Windows only; every text here is UTF-8.
//
// The Win32 shell gives recordsFolderOnWindows() as its Platform's
// recordsDirectory() and, at the first call, when the run's start asks for
// it after the name prompt and before reading any record, calls
//     records::carryOverOldRecord(records::recordsFolderOnWindows(), records::windowsFolder());
#include <string>

namespace records {

// %APPDATA%\Quintavo: the roaming application data folder
// (FOLDERID_RoamingAppData) and Quintavo in it, without a trailing
// separator; empty when Windows names no such folder. Nothing is made here:
// taking the records' lock makes the folder.
std::string recordsFolderOnWindows();

// The Windows directory (GetWindowsDirectoryW), without a trailing
// separator; empty when Windows does not say.
std::string windowsFolder();

// Carries the old program's record over into `newFolder`, once: only while
// `newFolder` holds no record yet (its note.txt missing or empty) and
// `windowsDirectory` holds both a note.txt whose first line is a score and an
// nnote.txt. Their first lines are read as text of the ANSI code page, at
// most RecordReadLimit bytes of each, and saved as UTF-8, one line each
// ended by CR LF, as any record is saved: under the records' lock, so that
// two copies of the game cannot both carry it and a crash cannot half do it.
// A missing, broken or non-regular old file carries nothing, nor does
// anything but a regular file at either name in `newFolder`; the old files
// are only read, never changed. The records folder is made, with its empty
// files, as the start of a run makes them. True when the record was carried
// over; the shell need not look: any problem with the records folder is
// told by the start of the run.
bool carryOverOldRecord(const std::string& newFolder, const std::string& windowsDirectory);

// The same, reading the old files in the Windows code page `codePage`
// (0, CP_ACP, is the ANSI one).
bool carryOverOldRecord(const std::string& newFolder, const std::string& windowsDirectory, unsigned codePage);

}  // namespace records
