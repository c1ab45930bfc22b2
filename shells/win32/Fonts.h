#pragma once
// The installed face that stands in for each face the window was designed
// with, at a screen's density.
#include <windows.h>

#include "window/Layout.h"

HFONT fontFor(const layout::Font& font, int dpi);
