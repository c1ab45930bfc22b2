#pragma once
// The game's boxes on Windows: the desktop's own message box, with its OK
// button and, for a warning, its warning icon, modal to the whole program.
#include <windows.h>

#include <string>

// Shows the box and waits until the player closes it. Its text is kept
// whole while it fits the screen; a text too long even so is shortened in
// the middle, with "…", keeping its start and its end. A screen reader
// reads a text shown whole as `spoken`, one shortened as it shows.
void showMessageBox(HWND owner, const std::string& text, const std::string& spoken, const std::string& title,
                    bool warning);

// How many boxes have opened so far, so that a window can tell whether an
// operation showed one.
int boxesOpened();

// The text as a box of `width` x `height` pixels of room can show it whole
// in the desktop's message font at `dpi`: as it is, or shortened.
std::string fittedBoxText(const std::string& text, int width, int height, UINT dpi);
