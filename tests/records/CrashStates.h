#pragma once
// Every disk that a power cut may leave behind a trace of file calls.
//
// At a cut after any call, the disk holds what the calls before it made
// durable, and of the rest any part:
// - a write not covered by a later flush of its file may be lost, cut short
//   at a block boundary, or leave the file's new size with zeros where the
//   lost blocks were; each write on its own, in any mix;
// - a create, rename or removal that nothing made durable may be lost, each
//   on its own; a rename is lost whole or kept whole.
// What a completed flush covered is never lost, whatever else is. A file's
// own flush covers its bytes, never its name: that takes the profile's rule
// for the folder.
#include <cstddef>
#include <string>
#include <vector>

#include "FileTrace.h"

namespace powercut {

// How a desktop's calls make things durable.
struct Profile {
    const char* name;
    std::size_t blockSize;  // a write lost in part is cut at a multiple of this
    bool folderSyncCovers;  // flushing the folder makes its earlier creates, renames and removals durable
    bool renameDurable;     // a rename is durable when the call returns
};

// fsync on the file and on the folder; rename, unlink and creat durable only
// once the folder is flushed.
Profile posixProfile();
// FlushFileBuffers on the file; MoveFileExW with MOVEFILE_WRITE_THROUGH
// durable when it returns; nothing flushes a folder, so a create or a
// removal may always be lost.
Profile win32Profile();
// The profile of the desktop this test was built for.
Profile nativeProfile();

struct CrashState {
    Image image;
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
