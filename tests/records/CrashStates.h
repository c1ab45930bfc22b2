#pragma once
// Every disk that a power cut may leave behind a trace of file calls.
//
// At a cut after any call, the disk holds what the calls before it made
// durable, and of the rest any part:
// - a write not covered by a later flush of its file may be lost, cut short
//   at a block boundary, or leave the file's new size with zeros where the
//   lost blocks were; each write on its own, in any mix;
// - a create, rename or removal that nothing made durable may be lost, each
//   on its own; a rename is lost whole or kept whole;
// - so may a folder made on the way to the records folder, and with it
//   everything in it.
// What a completed flush covered is never lost, whatever else is. A file's
// own flush covers its bytes, never its name, and a folder's name is the
// folder's it was made in: names take the profile's rule for folders.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "FileTrace.h"

namespace powercut {

// How a desktop's calls make things durable.
struct Profile {
    const char* name;
    std::size_t blockSize;  // a write lost in part is cut at a multiple of this
    bool folderSyncCovers;  // flushing a folder makes the creates, renames, removals and folders made in it durable
    bool renameDurable;     // a rename is durable when the call returns
    bool renameKeepsFolders;  // and so are the folders made before it on the way to it
};

// fsync on the file and on the folder; rename, unlink, creat and mkdir
// durable only once the folder they change is flushed.
Profile posixProfile();
// FlushFileBuffers on the file; MoveFileExW with MOVEFILE_WRITE_THROUGH
// durable when it returns, and with it the folders made before it that hold
// it (NTFS logs every change of its folders in one log, in order, and keeps
// them after a power cut up to some point of it); nothing flushes a folder,
// so a create or a removal may always be lost.
Profile win32Profile();
// The profile of the desktop this test was built for.
Profile nativeProfile();

struct CrashState {
    Image image;                    // the records folder's files; none when the folder is lost
    std::set<std::string> folders;  // the folders the trace made that the disk keeps
    std::size_t cut = 0;         // how many of the trace's calls had returned when the power went
    bool afterLastCall = false;  // some cut after the whole trace leaves this disk
    std::string how;             // the cut and what was lost, for reports
};

struct CrashStates {
    std::vector<CrashState> states;  // one per distinct disk
    std::size_t enumerated = 0;      // every cut with every choice of what was lost
    std::size_t cuts = 0;
};

CrashStates enumerateCrashStates(const Trace& trace, const Profile& profile);

// The disk after the whole trace with nothing lost.
Image finalImage(const Trace& trace);

}  // namespace powercut
