#pragma once
// What the Windows tests of the record files add to the disk's calls
// (tests/records/Disk.h): names in UTF-16, and the Unix host beneath Wine.
#include <string>

#include "Disk.h"

namespace disk {

std::wstring wide(const std::string& utf8);

// The host's own path for a Windows path, under Wine.
std::string unixPath(const std::string& path);
// Runs a script in the host's shell, under Wine; true when it ended with status 0.
bool hostShell(const std::string& script, std::string* output = nullptr);

}  // namespace disk
