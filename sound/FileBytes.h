#pragma once
// The whole of a regular file, read at once through each desktop's own file
// calls (PosixFileBytes.cpp, Win32FileBytes.cpp): nothing when it is
// missing, is no regular file (a FIFO, a pipe or a device is never waited
// on, nor opened where the system can tell it apart first), or is empty or
// larger than maxBytes. The path is UTF-8 on every desktop.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound {

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace sound
