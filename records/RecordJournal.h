#pragma once
// The journal of a save: every new record file's name and bytes, closed by
// a checksum, so that a journal cut short anywhere is known as such. It is
// written, whole and synced, before any record file is replaced, and a save
// that was cut short is completed from it.
#include <string>
#include <string_view>
#include <vector>

#include "game/Platform.h"

namespace records {

inline constexpr std::size_t JournalLimit = 16 * 1024 * 1024;  // no journal of this program is longer

std::string journalBytes(const std::vector<quintavo::RecordFileBytes>& files);

// The files back from a journal's bytes; false when they are no whole
// journal. `reserved` names may not be among its files.
bool parseJournal(std::string_view bytes, std::vector<quintavo::RecordFileBytes>& files,
                  const std::vector<std::string_view>& reserved = {});

// A name that stands for one file inside the folder: no separator, no
// line end, not "." or "..".
bool plainName(std::string_view name);

}  // namespace records
