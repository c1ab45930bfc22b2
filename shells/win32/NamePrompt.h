#pragma once
// "Come ti chiami?": a box of the program's own with a field that starts
// empty, OK and Annulla. The typed text, as UTF-8, on OK; empty on Annulla
// or when the box is closed.
#include <windows.h>

#include <string>

std::string askName(HWND owner, const std::string& prompt, const std::string& title);
