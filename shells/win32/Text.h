#pragma once
// Texts are UTF-8 inside the program and UTF-16 in every Windows call, by
// the one conversion of win32/WideText.h: lenient for texts on the screen.
#include <windows.h>

#include <string>
#include <string_view>

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// A window's text, as typed in a field or set for a screen reader.
std::wstring windowText(HWND window);
