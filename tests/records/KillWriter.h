#pragma once
// The name that the kill writer saves beside the score n: long enough that
// a kill often falls inside a write, and different for every n.
#include <string>

inline std::string KillWriterName(int n) {
    return std::to_string(n) + ' ' + std::string(3000 + 1000 * static_cast<std::size_t>(n % 3), static_cast<char>('A' + n % 26));
}
