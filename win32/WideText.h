#pragma once
// Texts are UTF-8 inside the program and UTF-16 in every Windows call: the
// one conversion between them, for the record files, the sound and the
// Win32 shell. Windows only.
#include <string>
#include <string_view>

namespace win32 {

// UTF-8 to UTF-16. Strict, false for bytes that are no UTF-8, as a file's
// name must be; otherwise such bytes become U+FFFD, as a text on the screen
// may. An empty text gives an empty one, and true.
bool wideFromUtf8(std::string_view text, std::wstring& wide, bool strict = true);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

}  // namespace win32
